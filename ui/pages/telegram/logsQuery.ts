// The log list's table options and filters turned into its list request.
import type { ListQuery } from '@/core/api/client'
import type { SortEntry } from '@/core/listQuery'

export type { SortEntry }

/** null: every entry; 1 the successful calls, 0 the failed ones. */
export type SuccessFilter = 1 | 0 | null

export interface LogsListState {
  page: number
  perPage: number
  sort: SortEntry[]
  search: string
  success: SuccessFilter
}

export const DEFAULT_LOG_SORT = '-created_at'

export function logsSortParam(sort: SortEntry[]): string {
  const first = sort[0]
  if (!first) return DEFAULT_LOG_SORT
  return first.order === 'desc' ? `-${first.key}` : first.key
}

/** The store adds `include`. */
export function logsListQuery(state: LogsListState): ListQuery {
  return {
    page: state.page,
    per_page: state.perPage,
    sort: logsSortParam(state.sort),
    'filter[endpoint]': state.search || undefined,
    'filter[success]': state.success ?? undefined,
  }
}
