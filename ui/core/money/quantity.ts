// Quantities of cart and room lines: a whole number of grams for a weighed product, else of
// pieces, at least 1 and at most a bound no till reaches by hand.
import { figureValue, readFigure } from './figure'

/** A tonne, or a million pieces. */
export const MAX_QUANTITY = 1_000_000

export type QuantityProblem = 'notANumber' | 'notWhole' | 'belowOne' | 'tooLarge'

export type TypedQuantity = { kind: 'empty' } | { kind: 'quantity'; value: number } | { kind: 'problem'; problem: QuantityProblem }

/**
 * Reads what a quantity field holds: its text as typed ("1 000"), or a quantity the page put
 * there. NaN stands for a text that is no number.
 */
export function readTypedQuantity(value: unknown): TypedQuantity {
  if (value === null || value === undefined) return { kind: 'empty' }
  if (typeof value === 'string' && value.trim() === '') return { kind: 'empty' }
  const figure = typeof value === 'string' ? readFigure(value) : null
  const quantity = typeof value === 'number' ? value : figure ? figureValue(figure) : null
  if (quantity === null || Number.isNaN(quantity)) return { kind: 'problem', problem: 'notANumber' }
  return checkQuantity(quantity)
}

/** Whether a quantity may be stored, and why not. */
export function checkQuantity(quantity: number): TypedQuantity {
  if (quantity > MAX_QUANTITY) return { kind: 'problem', problem: 'tooLarge' }
  if (!Number.isInteger(quantity)) return { kind: 'problem', problem: 'notWhole' }
  if (quantity < 1) return { kind: 'problem', problem: 'belowOne' }
  return { kind: 'quantity', value: quantity }
}

export const isStorableQuantity = (quantity: number): boolean => checkQuantity(quantity).kind === 'quantity'

/** The quantity one step up or down leads to, or null where that step is not allowed. */
export function steppedQuantity(quantity: number, step: 1 | -1): number | null {
  const next = quantity + step
  return isStorableQuantity(next) ? next : null
}
