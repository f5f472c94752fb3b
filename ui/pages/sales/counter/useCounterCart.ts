// The cart the counter shows and edits, its totals, and which of the counter's controls can be used now.
import { computed, ref } from 'vue'
import { t } from '@/core/i18n'
import { useAppStore } from '@/core/stores/app'
import { hasGoods, useCounterStore } from '@/core/stores/counter'
import { localizedName } from '@/core/localizedName'
import type { Product } from '@/core/types/catalogue'
import type { CartExtra } from '@/core/types/cart'
import type { ChangeLane } from '@/composables/useChanges'
import { useDiscountClamp } from '@/composables/useDiscountClamp'
import { pickedText } from '@/core/cartPieces'
import type { ChosenExtra } from '@/components/AddExtraDialog.vue'
import { cartTotals, isCartValid } from './counterSale'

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
}

export function useCounterCart(lane: Pick<ChangeLane, 'locked'>) {
  const app = useAppStore()
  const counter = useCounterStore()

  const draft = counter.draft
  const cart = computed(() => draft)

  const totals = computed(() => cartTotals(cart.value))
  const cartValid = computed(() => isCartValid(cart.value))
  const locked = computed(() => lane.locked.value)
  // A cart kept from an earlier visit is sent only once it has been checked against the catalogue loaded now.
  const checked = ref(!hasGoods(draft))
  const sendable = computed(() => cartValid.value && checked.value)

  const controls = computed<CounterControls>(() => {
    // While a change is on its way or its outcome is not known, only "check again" is offered.
    const free = !lane.locked.value
    return {
      edit: free,
      save: free && sendable.value,
      payNow: free && sendable.value && totals.value.total > 0,
      panel: free,
      confirm: free && sendable.value,
    }
  })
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

  return { draft, cart, totals, cartValid, checked, locked, controls, discountField, extraName, pick, addExtra, removeExtra }
}
