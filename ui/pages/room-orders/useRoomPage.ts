// What the room page's jobs share: the one lane its changes go through, the room the dialogs show,
// which dialogs are open, and what the room offers now.
import { computed, reactive, ref } from 'vue'
import { t } from '@/core/i18n'
import { logApiFailure } from '@/core/api/client'
import { NOT_KNOWN, type Holding } from '@/core/changes/outcome'
import type { Room } from '@/core/types/rooms'
import { useAppStore } from '@/core/stores/app'
import { useCashboxStore } from '@/core/stores/cashbox'
import { useExtrasStore } from '@/core/stores/extras'
import { usePaymentTypesStore } from '@/core/stores/paymentTypes'
import { useProductsStore } from '@/core/stores/products'
import { useRoomOrdersStore } from '@/core/stores/roomOrders'
import { useChanges } from '@/composables/useChanges'
import { hasLines, orderLines, roomAfterChange } from './roomService'
import { roomMark, type RoomMark } from './roomHolds'

export type RoomDialog = 'action' | 'open' | 'book' | 'cancelBooking' | 'room' | 'kitchen' | 'closeRoom' | 'checkout'

const closedDialogs = (): Record<RoomDialog, boolean> => ({
  action: false,
  open: false,
  book: false,
  cancelBooking: false,
  room: false,
  kitchen: false,
  closeRoom: false,
  checkout: false,
})

/** The lane's key: one change at a time on the room page, kept for its next visit when not known. */
export const ROOMS_LANE = 'rooms'

export function useRoomPage() {
  const app = useAppStore()
  const roomOrders = useRoomOrdersStore()
  const products = useProductsStore()
  const paymentTypes = usePaymentTypesStore()
  const extras = useExtrasStore()
  const cashbox = useCashboxStore()

  const lane = useChanges(ROOMS_LANE)
  const current = ref<Room | null>(null)
  const dialogs = reactive(closedDialogs())

  const staleOf = (roomId: number | string) => roomOrders.roomErrors[String(roomId)] ?? null
  /** Why the room the dialogs show may not be what the service holds, or null when it is. */
  const staleText = computed(() => (current.value ? staleOf(current.value.id) : null))

  /**
   * What the room dialogs offer now. A stale room, one with a request on its way, or one whose
   * last change is not known offers nothing that moves money or goods: its due, its lines and its
   * kitchen ticket would be built from what the service may no longer hold. A stale room offers
   * its reload instead; a change not known, "check again".
   */
  const allowed = computed(() => {
    const room = current.value
    const settled = room !== null && staleText.value === null && !lane.locked.value
    const anything = hasLines(room)
    return {
      lines: settled,
      kitchen: settled && orderLines(room).length > 0,
      preBill: settled && anything,
      checkout: settled && anything,
      close: settled && !anything,
      reload: staleText.value !== null && !lane.locked.value,
    }
  })

  const success = (key: string, params?: Record<string, unknown>) => app.showToast(t(key, params), 'success')
  const logged = (label: string) => (failure: unknown) => logApiFailure(label, failure)

  const boardRoom = (id: number, fallback: Room | null = null) => roomOrders.rooms.find((room) => String(room.id) === String(id)) ?? fallback

  /** After a room was reloaded: the dialogs show it when it is theirs. */
  function followSelected() {
    if (current.value) current.value = roomAfterChange(current.value, roomOrders.selectedRoom, roomOrders.rooms)
  }

  function forgetRoom() {
    current.value = null
  }

  /**
   * Reloads a room to show what the service holds; a failure marks it stale (the HTTP client has
   * shown it). A room the service no longer holds occupied (settled or closed meanwhile) has
   * nothing left to serve: its dialogs close.
   */
  async function reloadAfter(roomId: number) {
    await roomOrders.reloadRoom(roomId)
    followSelected()
    const room = current.value
    if (!dialogs.room || !room || String(room.id) !== String(roomId) || staleText.value !== null) return
    if (room.status === 'occupied') return
    dialogs.checkout = dialogs.kitchen = dialogs.closeRoom = dialogs.room = false
    forgetRoom()
  }

  /**
   * The read-back of every change of a room: the room reloaded and shown, and whether it holds
   * the change. A room that could not be read back is stale, and the change stays not known.
   */
  async function readRoom<R>(roomId: number, judge: (room: Room) => Holding<R> | Promise<Holding<R>>): Promise<Holding<R>> {
    await reloadAfter(roomId)
    const room = roomOrders.selectedRoom
    if (staleOf(roomId) !== null || !room || String(room.id) !== String(roomId)) return NOT_KNOWN
    return judge(room)
  }

  /** Just before a change of a room is sent: what the room holds (its read failing, the change goes all the same). */
  async function markRoom(roomId: number, productId?: number): Promise<RoomMark> {
    const room = await roomOrders.readRoom(roomId)
    if (!room) throw new Error('The room could not be read')
    return roomMark(room, productId)
  }

  /**
   * The party the dialogs were serving is gone (settled, or the room occupied again): whatever was
   * open for it closes, so nothing of it is ever sent for the new party.
   */
  function leaveParty(roomId: number) {
    const room = current.value
    if (!room || String(room.id) !== String(roomId)) return
    dialogs.checkout = dialogs.kitchen = dialogs.closeRoom = dialogs.room = false
    forgetRoom()
  }

  function load(): Promise<unknown> {
    return Promise.all([
      roomOrders.fetchRooms().catch(logged('Load rooms error:')),
      products.fetchSaleCatalogue().catch(logged('Load products error:')),
      paymentTypes.fetchPaymentTypes().catch(logged('Load payment types error:')),
      cashbox.fetchBalance().catch(logged('Load balance error:')),
      extras.fetchExtras({ per_page: 100, 'filter[is_active]': true }).catch(logged('Load extras error:')),
    ])
  }

  function refresh() {
    return roomOrders.fetchRooms().catch(logged('Load rooms error:'))
  }

  /**
   * A request on its way holds its dialog open and the board still. A change not known does not:
   * the lane stays locked, so nothing sends it again, and the board shows it with "check again".
   */
  const held = computed(() => lane.sending.value)

  function clickCard(room: Room) {
    if (held.value) return
    current.value = room
    if (room.status === 'available') dialogs.action = true
    else if (room.status !== 'booked') dialogs.room = true
  }

  /** A stale room's reload. While a change is not known, its "check again" reads the room back instead. */
  async function reloadRoom() {
    const room = current.value
    if (!room || !allowed.value.reload) return
    await lane.hold(() => ({ roomId: room.id }), (sent) => reloadAfter(sent.roomId))
  }

  function closeRoomDialog() {
    if (!held.value) dialogs.room = false
  }

  return {
    lane,
    current,
    dialogs,
    staleText,
    allowed,
    held,
    success,
    logged,
    boardRoom,
    followSelected,
    forgetRoom,
    reloadAfter,
    readRoom,
    markRoom,
    leaveParty,
    load,
    refresh,
    clickCard,
    reloadRoom,
    closeRoomDialog,
  }
}

export type RoomPage = ReturnType<typeof useRoomPage>
