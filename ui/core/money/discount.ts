import { compareMoney, readTypedAmount, roundMoney, typedProblem, type AmountProblem } from './amount'

export type DiscountReading = {
  /** what the totals subtract and the body sends */
  used: number
  /** why the typed discount cannot be used; it then counts 0 and blocks confirmation */
  problem: AmountProblem | null
  /** the subtotal, when the typed discount is above it: what the field is set to once it is left */
  clampTo: number | null
}

/**
 * A typed discount against the subtotal it comes off. With `clamp` (the counter, the sale edit,
 * the completion) one above the subtotal counts as the subtotal; without (the room checkout) it
 * is used as typed and the due stops at 0.
 */
export function readDiscount(typed: unknown, subtotal: number, clamp: boolean): DiscountReading {
  const reading = readTypedAmount(typed)
  if (reading.kind !== 'amount') return { used: 0, problem: typedProblem(reading), clampTo: null }
  const ceiling = Math.max(0, roundMoney(subtotal))
  if (clamp && compareMoney(reading.value, ceiling) > 0) return { used: ceiling, problem: null, clampTo: ceiling }
  return { used: reading.value, problem: null, clampTo: null }
}
