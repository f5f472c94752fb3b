// The counter's changes on the change pipeline: the create of the cart (saved unpaid, or paid now
// with its payments and debt) and the completion a paid create may still need, each with what is
// read back when its answer is lost and what follows once the service holds it. The kitchen ticket goes once for every sale the service holds. A create still
// being checked once the counter took the next customer is "away": what follows it then leaves the
// cart, the panel and the page to the sale now being made.
import type { Ref } from 'vue'
import { t } from '@/core/i18n'
import { listOf, recordOf } from '@/core/records/answers'
import { useAppStore } from '@/core/stores/app'
import { hasGoods, useCounterStore } from '@/core/stores/counter'
import { useSalesStore } from '@/core/stores/sales'
import { NOT_HELD, NOT_KNOWN, heldWith, type Holding } from '@/core/changes/outcome'
import type { Sale } from '@/core/types/sales'
import type { SaleAnswer } from '@/core/api/sales'
import type { Cart } from '@/core/types/cart'
import { readAmount } from '@/core/money'
import { buildKitchenTicket } from '@/core/receipt'
import type { Chain, ChangeKind } from '@/composables/useChanges'
import { kitchenTicketData, moneyText, sameTotal } from './counterSale'
import { readSale } from '../saleRead'
import { NEWEST_SALE_QUERY, createdSalesQuery, describeSale, findCreatedSale, reachesBack, saleMarkOf, type CreateSent, type SaleMark } from './lostCreate'

/** What the panel confirmed; its payments and debt travel in the create's body. */
export type Paid = { debtMode: boolean }

/** One create as sent: the cart shown, its total, and whether it was paid now. */
export type CreateSnapshot = CreateSent & { cart: Cart; total: number; paid: Paid | null }

/** The completion of a sale created with its payments that the service left pending. */
export type PaidCompletionSnapshot = { saleId: number; receipt: string; cart: Cart }

/** The kinds one create's lane sends: the create, saved unpaid or paid now, and the completion it may need. */
export type CreateKinds = {
  save: ChangeKind<CreateSnapshot, SaleAnswer, Sale, SaleMark>
  payCreate: ChangeKind<CreateSnapshot, SaleAnswer, Sale, SaleMark>
  completePaid: ChangeKind<PaidCompletionSnapshot, SaleAnswer, Sale>
}

// Enough pages of today's sales, newest first, to reach back past the send in a busy hour.
const READ_PAGES = 4

/** What the changes read and set of the counter they belong to. */
export type CounterChangeInputs = {
  printKitchen: (text: string) => Promise<unknown>
  goToSales: () => Promise<unknown>
  /** signed out since the counter was entered: the sale is the service's, nothing of it is kept here */
  signedOut: () => boolean
  errorText: Ref<string>
  notice: Ref<string>
  panelOpen: Ref<boolean>
  /** whether the cart has been checked against the catalogue loaded now */
  checked: Ref<boolean>
  /** checks the cart the cashier has again against that catalogue */
  checkDraft: () => void
}

export function useCounterChanges({ printKitchen, goToSales, signedOut, errorText, notice, panelOpen, checked, checkDraft }: CounterChangeInputs) {
  const app = useAppStore()
  const sales = useSalesStore()
  const counter = useCounterStore()

  /** The kitchen cooks every sale the service holds, once, whatever becomes of its payment. */
  function sendKitchenTicket(saleId: number, from: Cart) {
    if (!counter.claimSale(saleId)) return
    const data = kitchenTicketData(from, saleId)
    // Not waited for: a ticket that did not print says so in its own toast.
    if (data) void printKitchen(buildKitchenTicket(data))
  }

  /** The newest sale on the service, read just before a create is sent. */
  async function readMark(): Promise<SaleMark> {
    const answer = await sales.readSales(NEWEST_SALE_QUERY)
    const rows = answer.success === true ? listOf(answer.sales) : null
    if (!rows) throw new Error('The newest sale could not be read')
    return saleMarkOf(rows)
  }

  /** Today's sales, newest first, until they reach back past the mark (or the send). */
  async function readCreated(sent: CreateSnapshot, mark: SaleMark | undefined): Promise<Holding<Sale>> {
    const read: Sale[] = []
    for (let page = 1; page <= READ_PAGES; page++) {
      const answer = await sales.readSales(createdSalesQuery(sent, page))
      const rows = answer.success === true ? listOf(answer.sales) : null
      if (!rows) return NOT_KNOWN
      read.push(...rows)
      const last = Number(answer.meta?.pagination?.last_page)
      const lastPage = rows.length === 0 || !Number.isFinite(last) || page >= last
      if (reachesBack(rows, sent, lastPage, mark)) return findCreatedSale({ sales: read, reachesBack: true }, sent, counter.knowsSale, mark)
    }
    return findCreatedSale({ sales: read, reachesBack: false }, sent, counter.knowsSale, mark)
  }

  /** The service holds the sale that was sent: what follows it, once. */
  async function created(sent: CreateSnapshot, sale: Sale | null, chain: Chain, kinds: CreateKinds, away: boolean) {
    if (!sale) return
    if (signedOut()) return sendKitchenTicket(sale.id, sent.cart)
    if (away) return createdAway(sent, sale, chain, kinds)
    // The sale is the service's now: its cart is never sent again.
    counter.clearDraft()
    const figures = { number: sale.receipt_number, service: moneyText(sale.total), confirmed: moneyText(sent.total) }
    if (!sameTotal(sale, sent.total)) {
      // Charged otherwise than confirmed: nothing more is sent, the sale view settles it as the service made it.
      panelOpen.value = false
      notice.value = ''
      const text = sent.paid ? 'sales.totalChanged.paid' : 'sales.totalChanged.saved'
      app.showToast(t(text, figures), 'warning', 10000)
      sendKitchenTicket(sale.id, sent.cart)
      await goToSales()
      return
    }
    if (!sent.paid) {
      app.showToast(t('sales.messages.created'), 'success', 4000)
      sendKitchenTicket(sale.id, sent.cart)
      await goToSales()
      return
    }
    if (sale.status !== 'completed' && !sent.paid.debtMode && readAmount(sale.total) > 0) {
      await chain(kinds.completePaid, () => ({ saleId: sale.id, receipt: sale.receipt_number, cart: sent.cart }))
      // Paid for, whatever became of its completion: the kitchen cooks it.
      sendKitchenTicket(sale.id, sent.cart)
      return
    }
    panelOpen.value = false
    notice.value = ''
    sendKitchenTicket(sale.id, sent.cart)
    app.showToast(t(sent.paid.debtMode ? 'sales.messages.createdWithDebt' : 'sales.messages.completed'), 'success')
    await goToSales()
  }

  /**
   * A sale settled held while the counter was already at the next customer: it is cooked, completed
   * where its payment asks for it, and told by its receipt number; the cart and the page stay as they are.
   */
  async function createdAway(sent: CreateSnapshot, sale: Sale, chain: Chain, kinds: CreateKinds) {
    const figures = { number: sale.receipt_number, service: moneyText(sale.total), confirmed: moneyText(sent.total) }
    sendKitchenTicket(sale.id, sent.cart)
    if (!sameTotal(sale, sent.total)) {
      app.showToast(t(sent.paid ? 'sales.totalChanged.paid' : 'sales.totalChanged.saved', figures), 'warning', 10000)
      return
    }
    if (sent.paid && sale.status !== 'completed' && !sent.paid.debtMode && readAmount(sale.total) > 0) {
      await chain(kinds.completePaid, () => ({ saleId: sale.id, receipt: sale.receipt_number, cart: sent.cart }))
      return
    }
    app.showToast(t('sales.counter.settledHeld', { number: sale.receipt_number }), 'success', 6000)
  }

  /** A paid sale the service did not complete stays pending with its payments; its view completes it. */
  function leftPending(sent: PaidCompletionSnapshot, reason: string, away: boolean) {
    if (!away) {
      panelOpen.value = false
      notice.value = ''
    }
    errorText.value = t('sales.counter.notCompleted', { number: sent.receipt, reason })
    sendKitchenTicket(sent.saleId, sent.cart)
  }

  /** The completion a paid create may still need. */
  function completePaidKind(away: () => boolean): ChangeKind<PaidCompletionSnapshot, SaleAnswer, Sale> {
    return {
      name: 'completePaid',
      label: 'Pay sale error:',
      send: (sent) => sales.completeSale(sent.saleId),
      async readBack(sent) {
        const now = await readSale(sent.saleId)
        if (!now) return NOT_KNOWN
        return now.status === 'completed' ? heldWith(now) : NOT_HELD
      },
      async done(sent) {
        sendKitchenTicket(sent.saleId, sent.cart)
        if (signedOut()) return
        if (away()) {
          app.showToast(t('sales.counter.settledHeld', { number: sent.receipt }), 'success', 6000)
          return
        }
        panelOpen.value = false
        app.showToast(t('sales.messages.completed'), 'success')
        await goToSales()
      },
      refused: (sent, refusal) => leftPending(sent, refusal.text, away()),
      notHeld: (sent) => leftPending(sent, t('errors.general'), away()),
    }
  }

  /**
   * A create settled not held: its cart is the cashier's again. Away, it goes back into the cart
   * only when the cart is empty; otherwise the cashier is told to make it again.
   */
  function notMade(sent: CreateSnapshot, away: boolean) {
    if (!away) {
      errorText.value = t('errors.general')
      return
    }
    if (signedOut()) return
    const total = moneyText(sent.total)
    if (hasGoods(counter.draft)) {
      errorText.value = t('sales.counter.notMade', { total })
      return
    }
    counter.setDraft(sent.cart)
    checked.value = false
    checkDraft()
    errorText.value = t('sales.counter.notMadeBack', { total })
  }

  /** A create of the cart: saved unpaid, or paid now with its payments (and debt). */
  function createKind(name: string, label: string, kinds: () => CreateKinds, away: () => boolean): ChangeKind<CreateSnapshot, SaleAnswer, Sale, SaleMark> {
    return {
      name,
      label,
      mark: readMark,
      send: (sent) => sales.createSale(sent.body),
      // Done, but without the sale it made: which sale that is, the list tells.
      whole: (answer) => recordOf(answer.sale) !== null,
      readBack: readCreated,
      describe: describeSale,
      done: (sent, result, chain) =>
        created(sent, result.via === 'answer' ? recordOf(result.answer.sale) : (result.record ?? null), chain, kinds(), away()),
      refused: (_sent, refusal) => {
        errorText.value = refusal.text
      },
      notHeld: (sent) => notMade(sent, away()),
    }
  }

  /**
   * The kinds of one create's lane. `away` tells whether the counter has moved on to the next
   * customer while this create is checked.
   */
  function createKinds(away: () => boolean = () => false): CreateKinds {
    const kinds: CreateKinds = {
      save: createKind('save', 'Save sale error:', () => kinds, away),
      payCreate: createKind('pay', 'Pay sale error:', () => kinds, away),
      completePaid: completePaidKind(away),
    }
    return kinds
  }

  return { createKinds }
}
