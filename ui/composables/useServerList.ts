import { computed, ref, watch, type Ref, type WatchSource } from 'vue'
import type { ListQuery } from '@/core/api/client'
import { logApiFailure } from '@/core/api/client'
import { useDebounce } from '@/composables/useDebounce'
import { listQuery, type SortEntry, type TableOptions } from '@/core/listQuery'

export interface Paging {
  page: number
  perPage: number
  sort: SortEntry[]
}

/**
 * The state of a server-driven table: its page, size and sort, the request it last made, filters
 * that return it to page 1, and the loaded-once flag of the empty state.
 */
export function useServerList<Q>(options: {
  startSort?: SortEntry[]
  /** the request; the filters it reads are tracked too */
  query: (paging: Paging) => Q
  fetch: (query: Q) => Promise<unknown>
  failureLabel: string
  /** filters whose change asks again from page 1 */
  reloadOn?: WatchSource[]
}) {
  const page = ref(1)
  const perPage = ref(15)
  const sort = ref<SortEntry[]>([...(options.startSort ?? [])]) as Ref<SortEntry[]>
  const loadedOnce = ref(false)
  let lastRequest = ''

  const query = computed(() => options.query({ page: page.value, perPage: perPage.value, sort: sort.value }))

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

  if (options.reloadOn?.length) watch(options.reloadOn, reloadFromFirstPage)

  return { page, perPage, sort, loadedOnce, query, load, onOptions, reloadFromFirstPage }
}

/** A server-driven list filtered by a debounced name search. */
export function useNameSearchList(fetch: (query: ListQuery) => Promise<unknown>, failureLabel: string) {
  const [search, debouncedSearch] = useDebounce<string | null>('')
  const list = useServerList({
    query: (paging) => listQuery({ ...paging, search: debouncedSearch.value ?? '' }),
    fetch,
    failureLabel,
    reloadOn: [debouncedSearch],
  })
  return { search, ...list }
}
