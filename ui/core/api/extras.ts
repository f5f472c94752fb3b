import { deleteBody, getBody, postBody, putBody, type ApiResponse, type ListAnswer, type ListQuery, type RecordAnswer } from '@/core/api/client'
import type { Extra, ExtraBody } from '@/core/types/catalogue'

// In the line calls `id` is the sale's or room's, `lineId` the extra line's on it (not the catalogue extra's).
export const extrasApi = {
  /** `filter[is_active]` takes true or false. */
  getAll: (query?: ListQuery) => getBody<ListAnswer<'extras', Extra>>('/v1/extras', query),
  getById: (id: number) => getBody<RecordAnswer<'extra', Extra>>(`/v1/extras/${id}`),
  create: (body: ExtraBody) => postBody<RecordAnswer<'extra', Extra>>('/v1/extras', body),
  update: (id: number, body: ExtraBody | Pick<ExtraBody, 'is_active'>) => putBody<RecordAnswer<'extra', Extra>>(`/v1/extras/${id}`, body),
  delete: (id: number) => deleteBody<ApiResponse>(`/v1/extras/${id}`),
  addToSale: (saleId: number, extraId: number, price: number) =>
    postBody<ApiResponse>(`/v1/sales/${saleId}/extras`, { extra_id: extraId, price }),
  updateInSale: (saleId: number, lineId: number, price: number) =>
    putBody<ApiResponse>(`/v1/sales/${saleId}/extras/${lineId}`, { price }),
  removeFromSale: (saleId: number, lineId: number) => deleteBody<ApiResponse>(`/v1/sales/${saleId}/extras/${lineId}`),
  addToRoom: (roomId: number, extraId: number, price: number) =>
    postBody<ApiResponse>(`/v1/room-orders/${roomId}/extras`, { extra_id: extraId, price }),
  updateInRoom: (roomId: number, lineId: number, price: number) =>
    putBody<ApiResponse>(`/v1/room-orders/${roomId}/extras/${lineId}`, { price }),
  removeFromRoom: (roomId: number, lineId: number) => deleteBody<ApiResponse>(`/v1/room-orders/${roomId}/extras/${lineId}`),
}
