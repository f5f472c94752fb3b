// The counter's state and its purchase sequence, on the change pipeline: a sale paid now is one
// create with its payments (and debt), sent only once the cart's prices were read again and found
// as confirmed; the service's total is checked against the confirmed one before anything more is
// sent. Each create goes on a lane of its own: one not known after its first read-back waits in
// the strip (useCounterStrip) while the cart takes the next customer. The cart (useCounterCart),
// its check against the catalogue (useCatalogueCheck) and the changes (useCounterChanges) are put
// together here.
import { computed, ref, shallowRef } from 'vue'
import { t } from '@/core/i18n'
import { logApiFailure } from '@/core/api/failureLog'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { useCounterStore } from '@/core/stores/counter'
import { useChangesStore } from '@/core/stores/changes'
import type { PaymentSplitConfirmation } from '@/core/money'
import { buildSaleReceipt } from '@/core/receipt'
import { useChanges, type ChangeKind } from '@/composables/useChanges'
import type { SaleAnswer } from '@/core/api/sales'
import type { Sale } from '@/core/types/sales'
import { cartReceiptData, cartTotals, createBody } from './counterSale'
import { useCounterChanges, type CreateKinds, type CreateSnapshot } from './useCounterChanges'
import type { SaleMark } from './lostCreate'
import { CREATE_LANE, useCounterStrip } from './useCounterStrip'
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

  counter.enter(auth.user?.id ?? null)
  // Signed out while an answer was on its way: the sale is the service's, nothing of it is kept here.
  const signIn = counter.signIn
  const signedOut = () => counter.signIn !== signIn
  const errorText = ref('')
  /** What changed in a cart behind the cashier's back: the catalogue check, or the service's total. */
  const notice = ref('')
  const panelOpen = ref(false)

  /** The kept creates of this user are read back first: until then, nothing is offered to send. */
  const changes = useChangesStore()
  const resuming = ref(Object.keys(changes.unsettled).some((key) => key === 'counter' || key.startsWith(CREATE_LANE)))
  // Set once the strip exists; a ref, so that the cart's lock follows it from then on.
  const stripBusy = shallowRef<() => boolean>(() => false)
  const cartLane = { locked: computed(() => lane.locked.value || resuming.value || stripBusy.value()) }

  const { draft, cart, totals, cartValid, checked, locked, controls, discountField, extraName, pick, addExtra, removeExtra } = useCounterCart(cartLane)
  const { checkDraft, catalogueLoaded, extrasLoaded, readPrices, takePrices } = useCatalogueCheck({ lane: cartLane, notice, checked, extraName })
  const { createKinds } = useCounterChanges({
    printKitchen: printer.printKitchen,
    goToSales,
    signedOut,
    errorText,
    notice,
    panelOpen,
    checked,
    checkDraft,
  })
  const strip = useCounterStrip(createKinds)
  stripBusy.value = () => strip.busy.value
  /** A request of the cart is on its way: its own lane's, or a create not yet in the strip. */
  const sending = computed(() => lane.sending.value || strip.busy.value)

  function createSnapshot(paid: PaymentSplitConfirmation | null): CreateSnapshot {
    const debt = paid?.debtMode ? paid.debt : undefined
    return {
      body: createBody(draft, paid?.payments ?? [], debt),
      userId: auth.user?.id ?? null,
      sentAt: Date.now(),
      cart: draft,
      total: cartTotals(draft).total,
      paid: paid ? { debtMode: paid.debtMode } : null,
    }
  }

  /**
   * Sends the cart once, on a lane of its own. Not known after its first read-back, it moves into
   * the strip: the cart it was sent from is the strip's, and the counter is free for the next customer.
   */
  async function sendCreate(kindOf: (kinds: CreateKinds) => ChangeKind<CreateSnapshot, SaleAnswer, Sale, SaleMark>, paid: PaymentSplitConfirmation | null) {
    const sale = strip.open()
    await sale.lane.run(kindOf(sale.kinds), () => createSnapshot(paid))
    // Settled (the create, and the completion it may have needed): nothing stays in the strip.
    if (!sale.lane.unsettled.value) return
    strip.moveAway(sale)
    if (!sale.away.value || signedOut()) return
    counter.clearDraft()
    panelOpen.value = false
    notice.value = ''
    checked.value = true
  }

  async function saveUnpaid() {
    if (!controls.value.save) return
    errorText.value = ''
    await sendCreate((kinds) => kinds.save, null)
  }

  async function pay(confirmation: PaymentSplitConfirmation) {
    if (!controls.value.confirm) return
    errorText.value = ''
    // The price the cashier confirms is the one the service is asked to charge: read it again first.
    const fresh = await lane.hold(() => null, readPrices)
    if (!fresh || !takePrices(fresh)) return
    await sendCreate((kinds) => kinds.payCreate, confirmation)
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

  /** On entering: a change left not known is read back before anything is offered. */
  async function enterCounter() {
    // A create kept on the cart's own lane (as the counter kept them before the strip) is read back there.
    const { save, payCreate, completePaid } = createKinds()
    await Promise.all([lane.resume([save, payCreate, completePaid]), strip.resume()]).finally(() => {
      resuming.value = false
    })
  }

  void enterCounter()

  return {
    lane,
    strip,
    resuming,
    cart,
    errorText,
    notice,
    panelOpen,
    sending,
    totals,
    cartValid,
    checked,
    locked,
    controls,
    discountField,
    extraName,
    pick,
    addExtra,
    removeExtra,
    catalogueLoaded,
    extrasLoaded,
    saveUnpaid,
    pay,
    printCart,
  }
}

export type CounterSale = ReturnType<typeof useCounterSale>
