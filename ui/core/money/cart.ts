// What a cart costs: its lines, extras, subtotal, discount and total, as shown and as sent.
import type { CartExtra, CartLine } from '../types/cart'
import { readAmount, sumMoney, subtractMoney, type Money } from './amount'
import { readDiscount, type DiscountReading } from './discount'

/**
 * Cost of one line: a weighed product is priced per kilogram and counted in grams, anything else
 * is price × pieces; to the three decimals it is shown with.
 */
export function lineCost(price: Money | null | undefined, quantity: number, isWeighed: boolean): number {
  const unitPrice = readAmount(price)
  return readAmount(isWeighed ? (unitPrice * quantity) / 1000 : unitPrice * quantity)
}

export const cartLineTotal = (line: CartLine): number => lineCost(line.product.price, line.quantity, line.product.is_weighed)

export type CartTotals = {
  items: number
  extras: number
  subtotal: number
  discount: DiscountReading
  total: number
}

/** The counter's and the sale edit's totals; a discount above the subtotal is lowered to it. */
export function cartTotals(lines: CartLine[], extras: CartExtra[], typedDiscount: unknown): CartTotals {
  const items = sumMoney(lines.map(cartLineTotal))
  const extrasSum = sumMoney(extras.map((entry) => entry.price))
  const subtotal = sumMoney([items, extrasSum])
  const discount = readDiscount(typedDiscount, subtotal, true)
  return { items, extras: extrasSum, subtotal, discount, total: Math.max(0, subtractMoney(subtotal, discount.used)) }
}

/** What a sale or room still owes after a discount: never below 0. */
export function dueAfterDiscount(parts: number[], discount: number): number {
  return Math.max(0, subtractMoney(sumMoney(parts), discount))
}
