import { parseDecimal, readAmount } from '../types/money'
import type { Sale } from '../types/sales'
import type { CashBalance } from '../types/debts'

/** What a number field holds: its number, or null while it is empty or not wholly a number. */
export function typedNumber(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null
  if (typeof value === 'string') return parseDecimal(value)
  return null
}

/** A typed discount: empty, unreadable or below 0 counts 0, so the summary and the body agree. */
export function discountAmount(value: unknown): number {
  return Math.max(0, typedNumber(value) ?? 0)
}

/** Amount due when the interface works it out itself: never below 0. */
export function saleDue(sale: Pick<Sale, 'subtotal' | 'service_fee' | 'discount'>): number {
  return Math.max(0, readAmount(sale.subtotal) + readAmount(sale.service_fee) - readAmount(sale.discount))
}

/** Balance of one payment type; 0 when the balance names no such type. */
export function balanceOfPaymentType(balance: CashBalance | null | undefined, paymentTypeId: number): number {
  const entry = balance?.by_payment_type?.find((row) => row.payment_type_id === paymentTypeId)
  return readAmount(entry?.balance)
}
