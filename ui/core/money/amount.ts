// Money as every page reads, counts and sends it. Amounts are shown with at most three decimals,
// so they are counted in whole thousandths: sums of those are exact, with no binary drift.
import type { Money } from '../types/money'
import { aboveWhole, decimalsOf, figureOfNumber, figureValue, isZero, readFigure, type Figure } from './figure'

export type { Money }

export const MONEY_DECIMALS = 3
const SCALE = 10 ** MONEY_DECIMALS

/** The largest amount a field takes: its thousandths, and sums of a few, stay exact integers. */
export const MAX_AMOUNT = 999_999_999_999

/** An amount in whole thousandths. */
export const toMills = (amount: number): number => Math.round(amount * SCALE)
export const fromMills = (mills: number): number => mills / SCALE

/** The amount as it is shown: rounded to three decimals. */
export const roundMoney = (amount: number): number => fromMills(toMills(amount))

export function sumMoney(amounts: Iterable<number>): number {
  let mills = 0
  for (const amount of amounts) mills += toMills(amount)
  return fromMills(mills)
}

export const subtractMoney = (from: number, amount: number): number => fromMills(toMills(from) - toMills(amount))

/** Compares two amounts as they are shown: negative, 0 or positive. */
export const compareMoney = (a: number, b: number): number => Math.sign(toMills(a) - toMills(b))

// A served decimal number, blanks around it allowed: "45000", "45000.50", "-5", ".5", "1e3".
const SERVED = /^\s*[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?\s*$/

/** A text the service sent that is wholly a decimal number, as that number; null for anything else ("12abc", "1 000"). */
export function parseDecimal(text: string): number | null {
  if (!SERVED.test(text)) return null
  const value = Number(text)
  return Number.isFinite(value) ? value : null
}

/**
 * A served amount (a number or a decimal text) as the page shows and counts it: missing or
 * unreadable is 0, and it has the three decimals it is shown with. Every figure a page both shows
 * and counts is read here once.
 */
export function readAmount(value: unknown): number {
  const number = typeof value === 'number' ? value : typeof value === 'string' ? parseDecimal(value) : null
  if (number === null || !Number.isFinite(number)) return 0
  // Beyond some 1e305 the thousandths are no finite number: as unreadable as any other text.
  const amount = roundMoney(number)
  return Number.isFinite(amount) ? amount : 0
}

export type AmountProblem = 'notANumber' | 'negative' | 'tooLarge' | 'tooFine'

/** What a typed amount means: nothing yet, a usable amount, or why it cannot be used. */
export type TypedAmount = { kind: 'empty' } | { kind: 'amount'; value: number } | { kind: 'problem'; problem: AmountProblem }

/**
 * Reads what a money field holds: its text as typed or pasted ("1 000,5"), or an amount the page
 * put there. NaN stands for a text that is no number.
 */
export function readTypedAmount(value: unknown): TypedAmount {
  if (value === null || value === undefined) return { kind: 'empty' }
  let figure: Figure | null
  if (typeof value === 'number') {
    if (Number.isNaN(value)) return { kind: 'problem', problem: 'notANumber' }
    if (!Number.isFinite(value)) return { kind: 'problem', problem: value < 0 ? 'negative' : 'tooLarge' }
    figure = figureOfNumber(value)
  } else if (typeof value === 'string') {
    if (value.trim() === '') return { kind: 'empty' }
    figure = readFigure(value)
  } else {
    figure = null
  }
  if (figure === null) return { kind: 'problem', problem: 'notANumber' }
  // 0 typed as -0 is 0.
  if (isZero(figure)) return { kind: 'amount', value: 0 }
  if (figure.negative) return { kind: 'problem', problem: 'negative' }
  if (aboveWhole(figure, MAX_AMOUNT)) return { kind: 'problem', problem: 'tooLarge' }
  if (decimalsOf(figure) > MONEY_DECIMALS) return { kind: 'problem', problem: 'tooFine' }
  return { kind: 'amount', value: figureValue(figure) }
}

/** The amount a typed field counts with: what it holds when usable, else 0. */
export function typedAmountValue(reading: TypedAmount): number {
  return reading.kind === 'amount' ? reading.value : 0
}

export const typedProblem = (reading: TypedAmount): AmountProblem | null => (reading.kind === 'problem' ? reading.problem : null)
