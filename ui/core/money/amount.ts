// Money as every page reads, counts and sends it. Amounts are shown with at most three decimals,
// so they are counted in whole thousandths: sums of those are exact, with no binary drift.
import type { Money } from '../types/money'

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

// A decimal number, blanks around it allowed: "45000", "45000.50", "-5", ".5", "1e3".
const DECIMAL = /^\s*[+-]?(?:(\d+)(?:\.(\d*))?|\.(\d+))(?:[eE]([+-]?\d+))?\s*$/

/** A text that is wholly a decimal number, as that number; null for anything else ("12abc", "1 000"). */
export function parseDecimal(text: string): number | null {
  if (!DECIMAL.test(text)) return null
  const value = Number(text)
  return Number.isFinite(value) ? value : null
}

/** Decimals a number written this way needs, trailing zeros not counted ("1.50" → 1, "5e-4" → 4). */
function decimalsOf(text: string): number {
  const match = DECIMAL.exec(text)
  if (!match) return 0
  const fraction = (match[2] ?? match[3] ?? '').replace(/0+$/, '')
  return Math.max(0, fraction.length - Number(match[4] ?? 0))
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

/**
 * Whether a text of a decimal number that is not negative lies above `MAX_AMOUNT`, decided on its
 * digits: as a double, "999999999999.00001" is the bound itself.
 */
function aboveBound(text: string): boolean {
  const match = DECIMAL.exec(text)
  if (!match) return false
  const whole = match[1] ?? ''
  let digits = whole + (match[2] ?? match[3] ?? '')
  // Digits before the point, counted from the first one that is not 0.
  let point = whole.length + Number(match[4] ?? 0)
  const zeros = /^0*/.exec(digits)![0].length
  digits = digits.slice(zeros)
  point -= zeros
  if (digits === '') return false
  const bound = String(MAX_AMOUNT)
  if (point !== bound.length) return point > bound.length
  const head = digits.slice(0, point).padEnd(point, '0')
  return head !== bound ? head > bound : /[1-9]/.test(digits.slice(point))
}

export type AmountProblem = 'notANumber' | 'negative' | 'tooLarge' | 'tooFine'

/** What a typed amount means: nothing yet, a usable amount, or why it cannot be used. */
export type TypedAmount = { kind: 'empty' } | { kind: 'amount'; value: number } | { kind: 'problem'; problem: AmountProblem }

/**
 * Reads what a money field holds. The field passes NaN while its text is not a number at all
 * ("-", "1e"), which a number input otherwise reports as empty.
 */
export function readTypedAmount(value: unknown): TypedAmount {
  if (value === null || value === undefined) return { kind: 'empty' }
  let text: string
  if (typeof value === 'number') {
    if (Number.isNaN(value)) return { kind: 'problem', problem: 'notANumber' }
    if (!Number.isFinite(value)) return { kind: 'problem', problem: value < 0 ? 'negative' : 'tooLarge' }
    text = String(value)
  } else if (typeof value === 'string') {
    if (value.trim() === '') return { kind: 'empty' }
    text = value
  } else {
    return { kind: 'problem', problem: 'notANumber' }
  }
  const amount = parseDecimal(text)
  if (amount === null) return { kind: 'problem', problem: DECIMAL.test(text) ? 'tooLarge' : 'notANumber' }
  if (amount < 0) return { kind: 'problem', problem: 'negative' }
  if (aboveBound(text)) return { kind: 'problem', problem: 'tooLarge' }
  if (decimalsOf(text) > MONEY_DECIMALS) return { kind: 'problem', problem: 'tooFine' }
  // 0 typed as -0 is 0.
  return { kind: 'amount', value: amount + 0 }
}

/** The amount a typed field counts with: what it holds when usable, else 0. */
export function typedAmountValue(reading: TypedAmount): number {
  return reading.kind === 'amount' ? reading.value : 0
}

export const typedProblem = (reading: TypedAmount): AmountProblem | null => (reading.kind === 'problem' ? reading.problem : null)
