import { defineStore } from 'pinia'
import type { ApiResponse } from '@/core/api/client'
import { roomOrdersApi, type RoomAnswer } from '@/core/api/roomOrders'
import { refusedAnswerText, storeErrorText } from '@/core/stores/storeErrors'
import { sameId } from '@/core/stores/recordLists'
import { storeAction } from '@/core/stores/storeAction'
import { isRecord, listOf, recordOf } from '@/core/records/answers'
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

/**
 * Why a reload did not bring what it was for, or null when it did: a thrown failure, an answer
 * without `success` true, or one whose payload `fits` refuses all leave the old data standing.
 */
async function reloadProblem<R extends ApiResponse>(reload: () => Promise<R>, fits: (answer: R) => boolean): Promise<string | null> {
  try {
    const answer = await reload()
    return answer?.success === true && fits(answer) ? null : refusedAnswerText(answer)
  } catch (failure) {
    return storeErrorText(failure)
  }
}

export const useRoomOrdersStore = defineStore('roomOrders', {
  state: () => ({
    rooms: [] as Room[],
    selectedRoom: null as Room | null,
    loading: false,
    error: null as string | null,
    /*
     * A change was stored but the reload after it failed: the change stands (the action resolved),
     * only what was not reloaded may be stale. The whole board stays suspect until the board is
     * reloaded; one room until that room or the board is.
     */
    boardError: null as string | null,
    roomErrors: {} as Record<string, string>,
  }),
  getters: {
    /** Why the board may not show what the service holds, or null when it is current. */
    staleBoard: (state): string | null => state.boardError ?? Object.values(state.roomErrors)[0] ?? null,
    availableRooms: (state) => state.rooms.filter((room) => room.status === 'available'),
    bookedRooms: (state) => state.rooms.filter((room) => room.status === 'booked'),
    occupiedRooms: (state) => state.rooms.filter((room) => room.status === 'occupied'),
  },
  actions: {
    fetchRooms() {
      return storeAction(this, () => roomOrdersApi.getRooms(), ({ rooms }) => {
        const board = listOf(rooms)
        if (!board) return
        this.rooms = board
        this.boardError = null
        this.roomErrors = {}
      })
    },
    fetchRoom(roomId: number) {
      return storeAction(this, () => roomOrdersApi.getRoom(roomId), ({ room }) => {
        const fresh = recordOf(room)
        if (!fresh) return
        this.selectedRoom = fresh
        this.putRoom(fresh)
        if (sameId(fresh.id, roomId)) delete this.roomErrors[String(roomId)]
      })
    },
    /** The room as the service holds it now, for a check (null when its answer cannot be read); the board is left as it is. */
    async readRoom(roomId: number): Promise<Room | null> {
      const body = await storeAction(this, () => roomOrdersApi.getRoom(roomId), undefined, { trackLoading: false })
      const room = body.success === true ? recordOf(body.room) : null
      return room && sameId(room.id, roomId) ? room : null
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
      return this.changeThenReload(() => roomOrdersApi.addOrder(roomId, productId, quantity), () => this.reloadRoom(roomId))
    },
    /** The line's id goes in the path; the room's id only names what to reload. */
    updateOrder(lineId: number, quantity: number, roomId: number) {
      return this.changeThenReload(() => roomOrdersApi.updateOrder(lineId, quantity), () => this.reloadRoom(roomId))
    },
    deleteOrder(lineId: number, roomId: number) {
      return this.changeThenReload(() => roomOrdersApi.deleteOrder(lineId), () => this.reloadRoom(roomId))
    },
    checkout(roomId: number, payments: PaymentEntry[], discount?: number | null, notes?: string | null, debt?: DebtInput | null) {
      return this.changeThenReload(
        () => roomOrdersApi.checkout(roomId, checkoutBody(payments, discount, notes, debt)),
        async () => {
          const problem = await reloadProblem(() => this.fetchRooms(), ({ rooms }) => listOf(rooms) !== null)
          if (problem === null) return
          // The board still shows the settled room with its lines: it must not be settled again from there.
          this.boardError = this.error = problem
          this.roomErrors[String(roomId)] = problem
        },
        () => {
          this.selectedRoom = null
        },
      )
    },
    clearSelectedRoom() {
      this.selectedRoom = null
    },
    /** Reloads a room after a change to it; a failed reload marks that room as possibly stale. */
    async reloadRoom(roomId: number) {
      const problem = await reloadProblem(() => this.fetchRoom(roomId), ({ room }) => isRecord(room) && sameId(room.id, roomId))
      if (problem !== null) this.roomErrors[String(roomId)] = this.error = problem
    },

    /** A board entry is replaced only when a room with that id is on the board. */
    putRoom(room: Room) {
      const index = this.rooms.findIndex((entry) => sameId(entry.id, room.id))
      if (index !== -1) this.rooms.splice(index, 1, room)
    },
    roomChange(call: () => Promise<RoomAnswer>, select: boolean) {
      return storeAction(this, call, ({ room }) => {
        const changed = recordOf(room)
        if (changed) this.putRoom(changed)
        this.selectedRoom = select ? changed : null
      })
    },
    /**
     * A change, then the reload that shows it. Once the change is stored the action resolves with
     * its answer even when the reload fails, so that a retry cannot store it twice; `reload` keeps
     * its own failure or refusal as staleness (and `error`); only a thrown failure gets the HTTP
     * client's toast, the staleness warning tells of both.
     */
    changeThenReload<R extends ApiResponse>(change: () => Promise<R>, reload: () => Promise<void>, afterChange?: () => void) {
      return storeAction(this, async () => {
        const body = await change()
        if (body.success !== true) return body
        afterChange?.()
        await reload()
        return body
      })
    },
  },
})
