// The counter's state and its purchase sequence: create, complete, read back, kitchen ticket.
import { computed, reactive, ref } from 'vue'
import { t } from '@/core/i18n'
import { failureStatus, logApiFailure } from '@/core/api/client'
import { recordOf } from '@/core/records/answers'
import { storeErrorText } from '@/core/stores/storeAction'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { useCounterStore } from '@/core/stores/counter'
import { useSalesStore } from '@/core/stores/sales'
import { localizedName } from '@/core/localizedName'
import type { Product } from '@/core/types/catalogue'
import type { Sale } from '@/core/types/sales'
import type { SaleAnswer } from '@/core/api/sales'
import { emptyCartForm, type Cart, type CartExtra } from '@/core/types/cart'
import type { PaymentSplitResult } from '@/core/money'
import { buildKitchenTicket, buildSaleReceipt } from '@/core/receipt'
import { reportRefusal } from '@/composables/refusal'
import { useDiscountClamp } from '@/composables/useDiscountClamp'
import { pickedText } from '@/components/cart'
import type { PaymentSplitConfirmation } from '@/components/PaymentSplitPanel.vue'
import {
  afterRefusedCompletion,
  cartReceiptData,
  cartTotals,
  createBody,
  isCartValid,
  kitchenTicketData,
  needsCompletion,
} from './counterSale'

export interface CounterPrinter {
  printKitchen: (text: string) => Promise<unknown>
  printReceipt: (text: string) => Promise<unknown>
}

export function useCounterSale(printer: CounterPrinter, goToSales: () => Promise<unknown>) {
  const app = useAppStore()
  const auth = useAuthStore()
  const sales = useSalesStore()
  const counter = useCounterStore()

  // A held sale brings back its own cart, frozen; otherwise every visit starts afresh.
  const cart = reactive<Cart>(counter.held ? counter.held.cart : { form: emptyCartForm(), lines: [], extras: [] })
  const errorText = ref('')
  const panelOpen = ref(counter.held !== null)
  const busy = ref(false)

  const totals = computed(() => cartTotals(cart))
  const cartValid = computed(() => isCartValid(cart))
  const locked = computed(() => counter.held !== null)
  const restoredPanel = computed(() => counter.held?.panel ?? null)
  useDiscountClamp(() => totals.value.discount, (amount) => (cart.form.discount = amount))

  function pick({ product, quantity }: { product: Product; quantity: number }) {
    cart.lines.push({ product, quantity })
    app.showToast(pickedText(product, quantity, t), 'success', 1500)
  }

  const extraName = (entry: CartExtra) => localizedName(entry.extra)

  function sendKitchenTicket(saleId: number, from: Cart) {
    const data = kitchenTicketData(from, saleId)
    if (!data || !counter.claimKitchenTicket(saleId)) return
    void printer.printKitchen(buildKitchenTicket(data))
  }

  async function saveUnpaid() {
    if (!cartValid.value || busy.value || locked.value) return
    errorText.value = ''
    busy.value = true
    try {
      const answer = await sales.createSale(createBody(cart))
      // A refused sale was not made: the message says why, and the cart stays for another try.
      if (reportRefusal(answer)) return
      const sale = recordOf(answer.sale)
      if (sale) sendKitchenTicket(sale.id, cart)
      app.showToast(t('sales.messages.created'), 'success')
      await goToSales()
    } catch (failure) {
      logApiFailure('Save sale error:', failure)
      errorText.value = storeErrorText(failure)
    } finally {
      busy.value = false
    }
  }

  /** Completes the held sale; true once the service holds it completed. */
  async function completeHeld(held: Sale): Promise<boolean> {
    // A refusal answered with success false, or the text of one answered 422.
    let refused: { answer: SaleAnswer } | { text: string }
    try {
      const answer = await sales.completeSale(held.id)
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
    const stored = await sales.fetchSale(held.id)
    const outcome = afterRefusedCompletion(stored.success ? recordOf(stored.sale) : null)
    if (outcome !== 'held') counter.release()
    if (outcome === 'completed') return true
    errorText.value = 'answer' in refused ? (reportRefusal(refused.answer) ?? '') : refused.text
    return false
  }

  async function pay(confirmation: PaymentSplitConfirmation) {
    if (busy.value || !cartValid.value) return
    errorText.value = ''
    busy.value = true
    // The kitchen cooks what the service holds, even while the completion is still to be retried.
    let made: { sale: Sale; cart: Cart } | null = counter.held ? { sale: counter.held.sale, cart: counter.held.cart } : null
    const result: PaymentSplitResult = counter.held?.result ?? confirmation
    try {
      if (!made) {
        const answer = await sales.createSale(createBody(cart, confirmation.payments, confirmation.debt))
        if (reportRefusal(answer)) return
        const sale = recordOf(answer.sale)
        if (sale) {
          made = { sale, cart }
          if (needsCompletion(sale, confirmation.debtMode, totals.value.total)) {
            counter.hold({ sale, cart, panel: confirmation.panel, result: confirmation })
          }
        }
      }
      if (counter.held && !(await completeHeld(counter.held.sale))) return
      app.showToast(t(result.debtMode ? 'sales.messages.createdWithDebt' : 'sales.messages.completed'), 'success')
      await goToSales()
    } catch (failure) {
      logApiFailure('Pay sale error:', failure)
      errorText.value = storeErrorText(failure)
    } finally {
      if (made) sendKitchenTicket(made.sale.id, made.cart)
      busy.value = false
    }
  }

  async function printCart() {
    if (cart.lines.length === 0) return
    try {
      await printer.printReceipt(buildSaleReceipt(cartReceiptData(cart, new Date(), auth.user?.name, extraName)))
    } catch (failure) {
      logApiFailure('Print error:', failure)
      app.showToast(t('printer.error'), 'error')
    }
  }

  return { cart, errorText, panelOpen, busy, totals, cartValid, locked, restoredPanel, extraName, pick, saveUnpaid, pay, printCart }
}
