// The sale view's edit: its copy of the cart, locked while its save is on its way or not known.
import { computed, reactive } from 'vue'
import type { Sale } from '@/core/types/sales'
import type { Extra, Product } from '@/core/types/catalogue'
import { emptyCartForm, type CartExtra } from '@/core/types/cart'
import { cartTotals, discountMessage } from '@/core/money'
import { useDiscountClamp } from '@/composables/useDiscountClamp'
import type { ChangeLane } from '@/composables/useChanges'
import { copyHasLines, editCopy, updateBody, type EditCopy } from './saleView'
import type { SaveOutcome, SentEdit } from './useSaleChanges'

export interface SaleEditHost {
  /** the route's sale id */
  saleId: () => number
  /** the sale as the view shows it */
  sale: () => Sale | null
  extras: () => Extra[]
  /** the sale's lane: nothing is edited while a change of it is on its way or not known */
  lane: () => Pick<ChangeLane, 'locked'>
  /** sends the edit as confirmed */
  save: (sent: SentEdit) => Promise<SaveOutcome | undefined>
  close: () => void
}

export function useSaleEdit(host: SaleEditHost) {
  const sending = computed(() => host.lane().locked.value)

  const copy = reactive<EditCopy>({ form: emptyCartForm(), lines: [], extras: [] })
  const totals = computed(() => cartTotals(copy.lines, copy.extras, copy.form.discount))
  const discountProblem = computed(() => discountMessage(totals.value.discount))
  const hasLines = computed(() => copyHasLines(copy))
  const canSave = computed(() => hasLines.value && totals.value.discount.problem === null && !sending.value)
  const discountField = useDiscountClamp(() => totals.value.discount, (amount) => (copy.form.discount = amount))

  function open() {
    const sale = host.sale()
    if (sale) Object.assign(copy, editCopy(sale, host.extras()))
  }

  // The dialog's inputs are locked while a save is on its way or not known; these say no as well.
  function pick({ product, quantity }: { product: Product; quantity: number }) {
    if (!sending.value) copy.lines.push({ product, quantity, isNew: true })
  }
  function addExtra(entry: CartExtra) {
    if (!sending.value) copy.extras.push(entry)
  }
  function removeExtra(index: number) {
    if (!sending.value) copy.extras.splice(index, 1)
  }
  function close() {
    if (!sending.value) host.close()
  }

  /** Saves the copy as shown now; edits made while it is on its way are neither sent nor printed. */
  async function save(): Promise<SaveOutcome | undefined> {
    if (!canSave.value) return undefined
    const sale = host.sale()
    return host.save({ id: host.saleId(), body: updateBody(copy, sale?.notes), lines: copy.lines, sale, total: totals.value.total })
  }

  return { copy, sending, totals, discountProblem, discountField, hasLines, canSave, open, pick, addExtra, removeExtra, close, save }
}
