// The log list's table options and filters turned into its list request.
import type { ListQuery } from '@/core/api/client'
import { sortParam, type SortEntry } from '@/core/listQuery'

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

/** The store adds `include`. */
export function logsListQuery(state: LogsListState): ListQuery {
  return {
    page: state.page,
    per_page: state.perPage,
    sort: sortParam(state.sort, DEFAULT_LOG_SORT),
    'filter[endpoint]': state.search || undefined,
    'filter[success]': state.success ?? undefined,
  }
}
