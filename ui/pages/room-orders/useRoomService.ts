// The room page's state and actions: what each button does with the stores, the toasts and the printer.
import { computed, reactive, ref } from 'vue'
import { i18n, t } from '@/core/i18n'
import { formatMoney } from '@/core/format'
import { logApiFailure, type ApiResponse } from '@/core/api/client'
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
import { isStorableQuantity, readAmount, readDiscount } from '@/core/money'
import type { EnteredAmount } from '@/core/types/money'
import { recordOf } from '@/core/records/answers'
import { reportRefusal } from '@/composables/refusal'
import { buildKitchenTicket, buildRoomReceipt } from '@/core/receipt'
import { pickedText } from '@/components/cart'
import type { PaymentSplitResult } from '@/core/money'
import {
  hasLines,
  kitchenLines,
  kitchenTicketData,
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
  // One change at a time: a second click while the first is on its way must not post it again.
  const changing = ref(false)

  const success = (key: string, params?: Record<string, unknown>) => app.showToast(t(key, params), 'success')

  /**
   * Runs a change; true once it was stored and its follow-up ran. A failure goes to the console
   * only (the HTTP client has told the user); a refusal shows the service's message.
   */
  async function change<R>(consoleText: string, action: () => Promise<R>, done: (answer: R) => void | Promise<void>): Promise<boolean> {
    if (changing.value) return false
    changing.value = true
    try {
      const answer = await action()
      if (reportRefusal(answer as ApiResponse)) return false
      await done(answer)
      return true
    } catch (failure) {
      logApiFailure(consoleText, failure)
      return false
    } finally {
      changing.value = false
    }
  }

  const boardRoom = (id: number, fallback: Room) => roomOrders.rooms.find((room) => String(room.id) === String(id)) ?? fallback
  const followSelected = () => {
    current.value = roomAfterChange(current.value, roomOrders.selectedRoom, roomOrders.rooms)
  }
  const forgetRoom = () => {
    current.value = null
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

  /** Shared by the open dialog and a booked client's arrival. */
  function openCurrent(consoleText: string, note: string | null, dialog?: RoomDialog) {
    const room = current.value
    if (!room) return Promise.resolve()
    return change(consoleText, () => roomOrders.openRoom(room.id, note), (answer) => {
      success('roomOrders.messages.roomOpened')
      if (dialog) dialogs[dialog] = false
      current.value = boardRoom(room.id, recordOf(answer.room) ?? room)
      dialogs.room = true
    })
  }

  const confirmOpen = () => openCurrent('Open room error:', openNote.value.trim() === '' ? null : openNote.value, 'open')

  function clientArrived(room: Room) {
    current.value = room
    return openCurrent('Client arrived error:', null)
  }

  function confirmBook() {
    const room = current.value
    if (!room) return Promise.resolve()
    const note = bookNote.value.trim() === '' ? null : bookNote.value
    return change('Book room error:', () => roomOrders.bookRoom(room.id, note), () => {
      success('roomOrders.messages.roomBooked')
      dialogs.book = false
      forgetRoom()
    })
  }

  function askCancelBooking(room: Room) {
    current.value = room
    dialogs.cancelBooking = true
  }

  function confirmCancelBooking() {
    const room = current.value
    if (!room) return Promise.resolve()
    return change('Cancel booking error:', () => roomOrders.cancelBooking(room.id), () => {
      success('roomOrders.messages.bookingCancelled')
      dialogs.cancelBooking = false
      forgetRoom()
    })
  }

  // Lines of an occupied room.

  function addLine({ product, quantity }: { product: Product; quantity: number }) {
    const room = current.value
    if (!room || !isStorableQuantity(quantity)) return Promise.resolve(false)
    return change('Add order error:', () => roomOrders.addOrder(room.id, product.id, quantity), () => {
      followSelected()
      app.showToast(pickedText(product, quantity, t), 'success', 1500)
    })
  }

  function changeLine(line: RoomOrder, quantity: number) {
    const room = current.value
    if (!room || !isStorableQuantity(quantity)) return Promise.resolve()
    return change('Update order error:', () => roomOrders.updateOrder(line.id, quantity, room.id), followSelected)
  }

  function deleteLine(line: RoomOrder) {
    const room = current.value
    if (!room) return Promise.resolve()
    return change('Delete order error:', () => roomOrders.deleteOrder(line.id, room.id), () => {
      success('roomOrders.messages.orderDeleted')
      followSelected()
    })
  }

  /** The extra line was stored by then: a failed reload is the reload's, not the addition's. */
  async function reloadCurrent(room: Room) {
    // A failure was shown by the HTTP client; the dialog keeps the room it had and says it may be stale.
    await roomOrders.reloadRoom(room.id)
    followSelected()
  }

  /** The room dialog's retry after a reload failed. */
  function reloadRoom() {
    const room = current.value
    return room ? reloadCurrent(room) : Promise.resolve()
  }

  function addExtra({ extra, price }: { extra: Extra; price: number }) {
    const room = current.value
    if (!room || !(price > 0)) return Promise.resolve(false)
    return change('Add extra error:', () => extras.addExtraToRoom(room.id, extra.id, price), async () => {
      success('extras.messages.added')
      await reloadCurrent(room)
    })
  }

  function removeExtra(line: SaleExtra) {
    const room = current.value
    if (!room) return Promise.resolve()
    return change('Delete extra error:', () => extras.removeExtraFromRoom(room.id, line.id), async () => {
      success('extras.messages.removed')
      await reloadCurrent(room)
    })
  }

  // Kitchen ticket and pre-bill.

  function startKitchen() {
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
    if (!room || kitchenSelection.value.length === 0) return
    void printer.printKitchen(buildKitchenTicket(kitchenTicketData(room, kitchenSelection.value)), { copies: 1 })
    dialogs.kitchen = false
    success('printer.sentToKitchen')
  }

  function printPreBill() {
    const room = current.value
    if (!room || !hasLines(room)) return Promise.resolve(false)
    const data = preBillData(room, new Date(), auth.user?.name, String(i18n.global.locale.value))
    return printer.printReceipt(buildRoomReceipt(data), { copies: 1 })
  }

  // Closing and settling.

  function askCloseRoom() {
    if (hasLines(current.value)) return
    dialogs.closeRoom = true
  }

  function confirmCloseRoom() {
    const room = current.value
    if (!room) return Promise.resolve()
    return change('Close room error:', () => roomOrders.closeRoom(room.id), () => {
      success('roomOrders.messages.roomClosed')
      dialogs.closeRoom = false
      dialogs.room = false
      forgetRoom()
    })
  }

  function startCheckout() {
    if (!current.value || !hasLines(current.value)) return
    discount.value = null
    dialogs.checkout = true
  }

  function confirmCheckout(result: PaymentSplitResult) {
    const room = current.value
    const reading = checkoutDiscount.value
    if (!room || reading.problem !== null) return Promise.resolve()
    const off = reading.used
    return change(
      'Checkout error:',
      () => roomOrders.checkout(room.id, result.payments, off > 0 ? off : undefined, result.notes, result.debt),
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
    changing,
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
