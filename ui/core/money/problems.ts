// The field message of each reason a typed amount or quantity cannot be used: a catalogue key
// and its parameters, so the model stays free of the catalogue.
import { formatMoney } from '../format'
import { MAX_AMOUNT, type AmountProblem } from './amount'
import { MAX_QUANTITY, type QuantityProblem } from './quantity'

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
