// The request of a name-searched administration list (users, roles).
import type { ListQuery } from '@/core/api/client'

export type SortEntry = { key: string; order?: 'asc' | 'desc' | boolean }

export interface NameListState {
  page: number
  perPage: number
  sort: SortEntry[]
  search: string
}

/** No sort chosen: `sort` stays out so the service's own order applies. */
export function sortParam(sort: SortEntry[]): string | undefined {
  const first = sort[0]
  if (!first) return undefined
  return first.order === 'desc' ? `-${first.key}` : first.key
}

export function nameListQuery(state: NameListState): ListQuery {
  const query: ListQuery = { page: state.page, per_page: state.perPage }
  const sort = sortParam(state.sort)
  if (sort) query.sort = sort
  const search = state.search.trim()
  if (search) query['filter[name]'] = search
  return query
}
