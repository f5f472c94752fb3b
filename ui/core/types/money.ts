// The service sends amounts and quantities either as JSON numbers or as decimal texts.
export type Money = number | string

// Reads a service amount as a number: decimal text parsed, missing or unreadable → 0.
// Anything summed or compared goes through here first.
export function readAmount(value: Money | null | undefined): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : 0
  if (typeof value === 'string') {
    const parsed = parseFloat(value.trim())
    return Number.isFinite(parsed) ? parsed : 0
  }
  return 0
}
