// The room page's state and actions: what each button does with the stores, the toasts and the printer.
import { computed, reactive, ref } from 'vue'
import { i18n, t } from '@/core/i18n'
import { formatMoney } from '@/core/format'
import { failureStatus, logApiFailure, type ApiResponse } from '@/core/api/client'
import type { Extra, Product } from '@/core/types/catalogue'
import type { Room, RoomOrder } from '@/core/types/rooms'
import type { SaleExtra } from '@/core/types/sales'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { useCashboxStore } from '@/core/stores/cashbox'
import { useExtrasStore } from '@/core/stores/extras'
import { usePaymentTypesStore } from '@/core/stores/paymentTypes'
import { useProductsStore } from '@/core/stores/products'
import { useRoomOrdersStore } from '@/core/stores/roomOrders'
import { isStorableQuantity, readAmount, readDiscount, steppedQuantity } from '@/core/money'
import type { EnteredAmount } from '@/core/types/money'
import { recordOf } from '@/core/records/answers'
import { reportRefusal } from '@/composables/refusal'
import { useInFlight } from '@/composables/useInFlight'
import { buildKitchenTicket, buildRoomReceipt } from '@/core/receipt'
import { pickedText } from '@/components/cart'
import type { PaymentSplitResult } from '@/core/money'
import {
  hasLines,
  kitchenLines,
  kitchenTicketData,
  orderLines,
  preBillData,
  roomAfterChange,
} from './roomService'

export interface RoomPrinter {
  printKitchen: (text: string, options?: { copies?: number }) => Promise<boolean>
  printReceipt: (text: string, options?: { copies?: number }) => Promise<boolean>
}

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

export function useRoomService(printer: RoomPrinter) {
  const app = useAppStore()
  const auth = useAuthStore()
  const roomOrders = useRoomOrdersStore()
  const products = useProductsStore()
  const paymentTypes = usePaymentTypesStore()
  const extras = useExtrasStore()
  const cashbox = useCashboxStore()

  const current = ref<Room | null>(null)
  const dialogs = reactive(closedDialogs())
  const openNote = ref('')
  const bookNote = ref('')
  const kitchenSelection = ref<number[]>([])
  const discount = ref<EnteredAmount>(null)
  // The checkout's discount is used as typed: a larger one than the room's subtotal leaves 0 to pay.
  const checkoutDiscount = computed(() => readDiscount(discount.value, readAmount(current.value?.subtotal), false))
  // One request at a time: what it sends is taken when it is confirmed, and every input that fed
  // it stays locked until it is answered or has failed.
  const { sending, send } = useInFlight()

  /** Why the room the dialogs show may not be what the service holds, or null when it is. */
  const staleText = computed(() => (current.value ? (roomOrders.roomErrors[String(current.value.id)] ?? null) : null))

  /**
   * What the room dialogs offer now. A stale room, or one with a request on its way, offers
   * nothing that moves money or goods: its due, its lines and its kitchen ticket would be built
   * from what the service may no longer hold. The reload is what a stale room offers instead.
   */
  const allowed = computed(() => {
    const room = current.value
    const settled = room !== null && staleText.value === null && !sending.value
    const anything = hasLines(room)
    return {
      lines: settled,
      kitchen: settled && orderLines(room).length > 0,
      preBill: settled && anything,
      checkout: settled && anything,
      close: settled && !anything,
      reload: staleText.value !== null && !sending.value,
    }
  })

  const success = (key: string, params?: Record<string, unknown>) => app.showToast(t(key, params), 'success')

  /**
   * Sends one change of a room, built once from what the screen showed when it was confirmed;
   * true once it was stored and its follow-up ran. A failure goes to the console only (the HTTP
   * client has told the user); a refusal shows the service's message. When no answer came the
   * service may have stored the change anyway: the room is reloaded, and stays marked stale
   * until a reload brings it.
   */
  async function change<S extends { roomId: number }, R>(
    consoleText: string,
    snapshot: () => S,
    action: (sent: S) => Promise<R>,
    done: (answer: R, sent: S) => void | Promise<void>,
  ): Promise<boolean> {
    const stored = await send(snapshot, async (sent) => {
      try {
        const answer = await action(sent)
        if (reportRefusal(answer as ApiResponse)) return false
        await done(answer, sent)
        return true
      } catch (failure) {
        logApiFailure(consoleText, failure)
        if (failureStatus(failure) === undefined) await reloadAfter(sent.roomId)
        return false
      }
    })
    return stored === true
  }

  const boardRoom = (id: number, fallback: Room) => roomOrders.rooms.find((room) => String(room.id) === String(id)) ?? fallback
  const followSelected = () => {
    current.value = roomAfterChange(current.value, roomOrders.selectedRoom, roomOrders.rooms)
  }
  const forgetRoom = () => {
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

  function load(): Promise<unknown> {
    const logged = (label: string) => (failure: unknown) => logApiFailure(label, failure)
    return Promise.all([
      roomOrders.fetchRooms().catch(logged('Load rooms error:')),
      products.fetchSaleCatalogue().catch(logged('Load products error:')),
      paymentTypes.fetchPaymentTypes().catch(logged('Load payment types error:')),
      cashbox.fetchBalance().catch(logged('Load balance error:')),
      extras.fetchExtras({ per_page: 100, 'filter[is_active]': true }).catch(logged('Load extras error:')),
    ])
  }

  function refresh() {
    return roomOrders.fetchRooms().catch((failure) => logApiFailure('Load rooms error:', failure))
  }

  // The board.

  function clickCard(room: Room) {
    current.value = room
    if (room.status === 'available') dialogs.action = true
    else if (room.status !== 'booked') dialogs.room = true
  }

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

  /** Shared by the open dialog and a booked client's arrival. */
  function openCurrent(consoleText: string, note: string | null, dialog?: RoomDialog) {
    const room = current.value
    if (!room) return Promise.resolve()
    return change(
      consoleText,
      () => ({ roomId: room.id, note }),
      (sent) => roomOrders.openRoom(sent.roomId, sent.note),
      (answer, sent) => {
        success('roomOrders.messages.roomOpened')
        if (dialog) dialogs[dialog] = false
        current.value = boardRoom(sent.roomId, recordOf(answer.room) ?? room)
        dialogs.room = true
      },
    )
  }

  const confirmOpen = () => openCurrent('Open room error:', noteOf(openNote.value), 'open')

  function clientArrived(room: Room) {
    if (sending.value) return Promise.resolve()
    current.value = room
    return openCurrent('Client arrived error:', null)
  }

  function confirmBook() {
    const room = current.value
    if (!room) return Promise.resolve()
    return change(
      'Book room error:',
      () => ({ roomId: room.id, note: noteOf(bookNote.value) }),
      (sent) => roomOrders.bookRoom(sent.roomId, sent.note),
      () => {
        success('roomOrders.messages.roomBooked')
        dialogs.book = false
        forgetRoom()
      },
    )
  }

  function askCancelBooking(room: Room) {
    current.value = room
    dialogs.cancelBooking = true
  }

  function confirmCancelBooking() {
    const room = current.value
    if (!room) return Promise.resolve()
    return change(
      'Cancel booking error:',
      () => ({ roomId: room.id }),
      (sent) => roomOrders.cancelBooking(sent.roomId),
      () => {
        success('roomOrders.messages.bookingCancelled')
        dialogs.cancelBooking = false
        forgetRoom()
      },
    )
  }

  // Lines of an occupied room: each change names the quantity the dialog showed when it was pressed.

  function addLine({ product, quantity }: { product: Product; quantity: number }) {
    const room = current.value
    if (!room || !allowed.value.lines || !isStorableQuantity(quantity)) return Promise.resolve(false)
    return change(
      'Add order error:',
      () => ({ roomId: room.id, product, quantity }),
      (sent) => roomOrders.addOrder(sent.roomId, sent.product.id, sent.quantity),
      (_, sent) => {
        followSelected()
        app.showToast(pickedText(sent.product, sent.quantity, t), 'success', 1500)
      },
    )
  }

  /** A typed quantity: the line is changed to it. */
  function changeLine(line: RoomOrder, quantity: number) {
    const room = current.value
    if (!room || !allowed.value.lines || !isStorableQuantity(quantity)) return Promise.resolve()
    return change(
      'Update order error:',
      () => ({ roomId: room.id, lineId: line.id, quantity }),
      (sent) => roomOrders.updateOrder(sent.lineId, sent.quantity, sent.roomId),
      followSelected,
    )
  }

  /** The minus and plus buttons: one step from the quantity the line shows. */
  function stepLine(line: RoomOrder, step: 1 | -1) {
    const next = steppedQuantity(line.quantity, step)
    return next === null ? Promise.resolve() : changeLine(line, next)
  }

  function deleteLine(line: RoomOrder) {
    const room = current.value
    if (!room || !allowed.value.lines) return Promise.resolve()
    return change(
      'Delete order error:',
      () => ({ roomId: room.id, lineId: line.id }),
      (sent) => roomOrders.deleteOrder(sent.lineId, sent.roomId),
      () => {
        success('roomOrders.messages.orderDeleted')
        followSelected()
      },
    )
  }

  /** The room dialog's retry after a reload failed. */
  async function reloadRoom() {
    const room = current.value
    if (!room || !allowed.value.reload) return
    await send(() => ({ roomId: room.id }), (sent) => reloadAfter(sent.roomId))
  }

  // The extra line was stored by then: a failed reload is the reload's, not the addition's.
  function addExtra({ extra, price }: { extra: Extra; price: number }) {
    const room = current.value
    if (!room || !allowed.value.lines || !(price > 0)) return Promise.resolve(false)
    return change(
      'Add extra error:',
      () => ({ roomId: room.id, extraId: extra.id, price }),
      (sent) => extras.addExtraToRoom(sent.roomId, sent.extraId, sent.price),
      async (_, sent) => {
        success('extras.messages.added')
        await reloadAfter(sent.roomId)
      },
    )
  }

  function removeExtra(line: SaleExtra) {
    const room = current.value
    if (!room || !allowed.value.lines) return Promise.resolve()
    return change(
      'Delete extra error:',
      () => ({ roomId: room.id, lineId: line.id }),
      (sent) => extras.removeExtraFromRoom(sent.roomId, sent.lineId),
      async (_, sent) => {
        success('extras.messages.removed')
        await reloadAfter(sent.roomId)
      },
    )
  }

  // Kitchen ticket and pre-bill: each built once from the room as shown when it was pressed.

  function startKitchen() {
    if (!allowed.value.kitchen) return
    if (kitchenLines(current.value).length === 0) {
      app.showToast(t('printer.noKitchenItems'), 'warning')
      return
    }
    kitchenSelection.value = []
    dialogs.kitchen = true
  }

  function toggleKitchen(lineId: number) {
    const at = kitchenSelection.value.indexOf(lineId)
    if (at === -1) kitchenSelection.value.push(lineId)
    else kitchenSelection.value.splice(at, 1)
  }

  function selectAllKitchen(all: boolean) {
    kitchenSelection.value = all ? kitchenLines(current.value).map((line) => line.id) : []
  }

  function sendKitchen() {
    const room = current.value
    if (!room || !allowed.value.kitchen || kitchenSelection.value.length === 0) return Promise.resolve()
    // Said at once, whatever the printer does; the printer reports its failures to the console.
    return send(
      () => kitchenTicketData(room, kitchenSelection.value),
      (ticket) => {
        dialogs.kitchen = false
        success('printer.sentToKitchen')
        return printer.printKitchen(buildKitchenTicket(ticket), { copies: 1 })
      },
    )
  }

  async function printPreBill() {
    const room = current.value
    if (!room || !allowed.value.preBill) return false
    const printed = await send(
      () => preBillData(room, new Date(), auth.user?.name, String(i18n.global.locale.value)),
      (bill) => printer.printReceipt(buildRoomReceipt(bill), { copies: 1 }),
    )
    return printed === true
  }

  // Closing and settling.

  function askCloseRoom() {
    if (!allowed.value.close) return
    dialogs.closeRoom = true
  }

  function confirmCloseRoom() {
    const room = current.value
    if (!room || !allowed.value.close) return Promise.resolve()
    return change(
      'Close room error:',
      () => ({ roomId: room.id }),
      (sent) => roomOrders.closeRoom(sent.roomId),
      () => {
        success('roomOrders.messages.roomClosed')
        dialogs.closeRoom = false
        dialogs.room = false
        forgetRoom()
      },
    )
  }

  function startCheckout() {
    if (!allowed.value.checkout) return
    discount.value = null
    dialogs.checkout = true
  }

  function confirmCheckout(result: PaymentSplitResult) {
    const room = current.value
    const reading = checkoutDiscount.value
    if (!room || !allowed.value.checkout || reading.problem !== null) return Promise.resolve()
    return change(
      'Checkout error:',
      () => ({
        roomId: room.id,
        payments: result.payments,
        discount: reading.used > 0 ? reading.used : undefined,
        notes: result.notes,
        debt: result.debt,
      }),
      (sent) => roomOrders.checkout(sent.roomId, sent.payments, sent.discount, sent.notes, sent.debt),
      (answer) => {
        const owed = answer.debt && typeof answer.debt === 'object' ? readAmount(answer.debt.amount) : 0
        if (owed > 0) success('roomOrders.messages.checkoutWithDebt', { amount: formatMoney(owed) })
        else success('roomOrders.messages.checkoutSuccess')
        dialogs.checkout = false
        dialogs.room = false
        forgetRoom()
        cashbox.fetchBalance().catch((failure) => logApiFailure('Load balance error:', failure))
      },
    )
  }

  function closeRoomDialog() {
    dialogs.room = false
  }

  return {
    current,
    dialogs,
    openNote,
    bookNote,
    kitchenSelection,
    discount,
    checkoutDiscount,
    sending,
    staleText,
    allowed,
    load,
    refresh,
    clickCard,
    chooseOpen,
    chooseBook,
    confirmOpen,
    confirmBook,
    clientArrived,
    askCancelBooking,
    confirmCancelBooking,
    addLine,
    changeLine,
    stepLine,
    deleteLine,
    addExtra,
    removeExtra,
    reloadRoom,
    startKitchen,
    toggleKitchen,
    selectAllKitchen,
    sendKitchen,
    printPreBill,
    askCloseRoom,
    confirmCloseRoom,
    startCheckout,
    confirmCheckout,
    closeRoomDialog,
  }
}

export type RoomService = ReturnType<typeof useRoomService>
