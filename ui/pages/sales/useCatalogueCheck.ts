// A cart kept from an earlier visit, checked against the catalogue as this visit loads it: what is
// no longer sold leaves the cart, what costs otherwise takes its new price, and the cashier is told.
import { watch, type Ref } from 'vue'
import { t } from '@/core/i18n'
import { useCounterStore } from '@/core/stores/counter'
import type { Extra, Product } from '@/core/types/catalogue'
import type { CartExtra } from '@/core/types/cart'
import type { ChangeLane } from '@/composables/useChanges'
import { isSellable } from '@/components/productSearch'
import { checkCart } from './counterSale'

export type CatalogueCheckInputs = {
  lane: ChangeLane
  /** what the counter tells of the cart's changes */
  notice: Ref<string>
  /** set once the cart has been checked against everything it holds */
  checked: Ref<boolean>
  extraName: (entry: CartExtra) => string
}

export function useCatalogueCheck({ lane, notice, checked, extraName }: CatalogueCheckInputs) {
  const counter = useCounterStore()
  const draft = counter.draft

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

  return { checkDraft, catalogueLoaded, extrasLoaded }
}
