// The counter's state and its purchase sequence, on the change pipeline: the sale is created
// unpaid; the service's total is checked against the one the cashier confirmed; only then is it
// completed with the payments taken. The kitchen ticket goes once for every sale the service holds.
import { computed, nextTick, ref, watch } from 'vue'
import { t } from '@/core/i18n'
import { logApiFailure } from '@/core/api/client'
import { listOf, recordOf } from '@/core/records/answers'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { hasGoods, useCounterStore, type HeldSale } from '@/core/stores/counter'
import { useSalesStore } from '@/core/stores/sales'
import { localizedName } from '@/core/localizedName'
import { NOT_HELD, NOT_KNOWN, heldWith, type Holding } from '@/core/changes/outcome'
import type { Extra, Product } from '@/core/types/catalogue'
import type { CompletePendingBody, Sale } from '@/core/types/sales'
import type { SaleAnswer } from '@/core/api/sales'
import type { Cart, CartExtra } from '@/core/types/cart'
import { readAmount, type PanelState, type PaymentSplitConfirmation, type PaymentSplitResult } from '@/core/money'
import { buildKitchenTicket, buildSaleReceipt } from '@/core/receipt'
import { useChanges, type Chain, type ChangeKind } from '@/composables/useChanges'
import { useDiscountClamp } from '@/composables/useDiscountClamp'
import { pickedText } from '@/components/cart'
import { isSellable } from '@/components/productSearch'
import type { ChosenExtra } from '@/components/AddExtraDialog.vue'
import {
  cartReceiptData,
  cartTotals,
  checkCart,
  counterCompletionBody,
  createBody,
  createdSalesQuery,
  findCreatedSale,
  heldTotals,
  isCartValid,
  kitchenTicketData,
  moneyText,
  pricedAsHeld,
  reachesBack,
  sameTotal,
  type CreateSent,
} from './counterSale'

export interface CounterPrinter {
  printKitchen: (text: string) => Promise<unknown>
  printReceipt: (text: string) => Promise<unknown>
}

/** Which of the counter's controls can be used now. */
export type CounterControls = {
  /** the grid, the lines, the extras, the discount, the notes, the sale type and the delivery fields */
  edit: boolean
  save: boolean
  payNow: boolean
  /** the payment panel's rows, debtor and close icon */
  panel: boolean
  /** the panel's confirm button, as far as the cart goes (the panel adds its own rules) */
  confirm: boolean
  leavePending: boolean
}

/** What the panel confirmed, kept with the create so that the completion takes exactly that. */
type Paid = Pick<PaymentSplitResult, 'payments' | 'debtMode' | 'debt'> & { panel: PanelState }

/** One create as sent: the cart shown, its total, and the payment to take once the service holds it. */
type CreateSnapshot = CreateSent & { cart: Cart; total: number; paid: Paid | null }

/** One completion of a held sale. */
type CompletionSnapshot = { saleId: number; receipt: string; body: CompletePendingBody; debtMode: boolean }

// Enough pages of today's sales, newest first, to reach back past the send in a busy hour.
const READ_PAGES = 4

/** What the counter says of a held sale whose total the service set otherwise than the cart showed. */
function totalChangedText(from: HeldSale | null): string {
  if (!from || from.confirmedTotal === undefined) return ''
  return t('sales.totalChanged.held', {
    number: from.sale.receipt_number,
    service: moneyText(from.sale.total),
    confirmed: moneyText(from.confirmedTotal),
  })
}

export function useCounterSale(printer: CounterPrinter, goToSales: () => Promise<unknown>) {
  const app = useAppStore()
  const auth = useAuthStore()
  const sales = useSalesStore()
  const counter = useCounterStore()
  const lane = useChanges('counter')
  const { sending } = lane

  counter.enter(auth.user?.id ?? null)
  // Signed out while an answer was on its way: the sale is the service's, nothing of it is kept here.
  const signIn = counter.signIn
  const signedOut = () => counter.signIn !== signIn
  const draft = counter.draft
  // A held sale shows the cart it was created from, frozen; otherwise the unfinished cart.
  const cart = computed<Cart>(() => counter.held?.cart ?? draft)
  const held = computed(() => counter.held)
  const errorText = ref('')
  /** What changed in a cart behind the cashier's back: the catalogue check, or the service's total. */
  const notice = ref(totalChangedText(counter.held))
  const panelOpen = ref(counter.held !== null)

  // A held sale is paid on the service's figures; a cart on its own.
  const totals = computed(() => (counter.held ? heldTotals(counter.held.sale) : cartTotals(cart.value)))
  const cartValid = computed(() => isCartValid(cart.value))
  const locked = computed(() => lane.locked.value || counter.held !== null)
  // A cart kept from an earlier visit is sent only once it has been checked against the catalogue loaded now.
  const checked = ref(!hasGoods(draft))
  const sendable = computed(() => cartValid.value && checked.value)

  const controls = computed<CounterControls>(() => {
    // While a change is on its way or its outcome is not known, only "check again" is offered.
    const free = !lane.locked.value
    const isHeld = counter.held !== null
    return {
      edit: free && !isHeld,
      save: free && !isHeld && sendable.value,
      payNow: free && !isHeld && sendable.value && totals.value.total > 0,
      panel: free,
      confirm: free && (isHeld || sendable.value),
      leavePending: free && isHeld,
    }
  })
  const restoredPanel = computed(() => counter.held?.panel ?? null)
  const discountField = useDiscountClamp(
    () => totals.value.discount,
    (amount) => {
      if (!locked.value) draft.form.discount = amount
    },
  )

  function pick({ product, quantity }: { product: Product; quantity: number }) {
    if (!controls.value.edit) return
    draft.lines.push({ product, quantity })
    app.showToast(pickedText(product, quantity, t), 'success', 1500)
  }

  function addExtra(entry: ChosenExtra) {
    if (controls.value.edit) draft.extras.push(entry)
  }

  function removeExtra(index: number) {
    if (controls.value.edit) draft.extras.splice(index, 1)
  }

  const extraName = (entry: CartExtra) => localizedName(entry.extra)

  // The catalogue as loaded in this visit; a kept cart is checked against it.
  const catalogue: { products: Product[] | null; extras: Extra[] | null } = { products: null, extras: null }

  function checkDraft() {
    // A cart sent, or one whose create is not known yet, is the service's to tell about.
    if (lane.locked.value || counter.held) return
    const { lines, extras, dropped, repriced } = checkCart(draft, catalogue.products, catalogue.extras, extraName)
    if (lines.length !== draft.lines.length || lines.some((line, i) => line !== draft.lines[i])) draft.lines = lines
    if (extras.length !== draft.extras.length || extras.some((entry, i) => entry !== draft.extras[i])) draft.extras = extras
    const texts = [
      dropped.length ? t('sales.counter.cartDropped', { names: dropped.join(', ') }) : '',
      repriced.length ? t('sales.counter.cartRepriced', { names: repriced.join(', ') }) : '',
    ].filter(Boolean)
    if (texts.length) notice.value = texts.join(' ')
    if ((catalogue.products || draft.lines.length === 0) && (catalogue.extras || draft.extras.length === 0)) checked.value = true
  }

  /** The products the counter offers, once loaded in this visit. */
  function catalogueLoaded(products: Product[]) {
    catalogue.products = products.filter(isSellable)
    checkDraft()
  }

  /** The active extras, once loaded in this visit. */
  function extrasLoaded(extras: Extra[]) {
    catalogue.extras = extras.filter((extra) => extra.is_active)
    checkDraft()
  }

  // A catalogue that arrives while a sale is on its way is applied once it is settled.
  watch(
    () => lane.locked.value,
    (now) => {
      if (!now) checkDraft()
    },
  )

  /** The held sale let go: a cancelled sale's cart is the cashier's again (to pay now, with `keepPanel`). */
  function letGo(stored: Pick<Sale, 'status'>, from: HeldSale, keepPanel: boolean) {
    counter.release()
    if (stored.status === 'completed' || !keepPanel) panelOpen.value = false
    notice.value = ''
    if (stored.status === 'completed' || signedOut()) return
    counter.setDraft(from.cart)
    checked.value = false
    checkDraft()
  }

  /** The held sale as read now: completed or cancelled elsewhere lets it go; still pending, it stays. */
  function followHeld(now: Sale, keepPanel = false) {
    const from = counter.held
    if (!from || String(from.sale.id) !== String(now.id) || now.status === 'pending' || signedOut()) return
    letGo(now, from, keepPanel)
    const text = now.status === 'completed' ? 'sales.counter.heldCompleted' : 'sales.counter.heldCancelled'
    app.showToast(t(text, { number: from.sale.receipt_number }), 'info')
  }

  async function readHeld(saleId: number): Promise<Sale | null> {
    try {
      const answer = await sales.fetchSale(saleId)
      return answer.success === true ? recordOf(answer.sale) : null
    } catch (failure) {
      logApiFailure('Load held sale error:', failure)
      return null
    }
  }

  /** The kitchen cooks every sale the service holds, once, whatever becomes of its payment. */
  function sendKitchenTicket(saleId: number, from: Cart) {
    if (!counter.claimSale(saleId)) return
    const data = kitchenTicketData(from, saleId)
    // Not waited for: a ticket that did not print says so in its own toast.
    if (data) void printer.printKitchen(buildKitchenTicket(data))
  }

  /** Today's sales, newest first, until they reach back past the send. */
  async function readCreated(sent: CreateSnapshot): Promise<Holding<Sale>> {
    const read: Sale[] = []
    for (let page = 1; page <= READ_PAGES; page++) {
      const answer = await sales.readSales(createdSalesQuery(sent, page))
      const rows = answer.success === true ? listOf(answer.sales) : null
      if (!rows) return NOT_KNOWN
      read.push(...rows)
      const last = Number(answer.meta?.pagination?.last_page)
      const lastPage = rows.length === 0 || !Number.isFinite(last) || page >= last
      if (reachesBack(rows, sent, lastPage)) return findCreatedSale({ sales: read, reachesBack: true }, sent, counter.knowsSale)
    }
    return findCreatedSale({ sales: read, reachesBack: false }, sent, counter.knowsSale)
  }

  function completionOf(from: HeldSale, paid: Pick<PaymentSplitResult, 'payments' | 'debtMode' | 'debt'>): CompletionSnapshot {
    return {
      saleId: from.sale.id,
      receipt: from.sale.receipt_number,
      body: counterCompletionBody(paid, readAmount(from.sale.discount)),
      debtMode: paid.debtMode,
    }
  }

  /** The service holds the sale that was sent: what follows it, once. */
  async function created(sent: CreateSnapshot, sale: Sale | null, chain: Chain) {
    if (!sale) return
    if (signedOut()) return sendKitchenTicket(sale.id, sent.cart)
    counter.clearDraft()
    const same = sameTotal(sale, sent.total)
    if (!sent.paid) {
      const text = same
        ? t('sales.messages.created')
        : t('sales.totalChanged.saved', { number: sale.receipt_number, service: moneyText(sale.total), confirmed: moneyText(sent.total) })
      app.showToast(text, same ? 'success' : 'warning', same ? 4000 : 10000)
      sendKitchenTicket(sale.id, sent.cart)
      await goToSales()
      return
    }
    // Held until it is completed; a total the service set otherwise is not paid on the old figure.
    const from: HeldSale = {
      sale,
      cart: pricedAsHeld(sent.cart, sale),
      panel: same ? sent.paid.panel : null,
      ...(same ? {} : { confirmedTotal: sent.total }),
    }
    counter.hold(from)
    if (!same) {
      notice.value = totalChangedText(from)
      // A fresh panel takes the new due.
      panelOpen.value = false
      await nextTick()
      panelOpen.value = true
    } else if (sale.status === 'pending') {
      panelOpen.value = true
      await chain(complete, () => completionOf(from, sent.paid as Paid))
    } else {
      followHeld(sale)
    }
    sendKitchenTicket(sale.id, sent.cart)
  }

  /** A create of the cart: saved unpaid, or the first step of a sale paid now. */
  function createKind(name: string, label: string): ChangeKind<CreateSnapshot, SaleAnswer, Sale> {
    return {
      name,
      label,
      async send(sent) {
        const answer = await sales.createSale(sent.body)
        // Done, but without the sale it made: which sale that is, the list tells.
        if (answer.success === true && !recordOf(answer.sale)) return { ...answer, success: undefined } as unknown as SaleAnswer
        return answer
      },
      readBack: readCreated,
      done: (sent, result, chain) => created(sent, result.via === 'answer' ? recordOf(result.answer.sale) : (result.record ?? null), chain),
      refused: (_sent, refusal) => {
        errorText.value = refusal.text
      },
      notHeld: () => {
        errorText.value = t('errors.general')
      },
    }
  }

  const save = createKind('save', 'Save sale error:')
  const payCreate = createKind('pay', 'Pay sale error:')

  const complete: ChangeKind<CompletionSnapshot, SaleAnswer, Sale> = {
    name: 'complete',
    label: 'Pay sale error:',
    send: (sent) => sales.completePending(sent.saleId, sent.body),
    async readBack(sent) {
      const now = await readHeld(sent.saleId)
      if (!now) return NOT_KNOWN
      if (now.status === 'completed') return heldWith(now)
      // Cancelled meanwhile: nothing is left to complete, its cart is the cashier's again.
      followHeld(now)
      return NOT_HELD
    },
    async done(sent) {
      if (String(counter.held?.sale.id) === String(sent.saleId)) counter.release()
      panelOpen.value = false
      notice.value = ''
      if (signedOut()) return
      app.showToast(t(sent.debtMode ? 'sales.messages.createdWithDebt' : 'sales.messages.completed'), 'success')
      await goToSales()
    },
    async refused(sent, refusal) {
      errorText.value = refusal.text
      // Refused as no longer pending: completed or cancelled elsewhere meanwhile.
      const now = await readHeld(sent.saleId)
      if (now) followHeld(now, true)
    },
    notHeld: () => {
      errorText.value = counter.held ? t('errors.general') : ''
    },
  }

  function createSnapshot(paid: PaymentSplitConfirmation | null): CreateSnapshot {
    return {
      body: createBody(draft),
      userId: auth.user?.id ?? null,
      sentAt: Date.now(),
      after: counter.made.reduce((newest, id) => Math.max(newest, id), 0),
      cart: draft,
      total: cartTotals(draft).total,
      paid: paid ? { payments: paid.payments, debtMode: paid.debtMode, debt: paid.debt, panel: paid.panel } : null,
    }
  }

  async function saveUnpaid() {
    if (!controls.value.save) return
    errorText.value = ''
    await lane.run(save, () => createSnapshot(null))
  }

  async function pay(confirmation: PaymentSplitConfirmation) {
    if (!controls.value.confirm) return
    errorText.value = ''
    const from = counter.held
    if (!from) {
      await lane.run(payCreate, () => createSnapshot(confirmation))
      return
    }
    // The held sale is completed with the payment confirmed now; its cart is never posted again.
    counter.hold({ ...from, panel: confirmation.panel })
    await lane.run(complete, () => completionOf(from, confirmation))
  }

  /** The held sale stays pending on the service (its view completes or cancels it); the counter is free. */
  function leavePending() {
    const from = counter.held
    if (!controls.value.leavePending || !from) return
    counter.release()
    panelOpen.value = false
    errorText.value = ''
    notice.value = ''
    app.showToast(t('sales.counter.leftPending', { number: from.sale.receipt_number }), 'info')
  }

  async function printCart() {
    const shown = cart.value
    if (shown.lines.length === 0) return
    try {
      await printer.printReceipt(buildSaleReceipt(cartReceiptData(shown, new Date(), auth.user?.name, extraName)))
    } catch (failure) {
      logApiFailure('Print error:', failure)
      app.showToast(t('printer.error'), 'error')
    }
  }

  /**
   * On entering: a change left not known is read back before anything is offered; a held sale is
   * read again, since its view may have completed or cancelled it meanwhile.
   */
  async function enterCounter() {
    const resumed = await lane.resume([save, payCreate, complete])
    const from = counter.held
    if (resumed !== null || !from) return
    await lane.hold(
      () => from.sale.id,
      async (saleId) => {
        const now = await readHeld(saleId)
        if (now) followHeld(now)
      },
    )
  }

  void enterCounter()

  return {
    lane,
    cart,
    held,
    errorText,
    notice,
    panelOpen,
    sending,
    totals,
    cartValid,
    checked,
    locked,
    controls,
    restoredPanel,
    discountField,
    extraName,
    pick,
    addExtra,
    removeExtra,
    catalogueLoaded,
    extrasLoaded,
    saveUnpaid,
    pay,
    leavePending,
    printCart,
  }
}

export type CounterSale = ReturnType<typeof useCounterSale>
