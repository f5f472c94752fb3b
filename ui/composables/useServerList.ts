import { computed, ref, watch } from 'vue'
import type { ListQuery } from '@/core/api/client'
import { logApiFailure } from '@/core/api/client'
import { useDebounce } from '@/composables/useDebounce'
import { listQuery, type SortEntry, type TableOptions } from '@/core/listQuery'

/**
 * The state of a server-driven list: the table's page, size and sort, the debounced name search
 * that returns to page 1, and the loaded-once flag of the empty state.
 */
export function useServerList(fetch: (query: ListQuery) => Promise<unknown>, failureLabel: string) {
  const [search, debouncedSearch] = useDebounce<string | null>('')
  const page = ref(1)
  const perPage = ref(15)
  const sort = ref<SortEntry[]>([])
  const loadedOnce = ref(false)
  let lastRequest = ''

  const query = computed(() => listQuery({ page: page.value, perPage: perPage.value, sort: sort.value, search: debouncedSearch.value ?? '' }))

  async function load(): Promise<void> {
    const current = query.value
    lastRequest = JSON.stringify(current)
    try {
      await fetch(current)
      loadedOnce.value = true
    } catch (failure) {
      logApiFailure(failureLabel, failure)
    }
  }

  // The table reports its options when first shown and after every change, the page reset of a search too.
  function onOptions(options: TableOptions): void {
    page.value = options.page
    perPage.value = options.itemsPerPage
    sort.value = options.sortBy ?? []
    if (JSON.stringify(query.value) === lastRequest) return
    void load()
  }

  watch(debouncedSearch, () => {
    page.value = 1
    void load()
  })

  return { search, page, perPage, sort, loadedOnce, load, onOptions }
}
