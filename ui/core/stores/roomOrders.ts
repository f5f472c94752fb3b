import { defineStore } from 'pinia'
import type { ApiResponse } from '@/core/api/client'
import { roomOrdersApi, type RoomAnswer } from '@/core/api/roomOrders'
import { storeAction, storeErrorText } from '@/core/stores/storeAction'
import type { CheckoutBody, Room } from '@/core/types/rooms'
import type { DebtInput, PaymentEntry } from '@/core/types/sales'

/** The checkout body: `discount` only above 0, `notes` and `debt` only when given. */
export function checkoutBody(payments: PaymentEntry[], discount?: number | null, notes?: string | null, debt?: DebtInput | null): CheckoutBody {
  return {
    payments,
    ...(discount && discount > 0 ? { discount } : {}),
    ...(notes && notes.trim() !== '' ? { notes } : {}),
    ...(debt ? { debt } : {}),
  }
}

export const useRoomOrdersStore = defineStore('roomOrders', {
  state: () => ({
    rooms: [] as Room[],
    selectedRoom: null as Room | null,
    loading: false,
    error: null as string | null,
    /**
     * Set when a change was stored but the reload after it failed: the change stands (the action
     * resolved), only the board or `selectedRoom` may be stale until a reload succeeds.
     */
    reloadError: null as string | null,
  }),
  getters: {
    availableRooms: (state) => state.rooms.filter((room) => room.status === 'available'),
    bookedRooms: (state) => state.rooms.filter((room) => room.status === 'booked'),
    occupiedRooms: (state) => state.rooms.filter((room) => room.status === 'occupied'),
  },
  actions: {
    fetchRooms() {
      return storeAction(this, () => roomOrdersApi.getRooms(), ({ rooms }) => {
        this.rooms = rooms
        this.reloadError = null
      })
    },
    fetchRoom(roomId: number) {
      return storeAction(this, () => roomOrdersApi.getRoom(roomId), ({ room }) => {
        this.selectedRoom = room
        this.putRoom(room)
        this.reloadError = null
      })
    },
    openRoom(roomId: number, note?: string | null) {
      return this.roomChange(() => roomOrdersApi.openRoom(roomId, note), true)
    },
    bookRoom(roomId: number, note?: string | null) {
      return this.roomChange(() => roomOrdersApi.bookRoom(roomId, note), true)
    },
    closeRoom(roomId: number) {
      return this.roomChange(() => roomOrdersApi.closeRoom(roomId), false)
    },
    cancelBooking(roomId: number) {
      return this.roomChange(() => roomOrdersApi.cancelBooking(roomId), false)
    },
    addOrder(roomId: number, productId: number, quantity: number) {
      return this.changeThenReload(() => roomOrdersApi.addOrder(roomId, productId, quantity), () => this.fetchRoom(roomId))
    },
    /** The line's id goes in the path; the room's id only names what to reload. */
    updateOrder(lineId: number, quantity: number, roomId: number) {
      return this.changeThenReload(() => roomOrdersApi.updateOrder(lineId, quantity), () => this.fetchRoom(roomId))
    },
    deleteOrder(lineId: number, roomId: number) {
      return this.changeThenReload(() => roomOrdersApi.deleteOrder(lineId), () => this.fetchRoom(roomId))
    },
    checkout(roomId: number, payments: PaymentEntry[], discount?: number | null, notes?: string | null, debt?: DebtInput | null) {
      return this.changeThenReload(
        () => roomOrdersApi.checkout(roomId, checkoutBody(payments, discount, notes, debt)),
        () => this.fetchRooms(),
        () => {
          this.selectedRoom = null
        },
      )
    },
    clearSelectedRoom() {
      this.selectedRoom = null
    },

    /** A board entry is replaced only when a room with that id is on the board. */
    putRoom(room: Room) {
      const index = this.rooms.findIndex((entry) => String(entry.id) === String(room.id))
      if (index !== -1) this.rooms.splice(index, 1, room)
    },
    roomChange(call: () => Promise<RoomAnswer>, select: boolean) {
      return storeAction(this, call, ({ room }) => {
        this.putRoom(room)
        this.selectedRoom = select ? room : null
      })
    },
    /**
     * A change, then the reload that shows it. Once the change is stored the action resolves with
     * its answer even when the reload fails, so that a retry cannot store it twice; the reload's
     * failure goes to `reloadError` (and `error`), and its toast is shown as for any failure.
     */
    changeThenReload<R extends ApiResponse>(change: () => Promise<R>, reload: () => Promise<unknown>, afterChange?: () => void) {
      this.reloadError = null
      return storeAction(this, async () => {
        const body = await change()
        if (body.success !== true) return body
        afterChange?.()
        try {
          await reload()
        } catch (failure) {
          this.reloadError = storeErrorText(failure)
        }
        return body
      })
    },
  },
})
