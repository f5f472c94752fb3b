// What one open payment split holds and allows: its rows, its debtor and its notes, the
// figures and the validity worked out from them, and the confirmation they make. The inline and the
// dialog hosts each make one; the panel draws it.
import { computed, onBeforeUnmount, reactive, ref, watch } from 'vue'
import { useI18n } from 'vue-i18n'
import type { PaymentType } from '@/core/types/catalogue'
import { useClientsStore } from '@/core/stores/clients'
import {
  addedRow,
  copyPanelState,
  emptySearchState,
  followedAmount,
  paymentHold,
  type PaymentHold,
  splitFigures,
  splitResult,
  startingRows,
  type DebtSearchState,
  type PanelState,
  type PaymentRow,
  type PaymentSplitConfirmation,
  type PaymentSplitVariant,
  VARIANTS,
} from '@/core/money'
import { createClientPhoneSearch } from '@/core/clientPhoneSearch'

export type PaymentSplitInputs = {
  variant: PaymentSplitVariant
  due: () => number
  paymentTypes: () => PaymentType[]
  /** rows and debtor frozen: a lone row no longer follows the due */
  locked: () => boolean
}

const HOLD_TEXTS: Record<PaymentHold, string> = {
  amountProblem: 'validation.fixPaymentAmount',
  paymentType: 'validation.choosePaymentType',
  aboveZero: 'validation.paymentAboveZero',
  noPayment: 'validation.noPayment',
  debtPhone: 'validation.debtorPhone',
  debtSearch: 'validation.debtorSearching',
  debtName: 'validation.debtorName',
  overpaid: 'validation.overpaid',
}

export function usePaymentSplit({ variant, due, paymentTypes, locked }: PaymentSplitInputs) {
  const { t } = useI18n()
  const clients = useClientsStore()

  const rows = ref<PaymentRow[]>([])
  const state = reactive<DebtSearchState>(emptySearchState())
  const notes = ref('')
  const search = createClientPhoneSearch(variant, state, (phone) => clients.searchByPhone(phone))

  const figures = computed(() => splitFigures(due(), rows.value))
  const hold = computed(() =>
    paymentHold({
      variant,
      due: due(),
      rows: rows.value,
      form: state.form,
      lookup: { found: state.foundClient !== null, notFound: state.notFound },
    }),
  )
  const valid = computed(() => hold.value === null)
  // Said beside the confirm button: the row or field that lacks it may be out of view.
  const holdText = computed(() => (hold.value === null ? '' : t(HOLD_TEXTS[hold.value])))
  const texts = VARIANTS[variant].texts
  const confirmText = computed(() => t(figures.value.debtMode ? texts.confirmDebt : texts.confirm))

  function show(panel: PanelState) {
    search.cancel()
    rows.value = panel.rows
    Object.assign(state, panel.search)
    notes.value = panel.notes
  }

  function reset() {
    show({ rows: startingRows(variant, due(), paymentTypes()[0]?.id ?? null), search: emptySearchState(), notes: '' })
  }

  watch(
    () => figures.value.due,
    (now) => {
      if (rows.value.length !== 1 || locked()) return
      const amount = followedAmount(variant, rows.value[0], now)
      if (amount !== undefined) rows.value[0].amount = amount
    },
  )

  function addRow() {
    rows.value.push(addedRow(variant, due(), rows.value))
  }

  function removeRow(index: number) {
    rows.value.splice(index, 1)
  }

  /** What a confirmation now hands the host. */
  function confirmation(): PaymentSplitConfirmation {
    const result = splitResult(variant, due(), rows.value, state.form, notes.value)
    return { ...result, panel: copyPanelState({ rows: rows.value, search: state, notes: notes.value }) }
  }

  onBeforeUnmount(() => search.cancel())

  return reactive({
    variant,
    due: computed(due),
    paymentTypes: computed(paymentTypes),
    locked: computed(locked),
    rows,
    state,
    notes,
    figures,
    valid,
    holdText,
    confirmText,
    searching: computed(() => clients.searching),
    show,
    reset,
    addRow,
    removeRow,
    confirmation,
    onPhoneInput: () => search.onPhoneInput(),
    cancelSearch: () => search.cancel(),
  })
}

export type PaymentSplit = ReturnType<typeof usePaymentSplit>
