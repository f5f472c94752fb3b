// The request of a server-driven list: the table's page, size and sort, and the name search.
import type { ListQuery } from '@/core/api/client'

export type SortEntry = { key: string; order?: 'asc' | 'desc' | boolean }

export interface TableOptions {
  page: number
  itemsPerPage: number
  sortBy?: SortEntry[]
}

export interface ListState {
  page: number
  perPage: number
  sort: SortEntry[]
  search: string
}

/**
 * The first sort column's key, "-" first when descending; `unsorted` when no column is sorted:
 * a list's own default ("-id"), or undefined to leave the order to the service.
 */
export function sortParam(sort: SortEntry[] | undefined, unsorted: string): string
export function sortParam(sort: SortEntry[] | undefined, unsorted: string | undefined): string | undefined
export function sortParam(sort: SortEntry[] | undefined, unsorted: string | undefined): string | undefined {
  const first = sort?.[0]
  if (!first) return unsorted
  return first.order === 'desc' ? `-${first.key}` : first.key
}

/** A search of blanks only filters nothing. */
export function listQuery(state: ListState): ListQuery {
  const query: ListQuery = { page: state.page, per_page: state.perPage }
  const sort = sortParam(state.sort, undefined)
  if (sort) query.sort = sort
  const search = state.search.trim()
  if (search) query['filter[name]'] = search
  return query
}
