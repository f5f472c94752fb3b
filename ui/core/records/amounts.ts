import { readAmount } from '../types/money'
import type { Sale } from '../types/sales'
import type { CashBalance } from '../types/debts'

/** Amount due when the interface works it out itself: never below 0. */
export function saleDue(sale: Pick<Sale, 'subtotal' | 'service_fee' | 'discount'>): number {
  return Math.max(0, readAmount(sale.subtotal) + readAmount(sale.service_fee) - readAmount(sale.discount))
}

/** Balance of one payment type; 0 when the balance names no such type. */
export function balanceOfPaymentType(balance: CashBalance | null | undefined, paymentTypeId: number): number {
  const entry = balance?.by_payment_type?.find((row) => row.payment_type_id === paymentTypeId)
  return readAmount(entry?.balance)
}
