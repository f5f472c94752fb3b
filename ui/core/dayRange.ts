// The calendar days of a date filter: what a picker shows, the range a list asks for, its label.
import { formatDateLabel } from '@/core/format'

const pad2 = (n: number) => String(n).padStart(2, '0')

/** The calendar day a picked date shows (local year, month, day); texts of that form pass as they are. */
export function dayText(value: Date | string): string {
  if (typeof value === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(value)) return value
  const d = value instanceof Date ? value : new Date(value)
  return `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`
}

/** A day text as local midnight, for the calendar to show the same day in any time zone. */
export function dayDate(text: string): Date {
  const [y, m, d] = text.split('-').map(Number)
  return new Date(y, m - 1, d)
}

/** The first and last of days given as YYYY-MM-DD in any order; null for none. */
export function dayRange(days: string[]): { from: string; to: string } | null {
  if (days.length === 0) return null
  const sorted = [...days].sort()
  return { from: sorted[0], to: sorted[sorted.length - 1] }
}

/** One day alone, a range as "first — last", `none` without days. */
export function dayRangeLabel(days: string[], none: string): string {
  const range = dayRange(days)
  if (!range) return none
  return range.from === range.to ? formatDateLabel(range.from) : `${formatDateLabel(range.from)} — ${formatDateLabel(range.to)}`
}
