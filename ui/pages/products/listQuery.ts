// The catalogue lists' table options turned into their list request.
import type { ListQuery } from '@/core/api/client'

export type SortEntry = { key: string; order?: 'asc' | 'desc' | boolean }

export type TableOptions = { page: number; itemsPerPage: number; sortBy?: SortEntry[] }

/** The first sort column's key, "-" first when descending; nothing when unsorted. */
export function sortParam(sort: SortEntry[] | undefined): string | undefined {
  const first = sort?.[0]
  if (!first) return undefined
  return first.order === 'desc' ? `-${first.key}` : first.key
}

export function catalogueListQuery(options: { page: number; perPage: number; sort: SortEntry[]; name?: string }): ListQuery {
  const query: ListQuery = { page: options.page, per_page: options.perPage }
  const sort = sortParam(options.sort)
  if (sort !== undefined) query.sort = sort
  if (options.name) query['filter[name]'] = options.name
  return query
}
