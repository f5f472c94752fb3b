// The payment split of the counter sale, the completion of a pending sale and the room checkout:
// one set of rules, the variants' differences in one table. What is counted and checked is exactly
// what the panel shows; what a confirmation sends is built from it (paymentSplitResult.ts).
import type { DebtInput } from '../types/sales'
import type { Client } from '../types/debts'
import type { PaymentEntry } from '../types/payments'
import type { EnteredAmount } from '../types/money'
import { compareMoney, readTypedAmount, roundMoney, subtractMoney, sumMoney, toMills, typedAmountValue, type TypedAmount } from './amount'

export type { DebtInput, PaymentEntry }

export type PaymentSplitVariant = 'counter' | 'completion' | 'room'

/** One payment row while it is edited: either field may still be empty; NaN is a text that is no number. */
export type PaymentRow = { payment_type_id: number | null; amount: EnteredAmount }

export type DebtFormState = {
  clientPhone: string
  clientId: number | null
  clientName: string
  clientPhone2: string
  clientNotes: string
  debtNotes: string
}

/** Outcome of the last phone search. */
export type DebtLookup = { found: boolean; notFound: boolean }

/** The part of the panel's state the phone search reads and writes. */
export type DebtSearchState = {
  form: DebtFormState
  foundClient: Client | null
  warning: string | null
  notFound: boolean
}

/** Everything a panel holds: what a held sale keeps so that its panel can be shown again as it was. */
export type PanelState = { rows: PaymentRow[]; search: DebtSearchState; notes: string }

export const emptySearchState = (): DebtSearchState => ({ form: emptyDebtForm(), foundClient: null, warning: null, notFound: false })

/** A copy that shares nothing with the panel it was taken from. */
export function copyPanelState(state: PanelState): PanelState {
  return {
    rows: state.rows.map((row) => ({ ...row })),
    search: {
      form: { ...state.search.form },
      foundClient: state.search.foundClient ? { ...state.search.foundClient } : null,
      warning: state.search.warning,
      notFound: state.search.notFound,
    },
    notes: state.notes,
  }
}

export type VariantRules = {
  /** the rows it opens with: the whole due in the first payment type, or one empty row */
  opening: 'wholeDue' | 'emptyRow'
  /** the whole-due opening row needs a payment type to exist */
  openingNeedsType: boolean
  /** a row added by the button: the rest still owed, or empty */
  addedRow: 'rest' | 'empty'
  /** a lone row takes the due on every change, or only once it has a type */
  follows: 'always' | 'typedRow'
  /** rows: an amount needs a type ("typed"), or a type and an amount go together ("complete") */
  rows: 'typed' | 'complete'
  /** at least one payment above 0 while something is due */
  needsPayment: boolean
  /** how far the paid sum may pass the due, in thousandths; null for any overpayment */
  overpayMills: number | null
  /**
   * the debtor: a phone and a found client or a name; or a search's outcome with 9 digits (searched
   * by the phone's digits alone, keeping what was typed about a new client, a failed search read as
   * not found; its form the room's short one)
   */
  debtor: 'named' | 'searched'
  /** the debt goes nested under `debt`, or flat in the body */
  debtBody: 'nested' | 'flat'
  /** the paid box shows the rest and takes the colours of paid against due */
  showsRest: boolean
  /** a free notes field under the rows, sent with the payment */
  takesNotes: boolean
  /** each payment row stands in a shaded box of its own */
  boxedRows: boolean
  /** its dialog has a close icon beside the title (the counter's panel has its own) */
  closeIcon: boolean
  /** message keys: the dialog's title (null: no dialog), the rows' labels, the confirm button paid in full and in debt */
  texts: { title: string | null; paymentType: string; amount: string; confirm: string; confirmDebt: string }
}

const SALE_TEXTS = { paymentType: 'sales.fields.paymentType', amount: 'sales.paymentAmount', confirm: 'sales.complete', confirmDebt: 'sales.createWithDebt' }

export const VARIANTS: Record<PaymentSplitVariant, VariantRules> = {
  counter: {
    opening: 'wholeDue',
    openingNeedsType: true,
    addedRow: 'rest',
    follows: 'always',
    rows: 'typed',
    needsPayment: true,
    overpayMills: 10,
    debtor: 'named',
    debtBody: 'nested',
    showsRest: true,
    takesNotes: false,
    boxedRows: false,
    closeIcon: false,
    texts: { ...SALE_TEXTS, title: null },
  },
  completion: {
    opening: 'wholeDue',
    openingNeedsType: false,
    addedRow: 'rest',
    follows: 'always',
    rows: 'typed',
    needsPayment: true,
    overpayMills: 0,
    debtor: 'named',
    debtBody: 'flat',
    showsRest: true,
    takesNotes: false,
    boxedRows: false,
    closeIcon: true,
    texts: { ...SALE_TEXTS, title: 'sales.completePayment' },
  },
  room: {
    opening: 'emptyRow',
    openingNeedsType: false,
    addedRow: 'empty',
    follows: 'typedRow',
    rows: 'complete',
    needsPayment: false,
    overpayMills: null,
    debtor: 'searched',
    debtBody: 'nested',
    showsRest: false,
    takesNotes: true,
    boxedRows: true,
    closeIcon: false,
    texts: {
      title: 'roomOrders.checkout',
      paymentType: 'cashbox.fields.paymentType',
      amount: 'cashbox.fields.amount',
      confirm: 'roomOrders.completeCheckout',
      confirmDebt: 'roomOrders.completeCheckout',
    },
  },
}

export const SEARCH_MIN_LENGTH = 9

export function emptyDebtForm(): DebtFormState {
  return { clientPhone: '', clientId: null, clientName: '', clientPhone2: '', clientNotes: '', debtNotes: '' }
}

export const phoneDigits = (phone: string) => phone.replace(/\D/g, '')

const hasType = (row: PaymentRow) => row.payment_type_id !== null && row.payment_type_id !== undefined
const readRow = (row: PaymentRow): TypedAmount => readTypedAmount(row.amount)
/** A row's amount as counted: 0 while it is empty or cannot be used. */
export const rowAmount = (row: PaymentRow): number => typedAmountValue(readRow(row))
/** A row that pays: a payment type and an amount above 0. */
export const paysSomething = (row: PaymentRow) => hasType(row) && rowAmount(row) > 0

/** The amount's problem of each row, in row order: what its field says. */
export const rowProblems = (rows: PaymentRow[]) => rows.map((row) => {
  const reading = readRow(row)
  return reading.kind === 'problem' ? reading.problem : null
})

export type SplitFigures = {
  due: number
  /** the rows shown, counted and sent: none while nothing is due */
  rows: PaymentRow[]
  paid: number
  rest: number
  overpayment: number
  debtMode: boolean
  debtAmount: number
  /** paid against due: exact, over or short */
  balance: 'exact' | 'over' | 'short'
}

/** The figures the panel shows, worked out in thousandths. */
export function splitFigures(due: number, rows: PaymentRow[]): SplitFigures {
  const owed = Math.max(0, roundMoney(due))
  const counted = owed > 0 ? rows : []
  const paid = sumMoney(counted.map(rowAmount))
  const rest = subtractMoney(owed, paid)
  const order = compareMoney(paid, owed)
  const debtMode = owed > 0 && order < 0
  return {
    due: owed,
    rows: counted,
    paid,
    rest,
    overpayment: Math.max(0, -rest),
    debtMode,
    debtAmount: debtMode ? rest : 0,
    balance: order === 0 ? 'exact' : order > 0 ? 'over' : 'short',
  }
}

export type ValidityInput = {
  variant: PaymentSplitVariant
  due: number
  rows: PaymentRow[]
  form: DebtFormState
  lookup: DebtLookup
}

/** What the debtor still lacks, or null when the debt can be recorded. */
function debtorHold(rules: VariantRules, form: DebtFormState, lookup: DebtLookup): PaymentHold | null {
  if (rules.debtor === 'named') {
    if (form.clientPhone.trim() === '') return 'debtPhone'
    return lookup.found || form.clientName.trim() !== '' ? null : 'debtName'
  }
  if (lookup.found && form.clientId !== null) return null
  if (phoneDigits(form.clientPhone).length < SEARCH_MIN_LENGTH) return 'debtPhone'
  if (!lookup.notFound) return 'debtSearch'
  return form.clientName.trim() !== '' ? null : 'debtName'
}

/** Why the rows cannot be sent as they stand, or null when they can. */
function rowsHold(rules: VariantRules, rows: PaymentRow[]): PaymentHold | null {
  if (rowProblems(rows).some((problem) => problem !== null)) return 'amountProblem'
  if (rules.rows === 'complete') {
    const incomplete = rows.filter((row) => (hasType(row) || readRow(row).kind !== 'empty') && !paysSomething(row))
    if (incomplete.length === 0) return null
    return incomplete.some((row) => !hasType(row)) ? 'paymentType' : 'aboveZero'
  }
  // Money typed into a row without a type would count as paid but never be sent.
  return rows.some((row) => !hasType(row) && rowAmount(row) > 0) ? 'paymentType' : null
}

/** What a row lacks that holds the confirmation back: a payment type, or an amount above 0. */
export type RowGap = { type: boolean; amount: boolean }

/** For each row shown, in row order, what it lacks; the panel says it under the row's fields. */
export function rowGaps(variant: PaymentSplitVariant, due: number, rows: PaymentRow[]): RowGap[] {
  const rules = VARIANTS[variant]
  if (splitFigures(due, rows).due === 0) return rows.map(() => ({ type: false, amount: false }))
  // With nothing paid yet, every row is the one that could pay.
  const unpaid = rules.needsPayment && !rows.some(paysSomething)
  return rows.map((row) => {
    const reading = readRow(row)
    // The amount's own message says what is wrong with it.
    if (reading.kind === 'problem') return { type: false, amount: false }
    const amount = rowAmount(row)
    if (rules.rows === 'complete') {
      return { type: !hasType(row) && reading.kind !== 'empty', amount: hasType(row) && amount <= 0 }
    }
    return { type: !hasType(row) && (amount > 0 || unpaid), amount: hasType(row) && amount <= 0 && unpaid }
  })
}

/**
 * What holds a confirmation back, said beside its button: a row that lacks a type or an amount,
 * an amount that is no figure, no payment row at all, a debtor not named yet, or too much paid. The first
 * that holds is given; none means the payment can be confirmed.
 */
export type PaymentHold = 'amountProblem' | 'paymentType' | 'aboveZero' | 'noPayment' | 'debtPhone' | 'debtSearch' | 'debtName' | 'overpaid'

export function paymentHold({ variant, due, rows, form, lookup }: ValidityInput): PaymentHold | null {
  const rules = VARIANTS[variant]
  const figures = splitFigures(due, rows)
  // Nothing is due: no row counts, none is sent.
  if (figures.due === 0) return null
  const rowHold = rowsHold(rules, figures.rows)
  if (rowHold) return rowHold
  if (rules.needsPayment && !figures.rows.some(paysSomething)) {
    if (figures.rows.length === 0) return 'noPayment'
    return figures.rows.every(hasType) ? 'aboveZero' : 'paymentType'
  }
  if (figures.debtMode) return debtorHold(rules, form, lookup)
  return rules.overpayMills === null || toMills(figures.overpayment) <= rules.overpayMills ? null : 'overpaid'
}

export const isPaymentValid = (input: ValidityInput): boolean => paymentHold(input) === null

/** The rows a variant starts with when it opens. */
export function startingRows(variant: PaymentSplitVariant, due: number, firstTypeId: number | null): PaymentRow[] {
  const rules = VARIANTS[variant]
  if (rules.opening === 'emptyRow') return [{ payment_type_id: null, amount: null }]
  const owed = Math.max(0, roundMoney(due))
  if (owed <= 0 || (rules.openingNeedsType && firstTypeId === null)) return []
  return [{ payment_type_id: firstTypeId, amount: owed }]
}

export function addedRow(variant: PaymentSplitVariant, due: number, rows: PaymentRow[]): PaymentRow {
  if (VARIANTS[variant].addedRow === 'empty') return { payment_type_id: null, amount: null }
  return { payment_type_id: null, amount: Math.max(0, splitFigures(due, rows).rest) }
}

/** The amount a lone row takes when the due amount changes; undefined leaves it alone. */
export function followedAmount(variant: PaymentSplitVariant, row: PaymentRow, due: number): number | null | undefined {
  const owed = Math.max(0, roundMoney(due))
  if (VARIANTS[variant].follows === 'always') return owed
  if (!hasType(row)) return undefined
  return owed > 0 ? owed : null
}

/** The payment types a row may choose: those no other row has taken, plus its own. */
export function choosableTypes<T extends { id: number }>(types: T[], rows: PaymentRow[], index: number): T[] {
  const taken = new Set(rows.filter((_, i) => i !== index).map((row) => row.payment_type_id))
  return types.filter((type) => !taken.has(type.id) || type.id === rows[index]?.payment_type_id)
}
