// The sale view's edit: its copy of the cart, and the save sequence (update, read back when the
// answer was lost, kitchen ticket for the lines added now).
import { computed, reactive } from 'vue'
import { t } from '@/core/i18n'
import { logApiFailure } from '@/core/api/client'
import { recordOf } from '@/core/records/answers'
import { useAppStore } from '@/core/stores/app'
import { useSalesStore } from '@/core/stores/sales'
import { SALE_VIEW_INCLUDE, type Sale, type SaleUpdateBody } from '@/core/types/sales'
import type { Extra, Product } from '@/core/types/catalogue'
import { emptyCartForm, type CartExtra } from '@/core/types/cart'
import { cartTotals, discountMessage } from '@/core/money'
import { buildKitchenTicket } from '@/core/receipt'
import { reportRefusal } from '@/composables/refusal'
import { useDiscountClamp } from '@/composables/useDiscountClamp'
import { mayHaveBeenDone, useInFlight } from '@/composables/useInFlight'
import { copyHasLines, editCopy, editKitchenTicket, holdsUpdate, isPending, updateBody, type EditCopy, type EditLine } from './saleView'

export interface SaleEditHost {
  /** the route's sale id */
  saleId: () => number
  /** the sale as the view shows it */
  sale: () => Sale | null
  extras: () => Extra[]
  printKitchen: (text: string) => unknown
  close: () => void
  /** the edit is stored: the view reloads */
  saved: () => void
}

/** What one save sent: the body, and the lines it was built from (to know which were added now). */
interface SentEdit {
  id: number
  body: SaleUpdateBody
  lines: EditLine[]
  sale: Sale | null
}

export type SaveOutcome = 'saved' | 'kept' | 'gone'

export function useSaleEdit(host: SaleEditHost) {
  const app = useAppStore()
  const sales = useSalesStore()
  const { sending, send } = useInFlight()

  const copy = reactive<EditCopy>({ form: emptyCartForm(), lines: [], extras: [] })
  const totals = computed(() => cartTotals(copy.lines, copy.extras, copy.form.discount))
  const discountProblem = computed(() => discountMessage(totals.value.discount))
  const hasLines = computed(() => copyHasLines(copy))
  const canSave = computed(() => hasLines.value && totals.value.discount.problem === null)
  const discountField = useDiscountClamp(() => totals.value.discount, (amount) => (copy.form.discount = amount))

  function open() {
    const sale = host.sale()
    if (sale) Object.assign(copy, editCopy(sale, host.extras()))
  }

  // The dialog's inputs are locked while a save is on its way; these say no as well.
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

  /** Stored as sent: the kitchen cooks the lines this body added, the view reloads. */
  function stored(sent: SentEdit, sale: Sale | null) {
    const data = sale ? editKitchenTicket(sent.lines, sale) : null
    if (data) void host.printKitchen(buildKitchenTicket(data))
    app.showToast(t('sales.messages.updated'), 'success')
    host.close()
    host.saved()
  }

  /** Whether the service did the work is unknown: what it holds now tells. */
  async function readBack(sent: SentEdit, uncertain: boolean): Promise<SaveOutcome> {
    let now: Sale | null = null
    try {
      const answer = await sales.fetchSale(sent.id, SALE_VIEW_INCLUDE)
      now = answer.success === true ? recordOf(answer.sale) : null
    } catch (failure) {
      logApiFailure('Load sale error:', failure)
    }
    if (!now) return 'kept'
    // Completed or cancelled meanwhile: nothing is left to edit, the view shows its status.
    if (!isPending(now)) {
      host.close()
      return 'gone'
    }
    if (uncertain && holdsUpdate(now, sent.body)) {
      stored(sent, now)
      return 'saved'
    }
    return 'kept'
  }

  /** Saves the copy as shown now; edits made while it is on its way are neither sent nor printed. */
  async function save(): Promise<SaveOutcome | undefined> {
    if (!canSave.value || sending.value) return undefined
    return send(
      (): SentEdit => {
        const sale = host.sale()
        return { id: host.saleId(), body: updateBody(copy, sale?.notes), lines: copy.lines, sale }
      },
      async (sent): Promise<SaveOutcome> => {
        let uncertain = false
        try {
          const answer = await sales.updateSale(sent.id, sent.body)
          // A refused save is no save: nothing goes to the kitchen and the edits stay.
          if (reportRefusal(answer) === null) {
            stored(sent, recordOf(answer.sale) ?? sent.sale)
            return 'saved'
          }
        } catch (failure) {
          logApiFailure('Edit sale error:', failure)
          uncertain = mayHaveBeenDone(failure)
        }
        return readBack(sent, uncertain)
      },
    )
  }

  return { copy, sending, totals, discountProblem, discountField, hasLines, canSave, open, pick, addExtra, removeExtra, close, save }
}
