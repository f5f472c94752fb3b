import { computed, ref, toValue, watch, type ComputedRef, type Ref, type WatchSource } from 'vue'
import type { ListQuery } from '@/core/api/client'
import { logApiFailure } from '@/core/api/failureLog'
import { useDebounce } from '@/composables/useDebounce'
import { listQuery, type SortEntry, type TableOptions } from '@/core/listQuery'

export interface Paging {
  page: number
  perPage: number
  sort: SortEntry[]
}

/** What the list asks with: the table's paging and the rested search text ('' when cleared). */
export interface ListRequest extends Paging {
  search: string
}

/** A list's own filters beyond the search, as its filter menu counts and clears them. */
export interface ListFilters {
  /** how many filters are set */
  count: () => number
  /** sets every filter back to none */
  clear: () => void
}

export interface ServerList<Q> {
  /** the search field's text; the list asks with it once it has rested */
  search: Ref<string | null>
  page: Ref<number>
  perPage: Ref<number>
  sort: Ref<SortEntry[]>
  /** set once an answer has come: only then may the list say it is empty */
  loadedOnce: Ref<boolean>
  /** the request the list makes now */
  query: ComputedRef<Q>
  filterCount: ComputedRef<number>
  load: () => Promise<void>
  onOptions: (reported: TableOptions) => void
  reloadFromFirstPage: () => void
  clearFilters: () => void
}

/**
 * The state of a server-driven table: its page, size and sort, the debounced search, the request it
 * last made, filters that return it to page 1, and the loaded-once flag of the empty state.
 */
export function useServerList<Q>(options: {
  startSort?: SortEntry[]
  /** the request; the filters it reads are tracked too */
  query: (request: ListRequest) => Q
  fetch: (query: Q) => Promise<unknown>
  failureLabel: string
  /** filters whose change asks again from page 1 */
  reloadOn?: WatchSource[]
  filters?: ListFilters
}): ServerList<Q> {
  const [search, debouncedSearch] = useDebounce<string | null>('')
  const page = ref(1)
  const perPage = ref(15)
  const sort = ref<SortEntry[]>([...(options.startSort ?? [])]) as Ref<SortEntry[]>
  const loadedOnce = ref(false)
  let lastRequest = ''

  const query = computed(() =>
    options.query({ page: page.value, perPage: perPage.value, sort: sort.value, search: debouncedSearch.value ?? '' }),
  )
  const filterCount = computed(() => options.filters?.count() ?? 0)

  async function load(): Promise<void> {
    const current = query.value
    lastRequest = JSON.stringify(current)
    try {
      await options.fetch(current)
      loadedOnce.value = true
    } catch (failure) {
      logApiFailure(options.failureLabel, failure)
    }
  }

  // The table reports its options when first shown and after every change, also the page reset of a filter.
  function onOptions(reported: TableOptions): void {
    page.value = reported.page
    perPage.value = reported.itemsPerPage
    sort.value = reported.sortBy ?? []
    if (JSON.stringify(query.value) === lastRequest) return
    void load()
  }

  function reloadFromFirstPage(): void {
    page.value = 1
    void load()
  }

  const watched = [debouncedSearch, ...(options.reloadOn ?? [])]
  watch(watched, reloadFromFirstPage)

  // A cleared filter that is watched asks again through its watcher; when none of them changed
  // (only the days were set, say) the list asks here, so that it asks once either way.
  function clearFilters(): void {
    const before = watched.map((source) => toValue(source))
    options.filters?.clear()
    if (watched.every((source, i) => Object.is(toValue(source), before[i]))) reloadFromFirstPage()
  }

  return { search, page, perPage, sort, loadedOnce, query, filterCount, load, onOptions, reloadFromFirstPage, clearFilters }
}

/** A server-driven list filtered by a debounced name search. */
export function useNameSearchList(fetch: (query: ListQuery) => Promise<unknown>, failureLabel: string): ServerList<ListQuery> {
  return useServerList({ query: listQuery, fetch, failureLabel })
}
