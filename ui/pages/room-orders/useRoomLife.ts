// A room's life on the board: opened (or a booked client seated), booked, its booking cancelled,
// closed when nothing was ordered. Each is read back by the room's status when its answer is lost.
import { ref } from 'vue'
import type { RoomAnswer } from '@/core/api/roomOrders'
import { recordOf } from '@/core/records/answers'
import type { Room, RoomStatus } from '@/core/types/rooms'
import { useRoomOrdersStore } from '@/core/stores/roomOrders'
import type { ChangeKind, Done } from '@/composables/useChanges'
import { NOT_HELD, heldWith } from '@/core/changes/outcome'
import { holdsStatus } from './roomHolds'
import type { RoomPage } from './useRoomPage'

type Sent = { roomId: number; note?: string | null }

export function useRoomLife(page: RoomPage) {
  const roomOrders = useRoomOrdersStore()
  const { lane, current, dialogs, success } = page
  const openNote = ref('')
  const bookNote = ref('')

  const isShown = (roomId: number) => current.value === null || String(current.value.id) === String(roomId)

  /** A kind whose change leaves the room in `status`; its read-back is the room's status. */
  function statusKind(
    name: string,
    label: string,
    status: RoomStatus,
    send: (sent: Sent) => Promise<RoomAnswer>,
    done: (sent: Sent, result: Done<RoomAnswer, Room>) => void,
  ): ChangeKind<Sent, RoomAnswer, Room> {
    return { name, label, send, readBack: (sent) => page.readRoom(sent.roomId, (room) => (holdsStatus(status, room) ? heldWith(room) : NOT_HELD)), done }
  }

  /** Opened: the room dialog opens on the board's copy of the room the service answered with. */
  function opened(sent: Sent, result: Done<RoomAnswer, Room>) {
    success('roomOrders.messages.roomOpened')
    dialogs.open = false
    const answered = result.via === 'answer' ? recordOf(result.answer.room) : result.record
    const room = page.boardRoom(sent.roomId, answered ?? (isShown(sent.roomId) ? current.value : null))
    if (!room) return
    current.value = room
    dialogs.room = true
  }

  const openKind = statusKind('openRoom', 'Open room error:', 'occupied', (sent) => roomOrders.openRoom(sent.roomId, sent.note), opened)
  const arriveKind = statusKind('clientArrived', 'Client arrived error:', 'occupied', (sent) => roomOrders.openRoom(sent.roomId, null), opened)

  const bookKind = statusKind('bookRoom', 'Book room error:', 'booked', (sent) => roomOrders.bookRoom(sent.roomId, sent.note), (sent) => {
    success('roomOrders.messages.roomBooked')
    dialogs.book = false
    if (isShown(sent.roomId)) page.forgetRoom()
  })

  const cancelBookingKind = statusKind(
    'cancelBooking',
    'Cancel booking error:',
    'available',
    (sent) => roomOrders.cancelBooking(sent.roomId),
    (sent) => {
      success('roomOrders.messages.bookingCancelled')
      dialogs.cancelBooking = false
      if (isShown(sent.roomId)) page.forgetRoom()
    },
  )

  const closeKind = statusKind('closeRoom', 'Close room error:', 'available', (sent) => roomOrders.closeRoom(sent.roomId), (sent) => {
    success('roomOrders.messages.roomClosed')
    dialogs.closeRoom = false
    if (!isShown(sent.roomId)) return
    dialogs.room = false
    page.forgetRoom()
  })

  function chooseOpen() {
    dialogs.action = false
    openNote.value = ''
    dialogs.open = true
  }

  function chooseBook() {
    dialogs.action = false
    bookNote.value = ''
    dialogs.book = true
  }

  const noteOf = (text: string) => (text.trim() === '' ? null : text)

  function confirmOpen() {
    const room = current.value
    if (!room) return Promise.resolve()
    return lane.run(openKind, () => ({ roomId: room.id, note: noteOf(openNote.value) }))
  }

  /** A booked client arriving is seated at once, with no note. */
  function clientArrived(room: Room) {
    if (lane.locked.value) return Promise.resolve()
    current.value = room
    return lane.run(arriveKind, () => ({ roomId: room.id }))
  }

  function confirmBook() {
    const room = current.value
    if (!room) return Promise.resolve()
    return lane.run(bookKind, () => ({ roomId: room.id, note: noteOf(bookNote.value) }))
  }

  function askCancelBooking(room: Room) {
    if (page.held.value) return
    current.value = room
    dialogs.cancelBooking = true
  }

  function confirmCancelBooking() {
    const room = current.value
    if (!room) return Promise.resolve()
    return lane.run(cancelBookingKind, () => ({ roomId: room.id }))
  }

  function askCloseRoom() {
    if (!page.allowed.value.close) return
    dialogs.closeRoom = true
  }

  function confirmCloseRoom() {
    const room = current.value
    if (!room || !page.allowed.value.close) return Promise.resolve()
    return lane.run(closeKind, () => ({ roomId: room.id }))
  }

  return {
    kinds: [openKind, arriveKind, bookKind, cancelBookingKind, closeKind],
    openNote,
    bookNote,
    chooseOpen,
    chooseBook,
    confirmOpen,
    clientArrived,
    confirmBook,
    askCancelBooking,
    confirmCancelBooking,
    askCloseRoom,
    confirmCloseRoom,
  }
}
