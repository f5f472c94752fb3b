// The sale list's filters turned into its list request, and the date range's own rules.
import { SALE_LIST_INCLUDE } from '@/core/types/sales'
import type { ListQuery } from '@/core/api/client'
import { formatDateLabel as dayLabel } from '@/core/format'
import type { SortEntry } from '@/core/listQuery'

export type { SortEntry }

export type SalesListFilters = {
  page: number
  perPage: number
  sort: SortEntry[]
  receipt: string
  status: string
  saleType: string
  roomId: number | null
  /** calendar days as YYYY-MM-DD, any order */
  days: string[]
}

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

export function dayRange(days: string[]): { from: string; to: string } | null {
  if (days.length === 0) return null
  const sorted = [...days].sort()
  return { from: sorted[0], to: sorted[sorted.length - 1] }
}

export function dayRangeLabel(days: string[], none: string): string {
  const range = dayRange(days)
  if (!range) return none
  return range.from === range.to ? dayLabel(range.from) : `${dayLabel(range.from)} — ${dayLabel(range.to)}`
}

export function activeFilterCount(f: Pick<SalesListFilters, 'days' | 'status' | 'saleType' | 'roomId'>): number {
  return [f.days.length > 0, !!f.status, !!f.saleType, f.roomId !== null && f.roomId !== undefined].filter(Boolean).length
}

export function sortParam(sort: SortEntry[]): string {
  const first = sort[0]
  if (!first) return '-id'
  return first.order === 'desc' ? '-' + first.key : first.key
}

export function salesListQuery(f: SalesListFilters): ListQuery {
  const range = dayRange(f.days)
  return {
    page: f.page,
    per_page: f.perPage,
    sort: sortParam(f.sort),
    'filter[receipt_number]': f.receipt || undefined,
    'filter[status]': f.status || undefined,
    'filter[sale_type]': f.saleType || undefined,
    'filter[room_id]': f.roomId ?? undefined,
    'filter[date_from]': range?.from,
    'filter[date_to]': range?.to,
    include: SALE_LIST_INCLUDE,
  }
}
