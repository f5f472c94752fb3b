// The repayment and client forms of the debt pages: what they start with, when they may be sent, what they send.
import type { Client, ClientUpdateBody, Debt, DebtPayBody } from '@/core/types/debts'
import { readAmount, type EnteredAmount } from '@/core/types/money'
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

const isEmpty = (value: EnteredAmount): boolean => value === null || (typeof value === 'string' && value.trim() === '')

/** Never more than is owed. */
export function canPay(form: RepaymentForm, debt: Pick<Debt, 'remaining'>): boolean {
  if (isEmpty(form.amount) || form.payment_type_id === null) return false
  const amount = readAmount(form.amount)
  return amount > 0 && amount <= readAmount(debt.remaining)
}

export const repaymentBody = (form: RepaymentForm): DebtPayBody => ({
  amount: readAmount(form.amount),
  payment_type_id: form.payment_type_id as number,
  notes: form.notes,
})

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

export const canSaveClient = (form: ClientForm): boolean => form.name.trim() !== '' && form.phone.trim() !== ''

/** Texts as typed; an emptied second phone or notes goes as "" so that the service clears it. */
export const clientBody = (form: ClientForm, stored: Partial<Client> | null | undefined): ClientUpdateBody => ({
  name: form.name,
  phone: form.phone,
  ...optionalEdits(form, stored, ['phone2', 'notes']),
})
