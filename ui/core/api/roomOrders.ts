import { deleteBody, getBody, postBody, putBody, type ApiResponse, type ListAnswer, type RecordAnswer } from '@/core/api/client'
import type { CheckoutBody, Room } from '@/core/types/rooms'
import type { Money } from '@/core/types/money'

export type RoomAnswer = RecordAnswer<'room', Room>
/** `debt` only when part of the bill was left as a client's debt. */
export type CheckoutAnswer = ApiResponse & { debt?: { amount: Money; [field: string]: unknown } | null }

/** A note goes only when one is given; otherwise an empty object. */
const noteBody = (note?: string | null) => (note && note.trim() !== '' ? { note } : {})

// "/v1/room-orders/{id}" names a room for GET but an order line for PUT and DELETE.
export const roomOrdersApi = {
  getRooms: () => getBody<ListAnswer<'rooms', Room>>('/v1/room-orders'),
  getRoom: (roomId: number) => getBody<RoomAnswer>(`/v1/room-orders/${roomId}`),
  openRoom: (roomId: number, note?: string | null) => postBody<RoomAnswer>(`/v1/room-orders/${roomId}/open`, noteBody(note)),
  addOrder: (roomId: number, productId: number, quantity: number) =>
    postBody<ApiResponse>('/v1/room-orders', { room_id: roomId, product_id: productId, quantity }),
  updateOrder: (lineId: number, quantity: number) => putBody<ApiResponse>(`/v1/room-orders/${lineId}`, { quantity }),
  deleteOrder: (lineId: number) => deleteBody<ApiResponse>(`/v1/room-orders/${lineId}`),
  checkout: (roomId: number, body: CheckoutBody) => postBody<CheckoutAnswer>(`/v1/room-orders/${roomId}/checkout`, body),
  closeRoom: (roomId: number) => postBody<RoomAnswer>(`/v1/room-orders/${roomId}/close`),
  bookRoom: (roomId: number, note?: string | null) => postBody<RoomAnswer>(`/v1/room-orders/${roomId}/book`, noteBody(note)),
  cancelBooking: (roomId: number) => postBody<RoomAnswer>(`/v1/room-orders/${roomId}/cancel-booking`),
}
