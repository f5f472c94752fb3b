// Line helpers of the receipt markup read by the native renderer.
// The renderer draws any rule line as its own full-width separator; 48 is only our notion of width.
export const FULL_RULE = '='.repeat(48)
export const THIN_RULE = '-'.repeat(48)

export function centerLine(text: string): string {
  return '#C#' + text
}

export function columnsLine(left: string, right: string): string {
  return '#J#' + left + '\t' + right
}

/** An amount as the service may send it (number or decimal text) read as a number; NaN when unreadable. */
export function amountValue(value: unknown): number {
  if (typeof value === 'number') return value
  if (typeof value === 'string') return parseFloat(value)
  return NaN
}

// Receipt amounts follow the same rules as amounts on screen.
export { formatMoney as formatAmount } from '@/core/format'

const pad2 = (n: number) => String(n).padStart(2, '0')

/** dd.mm.yyyy hh:mm in the computer's own time zone. */
export function formatReceiptDate(value: string | Date): string {
  const d = value instanceof Date ? value : new Date(value)
  if (Number.isNaN(d.getTime())) return String(value)
  return `${pad2(d.getDate())}.${pad2(d.getMonth() + 1)}.${d.getFullYear()} ${pad2(d.getHours())}:${pad2(d.getMinutes())}`
}
