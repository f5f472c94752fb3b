// Paging, sort and reloads of a server-driven table: the table's option reports, filters that
// return to page 1, and the loaded-once flag of the empty state.
import { computed, ref, type Ref } from 'vue'
import { logApiFailure } from '@/core/api/client'
import type { SortEntry } from '@/pages/sales/salesListQuery'

export interface Paging {
  page: number
  perPage: number
  sort: SortEntry[]
}

export function useServerList<Q>(options: {
  startSort: SortEntry[]
  /** the request; the filters it reads are tracked too */
  query: (paging: Paging) => Q
  fetch: (query: Q) => Promise<unknown>
  failureLabel: string
}) {
  const page = ref(1)
  const perPage = ref(15)
  const sort = ref<SortEntry[]>([...options.startSort]) as Ref<SortEntry[]>
  const loadedOnce = ref(false)
  let lastRequest = ''

  const query = computed(() => options.query({ page: page.value, perPage: perPage.value, sort: sort.value }))

  async function load() {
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
  function onOptions(reported: { page: number; itemsPerPage: number; sortBy: SortEntry[] }) {
    page.value = reported.page
    perPage.value = reported.itemsPerPage
    sort.value = reported.sortBy ?? []
    if (JSON.stringify(query.value) === lastRequest) return
    void load()
  }

  function reloadFromFirstPage() {
    page.value = 1
    void load()
  }

  return { page, perPage, sort, loadedOnce, load, onOptions, reloadFromFirstPage }
}
