// Rules of the payment split shared by the counter sale, the completion dialog and the room checkout.
// Kept free of Vue so the money rules can be checked case by case.
import type { CompletePendingBody, DebtInput, PaymentEntry } from '@/core/types/sales'
import { typedNumber } from '@/core/records/amounts'

export type { DebtInput, PaymentEntry }

export type PaymentSplitVariant = 'counter' | 'completion' | 'room'

/** One payment row while it is edited: either field may still be empty. */
export type PaymentRow = { payment_type_id: number | null; amount: number | string | null }

export type DebtFormState = {
  clientPhone: string
  clientId: number | null
  clientName: string
  clientPhone2: string
  clientNotes: string
  debtNotes: string
}

/** What the completion of a pending sale sends flat in its body. */
export type CompletionDebtFields = Omit<CompletePendingBody, 'payments' | 'discount'>

/** Outcome of the last phone search. */
export type DebtLookup = { found: boolean; notFound: boolean }

export const SEARCH_MIN_LENGTH = 9
export const OVERPAY_TOLERANCE = 0.01

export function emptyDebtForm(): DebtFormState {
  return { clientPhone: '', clientId: null, clientName: '', clientPhone2: '', clientNotes: '', debtNotes: '' }
}

// Sums of decimal amounts carry binary noise (0.1 + 0.2); amounts never need more than six decimals.
export function roundMoney(n: number): number {
  return Math.round(n * 1e6) / 1e6
}

/** A row's amount as a number: an empty or unreadable field counts 0; text is parsed, never concatenated. */
export function rowAmount(row: PaymentRow): number {
  return typedNumber(row.amount) ?? 0
}

const hasType = (row: PaymentRow) => row.payment_type_id !== null && row.payment_type_id !== undefined
const hasAmountText = (row: PaymentRow) => row.amount !== null && row.amount !== undefined && row.amount !== ''

export function paidSum(rows: PaymentRow[]): number {
  return roundMoney(rows.reduce((sum, row) => sum + rowAmount(row), 0))
}

/** Money typed into a row without a payment type would count as paid but never be sent. */
export function hasUntypedAmount(rows: PaymentRow[]): boolean {
  return rows.some((row) => !hasType(row) && rowAmount(row) > 0)
}

/** Money taken back in a row would lower the paid sum shown, yet such a row is never sent. */
export function hasNegativeAmount(rows: PaymentRow[]): boolean {
  return rows.some((row) => rowAmount(row) < 0)
}

/**
 * The rows the panel shows and counts. The room checkout hides its rows while nothing is due;
 * what is hidden is neither counted nor sent.
 */
export function shownRows(variant: PaymentSplitVariant, due: number, rows: PaymentRow[]): PaymentRow[] {
  return variant === 'room' && roundMoney(due) <= 0 ? [] : rows
}

export function isDebtMode(due: number, paid: number): boolean {
  const owed = roundMoney(due)
  return owed > 0 && paid < owed
}

export function debtAmount(due: number, paid: number): number {
  return isDebtMode(due, paid) ? Math.max(0, roundMoney(due - paid)) : 0
}

export const phoneDigits = (phone: string) => phone.replace(/\D/g, '')

export type ValidityInput = {
  variant: PaymentSplitVariant
  due: number
  rows: PaymentRow[]
  form: DebtFormState
  lookup: DebtLookup
}

export function isPaymentValid({ variant, due, rows, form, lookup }: ValidityInput): boolean {
  const owed = roundMoney(due)
  const paid = paidSum(rows)
  const debt = isDebtMode(owed, paid)

  if (variant === 'room') {
    // The rows are hidden while nothing is due, so nothing in them can block.
    if (owed <= 0) return true
    const rowsComplete = rows.every((row) =>
      hasType(row) || hasAmountText(row) ? hasType(row) && rowAmount(row) > 0 : true,
    )
    if (!rowsComplete) return false
    if (!debt) return true
    if (lookup.found && form.clientId !== null) return true
    return lookup.notFound && form.clientName.trim() !== '' && phoneDigits(form.clientPhone).length >= SEARCH_MIN_LENGTH
  }

  if (hasUntypedAmount(rows) || hasNegativeAmount(rows)) return false
  if (owed <= 0) return true
  if (!rows.some((row) => hasType(row) && rowAmount(row) > 0)) return false
  if (variant === 'completion' && paid > owed) return false
  if (debt) {
    if (form.clientPhone.trim() === '') return false
    return lookup.found || form.clientName.trim() !== ''
  }
  return Math.abs(paid - owed) <= OVERPAY_TOLERANCE + 1e-9
}

export function paymentsToSend(rows: PaymentRow[]): PaymentEntry[] {
  return rows
    .filter((row) => hasType(row) && rowAmount(row) > 0)
    .map((row) => ({ payment_type_id: row.payment_type_id as number, amount: rowAmount(row) }))
}

const filled = (text: string) => text.trim() !== ''

export function debtInput(form: DebtFormState): DebtInput {
  const notes = filled(form.debtNotes) ? { notes: form.debtNotes } : {}
  if (form.clientId !== null) return { client_id: form.clientId, ...notes }
  return {
    client_name: form.clientName.trim(),
    client_phone: form.clientPhone.trim(),
    ...(filled(form.clientPhone2) ? { client_phone2: form.clientPhone2.trim() } : {}),
    ...(filled(form.clientNotes) ? { client_notes: form.clientNotes.trim() } : {}),
    ...notes,
  }
}

export function completionDebtFields(form: DebtFormState): CompletionDebtFields {
  const fields: CompletionDebtFields =
    form.clientId !== null
      ? { client_id: form.clientId }
      : {
          client_name: form.clientName,
          client_phone: form.clientPhone,
          ...(form.clientPhone2 !== '' ? { client_phone2: form.clientPhone2 } : {}),
          ...(form.clientNotes !== '' ? { client_notes: form.clientNotes } : {}),
        }
  if (form.debtNotes !== '') fields.debt_notes = form.debtNotes
  return fields
}

/** The rows a variant starts with when it opens. */
export function startingRows(variant: PaymentSplitVariant, due: number, firstTypeId: number | null): PaymentRow[] {
  if (variant === 'room') return [{ payment_type_id: null, amount: null }]
  if (variant === 'counter') {
    return due > 0 && firstTypeId !== null ? [{ payment_type_id: firstTypeId, amount: due }] : []
  }
  return due > 0 ? [{ payment_type_id: firstTypeId, amount: due }] : []
}

export function addedRow(variant: PaymentSplitVariant, rest: number): PaymentRow {
  if (variant === 'room') return { payment_type_id: null, amount: null }
  return { payment_type_id: null, amount: Math.max(0, roundMoney(rest)) }
}

/** The amount a lone row takes when the due amount changes; undefined leaves it alone. */
export function followedAmount(variant: PaymentSplitVariant, row: PaymentRow, due: number): number | null | undefined {
  if (variant === 'counter') return due > 0 ? due : undefined
  if (variant === 'completion') return due
  if (!hasType(row)) return undefined
  return due > 0 ? due : null
}

/** The payment types a row may choose: those no other row has taken, plus its own. */
export function choosableTypes<T extends { id: number }>(types: T[], rows: PaymentRow[], index: number): T[] {
  const taken = new Set(rows.filter((_, i) => i !== index).map((row) => row.payment_type_id))
  return types.filter((type) => !taken.has(type.id) || type.id === rows[index]?.payment_type_id)
}
