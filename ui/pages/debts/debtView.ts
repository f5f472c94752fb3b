// What the debt view works out from a debt.
import type { Debt, DebtSale } from '@/core/types/debts'
import { readAmount, type Money } from '@/core/money'

/** Paid part in whole percent; 0 for a debt of 0. */
export function paidShare(debt: Pick<Debt, 'amount' | 'paid_amount'>): number {
  const amount = readAmount(debt.amount)
  if (amount <= 0) return 0
  return Math.round((readAmount(debt.paid_amount) / amount) * 100)
}

export const saleLabel = (sale: Pick<DebtSale, 'id' | 'receipt_number'>): string => sale.receipt_number || `#${sale.id}`

/** "+" before a repayment, none before 0. */
export const plusSign = (amount: Money | null | undefined): string => (readAmount(amount) !== 0 ? '+' : '')

/** The held debt counts only when it is the one the address names: a repayment must never reach another debt. */
export function debtForRoute(held: Debt | null, routeId: number): Debt | null {
  return held && Number(held.id) === routeId ? held : null
}
