// The counter's state and its purchase sequence, on the change pipeline: a sale paid now is one
// create with its payments (and debt), sent only once the cart's prices were read again and found
// as confirmed; the service's total is checked against the confirmed one before anything more is
// sent. The cart (useCounterCart), its check against the catalogue (useCatalogueCheck) and the
// changes (useCounterChanges) are put together here.
import { ref } from 'vue'
import { t } from '@/core/i18n'
import { logApiFailure } from '@/core/api/failureLog'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { useCounterStore } from '@/core/stores/counter'
import type { PaymentSplitConfirmation } from '@/core/money'
import { buildSaleReceipt } from '@/core/receipt'
import { useChanges } from '@/composables/useChanges'
import { cartReceiptData, cartTotals, createBody, totalChangedText } from './counterSale'
import { useCounterChanges, type CreateSnapshot } from './useCounterChanges'
import { useCatalogueCheck } from './useCatalogueCheck'
import { useCounterCart } from './useCounterCart'

export type { CounterControls } from './useCounterCart'

export interface CounterPrinter {
  printKitchen: (text: string) => Promise<unknown>
  printReceipt: (text: string) => Promise<unknown>
}

export function useCounterSale(printer: CounterPrinter, goToSales: () => Promise<unknown>) {
  const app = useAppStore()
  const auth = useAuthStore()
  const counter = useCounterStore()
  const lane = useChanges('counter')
  const { sending } = lane

  counter.enter(auth.user?.id ?? null)
  // Signed out while an answer was on its way: the sale is the service's, nothing of it is kept here.
  const signIn = counter.signIn
  const signedOut = () => counter.signIn !== signIn
  const errorText = ref('')
  /** What changed in a cart behind the cashier's back: the catalogue check, or the service's total. */
  const notice = ref(totalChangedText(counter.held))
  const panelOpen = ref(counter.held !== null)

  const { draft, cart, held, totals, cartValid, checked, locked, controls, restoredPanel, discountField, extraName, pick, addExtra, removeExtra } =
    useCounterCart(lane)
  const { checkDraft, catalogueLoaded, extrasLoaded, readPrices, takePrices } = useCatalogueCheck({ lane, notice, checked, extraName })
  const { save, payCreate, completePaid, complete, completionOf, followHeld, readHeld } = useCounterChanges({
    printKitchen: printer.printKitchen,
    goToSales,
    signedOut,
    errorText,
    notice,
    panelOpen,
    checked,
    checkDraft,
  })

  function createSnapshot(paid: PaymentSplitConfirmation | null): CreateSnapshot {
    const debt = paid?.debtMode ? paid.debt : undefined
    return {
      body: createBody(draft, paid?.payments ?? [], debt),
      userId: auth.user?.id ?? null,
      sentAt: Date.now(),
      after: counter.made.reduce((newest, id) => Math.max(newest, id), 0),
      cart: draft,
      total: cartTotals(draft).total,
      paid: paid ? { debtMode: paid.debtMode } : null,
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
      // The price the cashier confirms is the one the service is asked to charge: read it again first.
      const fresh = await lane.hold(() => null, readPrices)
      if (!fresh || !takePrices(fresh)) return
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
    const resumed = await lane.resume([save, payCreate, completePaid, complete])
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
