// The counter's state and its purchase sequence: create, complete, read back, kitchen ticket.
import { computed, ref, watch } from 'vue'
import { t } from '@/core/i18n'
import { failureStatus, logApiFailure } from '@/core/api/client'
import { recordOf } from '@/core/records/answers'
import { storeErrorText } from '@/core/stores/storeAction'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { hasGoods, useCounterStore, type HeldSale } from '@/core/stores/counter'
import { useSalesStore } from '@/core/stores/sales'
import { localizedName } from '@/core/localizedName'
import type { Extra, Product } from '@/core/types/catalogue'
import type { Sale, SaleCreateBody } from '@/core/types/sales'
import type { SaleAnswer } from '@/core/api/sales'
import type { Cart, CartExtra } from '@/core/types/cart'
import type { PaymentSplitResult } from '@/core/money'
import { buildKitchenTicket, buildSaleReceipt } from '@/core/receipt'
import { reportRefusal } from '@/composables/refusal'
import { useDiscountClamp } from '@/composables/useDiscountClamp'
import { useInFlight } from '@/composables/useInFlight'
import { pickedText } from '@/components/cart'
import { isSellable } from '@/components/productSearch'
import type { ChosenExtra } from '@/components/AddExtraDialog.vue'
import type { PaymentSplitConfirmation } from '@/components/PaymentSplitPanel.vue'
import {
  afterRefusedCompletion,
  cartReceiptData,
  cartTotals,
  checkCart,
  createBody,
  isCartValid,
  kitchenTicketData,
  needsCompletion,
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
  /** the panel's confirm button, as far as the cart goes (the panel adds its own rules), or the retry of a held sale */
  confirm: boolean
  leavePending: boolean
}

/** What one confirmation sends: the cart as shown, its body, and the panel's confirmation when paid now. */
type Sent = { cart: Cart; body: SaleCreateBody; paid: (PaymentSplitResult & Pick<PaymentSplitConfirmation, 'panel'>) | null }

export function useCounterSale(printer: CounterPrinter, goToSales: () => Promise<unknown>) {
  const app = useAppStore()
  const auth = useAuthStore()
  const sales = useSalesStore()
  const counter = useCounterStore()
  const flight = useInFlight()
  const { sending } = flight

  counter.enter(auth.user?.id ?? null)
  // Signed out while an answer was on its way: the sale is the service's, nothing of it is kept here.
  const signIn = counter.signIn
  const signedOut = () => counter.signIn !== signIn
  const draft = counter.draft
  // A held sale shows the cart it was created from, frozen; otherwise the unfinished cart.
  const cart = computed<Cart>(() => counter.held?.cart ?? draft)
  const held = computed(() => counter.held)
  const errorText = ref('')
  /** What the catalogue check changed in a kept cart. */
  const notice = ref('')
  const panelOpen = ref(counter.held !== null)

  const totals = computed(() => cartTotals(cart.value))
  const cartValid = computed(() => isCartValid(cart.value))
  const locked = computed(() => sending.value || counter.held !== null)
  // A cart kept from an earlier visit is sent only once it has been checked against the catalogue loaded now.
  const checked = ref(!hasGoods(draft))
  const sendable = computed(() => cartValid.value && checked.value)

  const controls = computed<CounterControls>(() => {
    const free = !sending.value
    const isHeld = counter.held !== null
    return {
      edit: free && !isHeld,
      save: free && !isHeld && sendable.value,
      payNow: free && !isHeld && sendable.value && totals.value.total > 0,
      panel: free && !isHeld,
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
    if (sending.value || counter.held) return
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

  // A catalogue that arrives while a sale is on its way is applied once it has been answered.
  watch(sending, (now) => {
    if (!now) checkDraft()
  })

  /** The held sale let go, by what the service holds now: a cancelled sale's cart is the cashier's again. */
  function letGo(stored: Pick<Sale, 'status'> | null, from: HeldSale) {
    counter.release()
    if (stored?.status === 'completed' || signedOut()) return
    counter.setDraft(from.cart)
    checked.value = false
    checkDraft()
  }

  function sendKitchenTicket(saleId: number, from: Cart) {
    const data = kitchenTicketData(from, saleId)
    if (!data || !counter.claimKitchenTicket(saleId)) return
    void printer.printKitchen(buildKitchenTicket(data))
  }

  // Any step taken on the held sale makes an answer to an earlier read of it stale.
  let heldSteps = 0

  /** Reads the held sale back: done or cancelled elsewhere lets it go; still pending, it stays for its retry. */
  async function readBackHeld() {
    const from = counter.held
    if (!from) return
    const step = ++heldSteps
    let stored: Sale | null = null
    let read = false
    try {
      const answer = await sales.fetchSale(from.sale.id)
      stored = answer.success === true ? recordOf(answer.sale) : null
      read = stored !== null
    } catch (failure) {
      logApiFailure('Load held sale error:', failure)
    }
    if (!read || !stored || step !== heldSteps || counter.held !== from || stored.status === 'pending' || signedOut()) return
    letGo(stored, from)
    panelOpen.value = false
    const text = stored.status === 'completed' ? 'sales.counter.heldCompleted' : 'sales.counter.heldCancelled'
    app.showToast(t(text, { number: from.sale.receipt_number }), 'info')
  }

  async function saveUnpaid() {
    if (!controls.value.save) return
    await flight.send(
      (): Sent => ({ cart: draft, body: createBody(draft), paid: null }),
      async (sent) => {
        errorText.value = ''
        try {
          const answer = await sales.createSale(sent.body)
          // A refused sale was not made: the message says why, and the cart stays for another try.
          if (reportRefusal(answer)) return
          const sale = recordOf(answer.sale)
          if (sale) sendKitchenTicket(sale.id, sent.cart)
          if (signedOut()) return
          counter.clearDraft()
          app.showToast(t('sales.messages.created'), 'success')
          await goToSales()
        } catch (failure) {
          logApiFailure('Save sale error:', failure)
          errorText.value = storeErrorText(failure)
        }
      },
    )
  }

  /** Completes the held sale; true once the service holds it completed. */
  async function completeHeld(from: HeldSale): Promise<boolean> {
    // A refusal answered with success false, or the text of one answered 422.
    let refused: { answer: SaleAnswer } | { text: string }
    try {
      const answer = await sales.completeSale(from.sale.id)
      if (answer.success === true) {
        counter.release()
        return true
      }
      refused = { answer }
    } catch (failure) {
      if (failureStatus(failure) !== 422) throw failure
      refused = { text: storeErrorText(failure) }
    }
    // Refused: an earlier completion may have gone through with its answer lost on the way.
    const stored = await sales.fetchSale(from.sale.id)
    const readBack = stored.success ? recordOf(stored.sale) : null
    const outcome = afterRefusedCompletion(readBack)
    if (outcome !== 'held') letGo(readBack, from)
    if (outcome === 'completed') return true
    errorText.value = 'answer' in refused ? (reportRefusal(refused.answer) ?? '') : refused.text
    return false
  }

  /** The retry of the held sale's completion: nothing is posted again. */
  async function retryHeld() {
    if (!controls.value.confirm || !counter.held) return
    heldSteps++
    await flight.send(
      () => counter.held as HeldSale,
      async (from) => {
        errorText.value = ''
        try {
          if (!(await completeHeld(from)) || signedOut()) return
          app.showToast(t(from.result.debtMode ? 'sales.messages.createdWithDebt' : 'sales.messages.completed'), 'success')
          await goToSales()
        } catch (failure) {
          logApiFailure('Pay sale error:', failure)
          errorText.value = storeErrorText(failure)
        } finally {
          sendKitchenTicket(from.sale.id, from.cart)
        }
      },
    )
  }

  async function pay(confirmation: PaymentSplitConfirmation) {
    if (counter.held) return retryHeld()
    if (!controls.value.confirm) return
    await flight.send(
      (): Sent => ({
        cart: draft,
        body: createBody(draft, confirmation.payments, confirmation.debt),
        paid: confirmation,
      }),
      async (sent) => {
        const paid = sent.paid as NonNullable<Sent['paid']>
        errorText.value = ''
        let sale: Sale | null = null
        try {
          const answer = await sales.createSale(sent.body)
          if (reportRefusal(answer)) return
          sale = recordOf(answer.sale)
          if (signedOut()) return
          counter.clearDraft()
          if (sale && needsCompletion(sale, paid.debtMode, cartTotals(sent.cart).total)) {
            const { panel, ...result } = paid
            const holding: HeldSale = { sale, cart: sent.cart, panel, result }
            counter.hold(holding)
            if (!(await completeHeld(holding)) || signedOut()) return
          }
          app.showToast(t(paid.debtMode ? 'sales.messages.createdWithDebt' : 'sales.messages.completed'), 'success')
          await goToSales()
        } catch (failure) {
          logApiFailure('Pay sale error:', failure)
          errorText.value = storeErrorText(failure)
        } finally {
          // The kitchen cooks what the service holds, even while the completion is still to be retried.
          if (sale) sendKitchenTicket(sale.id, sent.cart)
        }
      },
    )
  }

  /** The held sale stays pending on the service (its view completes or cancels it); the counter is free. */
  function leavePending() {
    const from = counter.held
    if (!controls.value.leavePending || !from) return
    heldSteps++
    counter.release()
    panelOpen.value = false
    errorText.value = ''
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

  void readBackHeld()

  return {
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
