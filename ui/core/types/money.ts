// The service sends amounts and quantities either as JSON numbers or as decimal texts.
export type Money = number | string

/** What a number field holds: '' (or null) while it is empty. */
export type EnteredAmount = number | string | null

// A whole decimal number, blanks around it allowed: "45000", "45000.50", "-5", ".5".
const DECIMAL = /^\s*[+-]?(\d+(\.\d*)?|\.\d+)\s*$/

/** A text that is wholly a decimal number, as that number; null for anything else ("12abc", "1 000"). */
export function parseDecimal(text: string): number | null {
  return DECIMAL.test(text) ? Number(text) : null
}

// Reads a service amount as a number: decimal text parsed, missing or unreadable → 0.
// Anything summed or compared goes through here first.
export function readAmount(value: Money | null | undefined): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : 0
  if (typeof value === 'string') return parseDecimal(value) ?? 0
  return 0
}
