// What a confirmation of the payment split hands its host: the payments and the debtor, in the
// form the variant sends, from exactly the figures the panel shows.
import type { CompletePendingBody, DebtInput } from '../types/sales'
import type { PaymentEntry } from '../types/payments'
import { paysSomething, rowAmount, splitFigures, VARIANTS, type DebtFormState, type PanelState, type PaymentRow, type PaymentSplitVariant } from './paymentSplit'

/** What the completion of a pending sale sends flat in its body. */
export type CompletionDebtFields = Omit<CompletePendingBody, 'payments' | 'discount'>

export function paymentsToSend(rows: PaymentRow[]): PaymentEntry[] {
  return rows.filter(paysSomething).map((row) => ({ payment_type_id: row.payment_type_id as number, amount: rowAmount(row) }))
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

export type PaymentSplitResult = {
  payments: PaymentEntry[]
  debtMode: boolean
  debtAmount: number
  /** counter sale and room checkout */
  debt?: DebtInput
  /** completion of a pending sale: spread into its body */
  debtFields?: CompletionDebtFields
  /** the free notes of a variant that takes them (the room checkout), typed outside debt mode */
  notes?: string
}

/** What a confirmation hands the host: exactly the figures shown. */
export function splitResult(variant: PaymentSplitVariant, due: number, rows: PaymentRow[], form: DebtFormState, notes = ''): PaymentSplitResult {
  const figures = splitFigures(due, rows)
  const result: PaymentSplitResult = { payments: paymentsToSend(figures.rows), debtMode: figures.debtMode, debtAmount: figures.debtAmount }
  if (figures.debtMode) {
    if (VARIANTS[variant].debtBody === 'flat') result.debtFields = completionDebtFields(form)
    else result.debt = debtInput(form)
  }
  // The notes field hides in debt mode, but what was typed is still the waiter's note on the bill.
  if (VARIANTS[variant].takesNotes && notes.trim() !== '') result.notes = notes
  return result
}

/** A confirmation: what to send, and the panel as it stood, for a host that keeps it. */
export type PaymentSplitConfirmation = PaymentSplitResult & { panel: PanelState }
