// Amounts worked out from the service's records: what a sale or a room still owes, and a balance.
import type { Sale } from '../types/sales'
import type { Room } from '../types/rooms'
import type { CashBalance } from '../types/debts'
import { readAmount } from './amount'
import { dueAfterDiscount } from './cart'

/** What a pending sale owes with a discount (its own when none is given): never below 0. */
export function saleDue(sale: Pick<Sale, 'subtotal' | 'service_fee' | 'discount'>, discount: number = readAmount(sale.discount)): number {
  return dueAfterDiscount([readAmount(sale.subtotal), readAmount(sale.service_fee)], discount)
}

/** The fee a room's checkout adds: the percentage of the product lines only, in whole thousands, rounded down. */
export function checkoutFee(room: Pick<Room, 'orders_total' | 'service_fee_percent'> | null | undefined): number {
  const orders = readAmount(room?.orders_total)
  const percent = readAmount(room?.service_fee_percent)
  // The small margin keeps an exact thousand from falling to the one below through binary noise.
  return Math.floor((orders * percent) / 100 / 1000 + 1e-9) * 1000
}

/** The amount a room's checkout takes: never below 0, however large the discount. */
export function checkoutDue(room: Pick<Room, 'subtotal' | 'orders_total' | 'service_fee_percent'> | null | undefined, discount: number): number {
  return dueAfterDiscount([readAmount(room?.subtotal), checkoutFee(room)], discount)
}

/** Balance of one payment type; 0 when the balance names no such type. */
export function balanceOfPaymentType(balance: CashBalance | null | undefined, paymentTypeId: number): number {
  const entry = balance?.by_payment_type?.find((row) => row.payment_type_id === paymentTypeId)
  return readAmount(entry?.balance)
}
