// A cart checked against the catalogue: a kept cart as this visit loads it, and every cart again
// just before it is sent paid. What is no longer sold leaves the cart, what costs otherwise takes
// its new price, and the cashier is told.
import { watch, type Ref } from 'vue'
import { t } from '@/core/i18n'
import { logApiFailure } from '@/core/api/failureLog'
import { useCounterStore } from '@/core/stores/counter'
import { useExtrasStore } from '@/core/stores/extras'
import { useProductsStore } from '@/core/stores/products'
import type { Extra, Product } from '@/core/types/catalogue'
import type { CartExtra } from '@/core/types/cart'
import type { ChangeLane } from '@/composables/useChanges'
import { isSellable } from '@/core/productSearch'
import { cartChanged, cartTotals, checkCart, moneyText, type CartCheck } from './counterSale'

/** The active extras the counter offers, as the page loads them. */
export const COUNTER_EXTRAS = { per_page: 100, 'filter[is_active]': true } as const

/** What the counter offers (null: not read). */
type Catalogue = { products: Product[] | null; extras: Extra[] | null }

export type CatalogueCheckInputs = {
  lane: Pick<ChangeLane, 'locked'>
  /** what the counter tells of the cart's changes */
  notice: Ref<string>
  /** set once the cart has been checked against everything it holds */
  checked: Ref<boolean>
  extraName: (entry: CartExtra) => string
}

export function useCatalogueCheck({ lane, notice, checked, extraName }: CatalogueCheckInputs) {
  const counter = useCounterStore()
  const products = useProductsStore()
  const extrasStore = useExtrasStore()
  const draft = counter.draft

  // The catalogue as loaded in this visit; a kept cart is checked against it.
  const catalogue: Catalogue = { products: null, extras: null }

  /** The cart takes what the catalogue loaded now has of it. */
  function apply(): CartCheck {
    const check = checkCart(draft, catalogue.products, catalogue.extras, extraName)
    const { lines, extras } = check
    if (lines.length !== draft.lines.length || lines.some((line, i) => line !== draft.lines[i])) draft.lines = lines
    if (extras.length !== draft.extras.length || extras.some((entry, i) => entry !== draft.extras[i])) draft.extras = extras
    if ((catalogue.products || draft.lines.length === 0) && (catalogue.extras || draft.extras.length === 0)) checked.value = true
    return check
  }

  const droppedText = (check: CartCheck) => (check.dropped.length ? t('sales.counter.cartDropped', { names: check.dropped.join(', ') }) : '')

  function checkDraft() {
    // A cart sent, or one whose create is not known yet, is the service's to tell about.
    if (lane.locked.value) return
    const check = apply()
    const texts = [droppedText(check), check.repriced.length ? t('sales.counter.cartRepriced', { names: check.repriced.join(', ') }) : ''].filter(Boolean)
    if (texts.length) notice.value = texts.join(' ')
  }

  /** The products the counter offers, once loaded in this visit. */
  function catalogueLoaded(list: Product[]) {
    catalogue.products = list.filter(isSellable)
    checkDraft()
  }

  /** The active extras, once loaded in this visit. */
  function extrasLoaded(list: Extra[]) {
    catalogue.extras = list.filter((extra) => extra.is_active)
    checkDraft()
  }

  /**
   * Reads the products and extras again, just before a cart is sent paid, so that the service
   * charges the price the cashier confirms. A read that fails holds nothing back (that part stays
   * as loaded before): the create's answer is checked against the confirmed total anyway.
   */
  async function readPrices(): Promise<Catalogue> {
    const [productsRead, extrasRead] = await Promise.allSettled([products.fetchSaleCatalogue(), extrasStore.fetchExtras(COUNTER_EXTRAS)])
    const fresh: Catalogue = { products: null, extras: null }
    if (productsRead.status === 'fulfilled' && productsRead.value.success === true) fresh.products = products.products.filter(isSellable)
    else if (productsRead.status === 'rejected') logApiFailure('Load products error:', productsRead.reason)
    if (extrasRead.status === 'fulfilled' && extrasRead.value.success === true) fresh.extras = extrasStore.extras.filter((extra) => extra.is_active)
    else if (extrasRead.status === 'rejected') logApiFailure('Load extras error:', extrasRead.reason)
    return fresh
  }

  /**
   * The cart takes what was read again. True when nothing of it differs; otherwise the cashier is
   * told both figures and nothing may be sent. Taken with the inputs free, so that the payment
   * panel follows the new due.
   */
  function takePrices(fresh: Catalogue): boolean {
    catalogue.products = fresh.products ?? catalogue.products
    catalogue.extras = fresh.extras ?? catalogue.extras
    const confirmed = cartTotals(draft).total
    const check = apply()
    if (!cartChanged(check)) return true
    const prices = check.repricings.map((change) => t('sales.counter.priceChanged', { name: change.name, was: moneyText(change.was), now: moneyText(change.now) }))
    const changes = [droppedText(check), prices.length ? prices.join('; ') + '.' : ''].filter(Boolean).join(' ')
    notice.value = t('sales.counter.paymentStopped', { changes, total: moneyText(cartTotals(draft).total), confirmed: moneyText(confirmed) })
    return false
  }

  // A catalogue that arrives while a sale is on its way is applied once it is settled.
  watch(
    () => lane.locked.value,
    (now) => {
      if (!now) checkDraft()
    },
  )

  return { checkDraft, catalogueLoaded, extrasLoaded, readPrices, takePrices }
}
