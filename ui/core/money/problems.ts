// The field message of each reason a typed amount or quantity cannot be used: a catalogue key
// and its parameters, so the model stays free of the catalogue.
import { formatMoney } from '../format'
import { MAX_AMOUNT, type AmountProblem } from './amount'
import { MAX_QUANTITY, type QuantityProblem } from './quantity'
import type { DiscountReading } from './discount'

export type FieldProblem = { key: string; params?: Record<string, string> }

const AMOUNT_PROBLEMS: Record<AmountProblem, FieldProblem> = {
  notANumber: { key: 'validation.notANumber' },
  negative: { key: 'validation.notNegative' },
  tooLarge: { key: 'validation.atMost', params: { max: formatMoney(MAX_AMOUNT) } },
  tooFine: { key: 'validation.tooManyDecimals' },
}

const QUANTITY_PROBLEMS: Record<QuantityProblem, FieldProblem> = {
  notANumber: { key: 'validation.notANumber' },
  notWhole: { key: 'validation.wholeNumber' },
  belowOne: { key: 'validation.atLeastOne' },
  tooLarge: { key: 'validation.atMost', params: { max: formatMoney(MAX_QUANTITY) } },
}

export const amountProblem = (problem: AmountProblem | null): FieldProblem | null => (problem ? AMOUNT_PROBLEMS[problem] : null)
export const quantityProblem = (problem: QuantityProblem | null): FieldProblem | null => (problem ? QUANTITY_PROBLEMS[problem] : null)

/**
 * A discount field's message: why what it holds cannot be used, or, while it holds more than the
 * subtotal it comes off, that the subtotal is what counts.
 */
export function discountMessage(reading: DiscountReading): FieldProblem | null {
  if (reading.problem) return AMOUNT_PROBLEMS[reading.problem]
  return reading.clampTo === null ? null : { key: 'validation.atMost', params: { max: formatMoney(reading.clampTo) } }
}
