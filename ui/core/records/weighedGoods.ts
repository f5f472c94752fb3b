import { readAmount, type Money } from '../types/money'

/**
 * Cost of one line: a weighed product is priced per kilogram and counted in grams,
 * anything else is price × pieces. Used for estimates; stored lines carry the service's total.
 */
export function lineCost(price: Money | null | undefined, quantity: number, isWeighed: boolean): number {
  const unitPrice = readAmount(price)
  return isWeighed ? (unitPrice * quantity) / 1000 : unitPrice * quantity
}
