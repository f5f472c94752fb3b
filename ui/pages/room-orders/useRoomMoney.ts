// What a room's lines turn into: the kitchen ticket, the pre-bill and the checkout. The ticket
// and the bill are built once from the room as shown when they were pressed; the checkout is read
// back by the room when its answer is lost, and taken once the room is no longer occupied.
import { computed, ref } from 'vue'
import { i18n, t } from '@/core/i18n'
import { formatMoney } from '@/core/format'
import type { CheckoutAnswer } from '@/core/api/roomOrders'
import { buildKitchenTicket, buildRoomReceipt } from '@/core/receipt'
import { readAmount, readDiscount, type PaymentSplitResult } from '@/core/money'
import type { EnteredAmount } from '@/core/types/money'
import type { Room } from '@/core/types/rooms'
import type { DebtInput, PaymentEntry, Sale } from '@/core/types/sales'
import { logApiFailure } from '@/core/api/client'
import { NOT_HELD } from '@/core/changes/outcome'
import { listOf } from '@/core/records/answers'
import { markOf, type Mark } from '@/core/records/marks'
import { useSalesStore } from '@/core/stores/sales'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { useCashboxStore } from '@/core/stores/cashbox'
import { useRoomOrdersStore } from '@/core/stores/roomOrders'
import type { ChangeKind } from '@/composables/useChanges'
import { kitchenLines, kitchenTicketData, preBillData } from './roomService'
import { checkoutHolding, roomSalesQuery, sameParty, type CheckoutParty, type RoomMark } from './roomHolds'
import type { RoomPage } from './useRoomPage'

export interface RoomPrinter {
  printKitchen: (text: string, options?: { copies?: number }) => Promise<boolean>
  printReceipt: (text: string, options?: { copies?: number }) => Promise<boolean>
  /** false in an ordinary browser, where nothing prints; taken as true when not given. */
  isNativeShell?: { readonly value: boolean }
}

type CheckoutSent = CheckoutParty & {
  roomId: number
  payments: PaymentEntry[]
  discount?: number
  notes?: string
  debt?: DebtInput
  /** The part left as debt, as the panel showed it: named when only a read-back tells of the checkout. */
  debtAmount: number
}

const answeredDebt = (answer: CheckoutAnswer) => (answer.debt && typeof answer.debt === 'object' ? readAmount(answer.debt.amount) : 0)

export function useRoomMoney(page: RoomPage, printer: RoomPrinter) {
  const app = useAppStore()
  const auth = useAuthStore()
  const cashbox = useCashboxStore()
  const roomOrders = useRoomOrdersStore()
  const sales = useSalesStore()
  const { lane, current, dialogs, success } = page

  const kitchenSelection = ref<number[]>([])
  const discount = ref<EnteredAmount>(null)
  // The checkout's discount is used as typed: a larger one than the room's subtotal leaves 0 to pay.
  const checkoutDiscount = computed(() => readDiscount(discount.value, readAmount(current.value?.subtotal), false))

  /** The room's sales, newest first, as the sale list has them; null when they cannot be read (a waiter may not see the list). */
  async function roomSales(roomId: number): Promise<Sale[] | null> {
    try {
      const body = await sales.readSales(roomSalesQuery(roomId))
      return body.success === true ? listOf<Sale>(body.sales) : null
    } catch (failure) {
      logApiFailure('Load sales error:', failure)
      return null
    }
  }

  async function salesMark(roomId: number): Promise<{ sales?: Mark }> {
    const list = await roomSales(roomId)
    return list ? { sales: markOf(list.map((sale) => sale.id)) } : {}
  }

  const checkoutKind: ChangeKind<CheckoutSent, CheckoutAnswer, Sale, RoomMark> = {
    name: 'checkout',
    label: 'Checkout error:',
    send: (sent) => roomOrders.checkout(sent.roomId, sent.payments, sent.discount, sent.notes, sent.debt),
    mark: async (sent) => ({ ...(await page.markRoom(sent.roomId)), ...(await salesMark(sent.roomId)) }),
    readBack: (sent, mark) =>
      page.readRoom(sent.roomId, async (room) => {
        if (sameParty(sent.occupiedAt ?? mark?.occupiedAt ?? null, room)) return NOT_HELD
        // The party it was sent for is gone: nothing of its checkout is ever sent for the next one.
        page.leaveParty(sent.roomId)
        return checkoutHolding(sent, room, await roomSales(sent.roomId), mark, auth.user)
      }),
    describe: (sale) => ({
      record: sale.receipt_number || `#${sale.id}`,
      at: sale.created_at,
      maker: sale.user?.name ?? null,
      amount: sale.total,
    }),
    done: (sent, result) => {
      const owed = result.via === 'answer' ? answeredDebt(result.answer) : sent.debt ? sent.debtAmount : 0
      if (owed > 0) success('roomOrders.messages.checkoutWithDebt', { amount: formatMoney(owed) })
      else success('roomOrders.messages.checkoutSuccess')
      dialogs.checkout = false
      if (current.value === null || String(current.value.id) === String(sent.roomId)) {
        dialogs.room = false
        page.forgetRoom()
      }
      cashbox.fetchBalance().catch(page.logged('Load balance error:'))
    },
  }

  function startKitchen() {
    if (!page.allowed.value.kitchen) return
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

  /**
   * Sent to the kitchen is said only once the printer took the ticket. A ticket that did not print
   * keeps the dialog and its choice, to be sent again; the printer has said why (outside the
   * program there is no printer, and that is said here).
   */
  async function sendKitchen() {
    const room = current.value
    if (!room || !page.allowed.value.kitchen || kitchenSelection.value.length === 0) return
    await lane.hold(
      () => kitchenTicketData(room, kitchenSelection.value),
      async (ticket) => {
        if (await printer.printKitchen(buildKitchenTicket(ticket), { copies: 1 })) {
          dialogs.kitchen = false
          success('printer.sentToKitchen')
        } else if (printer.isNativeShell?.value === false) {
          app.showToast(t('printer.notAvailable'), 'error')
        }
      },
    )
  }

  async function printPreBill() {
    const room = current.value
    if (!room || !page.allowed.value.preBill) return false
    const printed = await lane.hold(
      () => preBillData(room, new Date(), auth.user?.name, String(i18n.global.locale.value)),
      (bill) => printer.printReceipt(buildRoomReceipt(bill), { copies: 1 }),
    )
    return printed === true
  }

  function startCheckout() {
    if (!page.allowed.value.checkout) return
    discount.value = null
    dialogs.checkout = true
  }

  function confirmCheckout(result: PaymentSplitResult) {
    const room = current.value
    const reading = checkoutDiscount.value
    if (!room || !page.allowed.value.checkout || reading.problem !== null) return Promise.resolve()
    return lane.run(checkoutKind, () => ({
      roomId: room.id,
      occupiedAt: room.occupied_at ?? null,
      at: Date.now(),
      payments: result.payments,
      discount: reading.used > 0 ? reading.used : undefined,
      notes: result.notes,
      debt: result.debt,
      debtAmount: result.debt ? result.debtAmount : 0,
    }))
  }

  return {
    kinds: [checkoutKind],
    kitchenSelection,
    discount,
    checkoutDiscount,
    startKitchen,
    toggleKitchen,
    selectAllKitchen,
    sendKitchen,
    printPreBill,
    startCheckout,
    confirmCheckout,
  }
}
