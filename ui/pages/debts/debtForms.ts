// The repayment and client forms of the debt pages: what they start with, when they may be sent, what they send.
import type { Client, ClientUpdateBody, Debt, DebtPayBody, DebtPayment } from '@/core/types/debts'
import type { PersonRef } from '@/core/types/common'
import { NOT_KNOWN, type Holding } from '@/core/changes/outcome'
import { judgeAgainstMark, makerOf, markOf, type Mark } from '@/core/records/marks'
import { listOf } from '@/core/records/answers'
import type { EnteredAmount } from '@/core/types/money'
import { amountProblem, compareMoney, readAmount, readTypedAmount, typedAmountValue, type FieldProblem } from '@/core/money'
import { formatMoney } from '@/core/format'
import { t } from '@/core/i18n'
import { optionalEdits } from '@/core/records/requestBodies'

export interface RepaymentForm {
  amount: EnteredAmount
  payment_type_id: number | null
  notes: string
}

export const repaymentFormFor = (debt: Pick<Debt, 'remaining'>): RepaymentForm => ({
  amount: readAmount(debt.remaining),
  payment_type_id: null,
  notes: '',
})

/** What the amount field says: a typed amount that is no figure, or more than the debt still owes. */
export function repaymentAmountMessage(form: RepaymentForm, debt: Pick<Debt, 'remaining'>): FieldProblem | null {
  const reading = readTypedAmount(form.amount)
  if (reading.kind === 'problem') return amountProblem(reading.problem)
  if (reading.kind === 'amount' && compareMoney(reading.value, readAmount(debt.remaining)) > 0) {
    return { key: 'validation.atMost', params: { max: formatMoney(debt.remaining) } }
  }
  return null
}

/** Why pay is disabled, beside it; null once the repayment can be sent (exactly when `canPay`). */
export function repaymentHold(form: RepaymentForm, debt: Pick<Debt, 'remaining'>): FieldProblem | null {
  const reading = readTypedAmount(form.amount)
  if (reading.kind === 'empty') return { key: 'validation.fillIn', params: { fields: t('debts.payAmount') } }
  const message = repaymentAmountMessage(form, debt)
  if (message) return message
  if (reading.kind === 'amount' && reading.value <= 0) return { key: 'validation.paymentAboveZero' }
  if (form.payment_type_id === null) return { key: 'validation.choosePaymentType' }
  return null
}

/** Never more than is owed. */
export function canPay(form: RepaymentForm, debt: Pick<Debt, 'remaining'>): boolean {
  const reading = readTypedAmount(form.amount)
  if (reading.kind !== 'amount' || form.payment_type_id === null) return false
  return reading.value > 0 && compareMoney(reading.value, readAmount(debt.remaining)) <= 0
}

export const repaymentBody = (form: RepaymentForm): DebtPayBody => ({
  amount: typedAmountValue(readTypedAmount(form.amount)),
  payment_type_id: form.payment_type_id as number,
  notes: form.notes,
})

/** What a repayment's read-back compares with: the debt as it stood when the repayment was sent. */
export interface RepaymentBaseline {
  paid_amount: Debt['paid_amount']
  /** The ids of the repayments it showed; null for a debt shown without them (a list row may be). */
  payment_ids: string[] | null
}

export const repaymentBaseline = (debt: Pick<Debt, 'paid_amount' | 'payments'>): RepaymentBaseline => ({
  paid_amount: debt.paid_amount,
  payment_ids: listOf(debt.payments)?.map((payment) => String(payment.id)) ?? null,
})

/** The repayments the debt held just before the send, as its read-back judges against them. */
export const repaymentMark = (debt: Pick<Debt, 'payments'>): Mark | null => {
  const payments = listOf(debt.payments)
  return payments ? markOf(payments.map((payment) => payment.id)) : null
}

const paymentTypeOf = (payment: DebtPayment) => payment.payment_type?.id ?? (payment as { payment_type_id?: number }).payment_type_id

/** A payment of the debt alike to the repayment sent: that amount, type and notes. */
export const isAlikePayment = (payment: DebtPayment, sent: DebtPayBody): boolean =>
  compareMoney(readAmount(payment.amount), sent.amount) === 0 &&
  String(paymentTypeOf(payment)) === String(sent.payment_type_id) &&
  (payment.notes ?? '').trim() === (sent.notes ?? '').trim()

/**
 * Whether the debt read back after a lost answer holds the repayment that was sent, judged against
 * the payments it had just before the send (`mark`); without one, against those the screen showed
 * (`before`), and what is alike then goes to the person. A debt read without its payments cannot tell.
 */
export function repaymentHolding(
  now: Pick<Debt, 'payments'>,
  sent: DebtPayBody,
  before: RepaymentBaseline,
  mark: Mark | undefined,
  me: Partial<PersonRef> | null,
): Holding<DebtPayment> {
  const payments = listOf(now.payments)
  if (!payments) return NOT_KNOWN
  const shown = new Set(before.payment_ids ?? [])
  const alike = payments.filter((payment) => isAlikePayment(payment, sent) && (mark !== undefined || !shown.has(String(payment.id))))
  return judgeAgainstMark(alike, mark, { id: (payment) => payment.id, maker: (payment) => makerOf(payment.user, me) })
}

export interface ClientForm {
  name: string
  phone: string
  phone2: string
  notes: string
}

export const clientFormFor = (client: Partial<Client> | null | undefined): ClientForm => ({
  name: client?.name ?? '',
  phone: client?.phone ?? '',
  phone2: client?.phone2 ?? '',
  notes: client?.notes ?? '',
})

/** The required fields left blank, named beside the disabled save. */
export const missingClientFields = (form: ClientForm): { name: boolean; phone: boolean } => ({
  name: form.name.trim() === '',
  phone: form.phone.trim() === '',
})

export const canSaveClient = (form: ClientForm): boolean => form.name.trim() !== '' && form.phone.trim() !== ''

/** Texts as typed; an emptied second phone or notes goes as "" so that the service clears it. */
export const clientBody = (form: ClientForm, stored: Partial<Client> | null | undefined): ClientUpdateBody => ({
  name: form.name,
  phone: form.phone,
  ...optionalEdits(form, stored, ['phone2', 'notes']),
})
