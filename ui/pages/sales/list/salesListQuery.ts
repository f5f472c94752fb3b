// The sale list's filters turned into its list request.
import { SALE_LIST_INCLUDE } from '@/core/types/sales'
import type { ListQuery } from '@/core/api/client'
import { dayRange } from '@/core/dayRange'
import { sortParam, type SortEntry } from '@/core/listQuery'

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

export function activeFilterCount(f: Pick<SalesListFilters, 'days' | 'status' | 'saleType' | 'roomId'>): number {
  return [f.days.length > 0, !!f.status, !!f.saleType, f.roomId !== null && f.roomId !== undefined].filter(Boolean).length
}

export function salesListQuery(f: SalesListFilters): ListQuery {
  const range = dayRange(f.days)
  return {
    page: f.page,
    per_page: f.perPage,
    sort: sortParam(f.sort, '-id'),
    'filter[receipt_number]': f.receipt || undefined,
    'filter[status]': f.status || undefined,
    'filter[sale_type]': f.saleType || undefined,
    'filter[room_id]': f.roomId ?? undefined,
    'filter[date_from]': range?.from,
    'filter[date_to]': range?.to,
    include: SALE_LIST_INCLUDE,
  }
}
