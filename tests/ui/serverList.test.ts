import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope, nextTick, ref } from 'vue'
import type { ListQuery } from '@/core/api/client'
import { useNameSearchList, useServerList, type Paging } from '@/composables/useServerList'

function list(options: { startSort?: Paging['sort']; fetch?: () => Promise<unknown> } = {}) {
  const scope = effectScope()
  const status = ref('')
  const asked: Array<Paging & { status: string }> = []
  const fetch = vi.fn(options.fetch ?? (() => Promise.resolve()))
  const state = scope.run(() =>
    useServerList({
      startSort: options.startSort,
      query: (paging) => ({ ...paging, status: status.value }),
      fetch: (query) => {
        asked.push(query)
        return fetch()
      },
      failureLabel: 'Load error:',
      reloadOn: [status],
    }),
  )!
  return { state, status, asked, scope }
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0))

describe('useServerList', () => {
  it('asks once per distinct table report: a repeated report, also the echo of a page reset, asks nothing', async () => {
    const { state, asked, scope } = list({ startSort: [{ key: 'id', order: 'desc' }] })
    expect(state.sort.value).toEqual([{ key: 'id', order: 'desc' }])
    state.onOptions({ page: 1, itemsPerPage: 15, sortBy: [{ key: 'id', order: 'desc' }] })
    state.onOptions({ page: 1, itemsPerPage: 15, sortBy: [{ key: 'id', order: 'desc' }] })
    state.onOptions({ page: 2, itemsPerPage: 15, sortBy: [{ key: 'id', order: 'desc' }] })
    state.onOptions({ page: 2, itemsPerPage: 25, sortBy: undefined })
    await settle()
    expect(asked.map(({ page, perPage, sort }) => [page, perPage, sort.length])).toEqual([
      [1, 15, 1],
      [2, 15, 1],
      [2, 25, 0],
    ])
    scope.stop()
  })

  it('a filter change asks again from page 1, and the table reporting that page asks nothing more', async () => {
    const { state, status, asked, scope } = list()
    state.onOptions({ page: 3, itemsPerPage: 10, sortBy: [] })
    status.value = 'paid'
    await nextTick()
    state.onOptions({ page: 1, itemsPerPage: 10, sortBy: [] })
    await settle()
    expect(asked.map(({ page, status }) => [page, status])).toEqual([
      [3, ''],
      [1, 'paid'],
    ])
    scope.stop()
  })

  it('shows the empty state only after an answer: a failure is logged, not thrown, and a retry of the same request goes out', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {})
    let fail = true
    const { state, asked, scope } = list({ fetch: () => (fail ? Promise.reject(new Error('down')) : Promise.resolve()) })
    await state.load()
    expect(state.loadedOnce.value).toBe(false)
    expect(error).toHaveBeenCalledWith('Load error:', 'down')
    fail = false
    await state.load()
    expect(state.loadedOnce.value).toBe(true)
    expect(asked).toHaveLength(2)
    error.mockRestore()
    scope.stop()
  })
})

describe('useNameSearchList', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  it('a rested search asks from page 1 with the name filter', async () => {
    const scope = effectScope()
    const asked: ListQuery[] = []
    const state = scope.run(() => useNameSearchList((query) => (asked.push(query), Promise.resolve()), 'Load error:'))!
    state.onOptions({ page: 2, itemsPerPage: 15, sortBy: [] })
    state.search.value = 'pl'
    await nextTick()
    state.search.value = 'plov'
    await nextTick()
    vi.advanceTimersByTime(300)
    await nextTick()
    expect(asked).toEqual([
      { page: 2, per_page: 15 },
      { page: 1, per_page: 15, 'filter[name]': 'plov' },
    ])
    scope.stop()
  })
})

describe('clearing the filters', () => {
  // status reloads through its watcher, days only when applied; a clear asks once either way.
  function filtered(start: { status: string | null; days: string[] }) {
    const scope = effectScope()
    const status = ref<string | null>(start.status)
    const days = ref<string[]>(start.days)
    const asked: Array<{ page: number; status: string; days: string[] }> = []
    const state = scope.run(() =>
      useServerList({
        query: (request) => ({ page: request.page, status: status.value ?? '', days: [...days.value] }),
        fetch: (query) => (asked.push(query), Promise.resolve()),
        failureLabel: 'Load error:',
        reloadOn: [status],
        filters: {
          count: () => (status.value ? 1 : 0) + (days.value.length > 0 ? 1 : 0),
          clear: () => {
            status.value = ''
            days.value = []
          },
        },
      }),
    )!
    return { state, asked, scope }
  }

  it.each([
    ['a watched filter and the days', 'paid', ['2026-01-05']],
    ['the days alone', '', ['2026-01-05']],
    ['a watched filter emptied by its clear control', null, ['2026-01-05']],
    ['a watched filter alone', 'paid', []],
  ])('with %s set, asks once from page 1 with nothing set', async (_, status, days) => {
    const { state, asked, scope } = filtered({ status, days })
    state.onOptions({ page: 3, itemsPerPage: 15, sortBy: [] })
    await settle()
    expect(state.filterCount.value).toBe((status ? 1 : 0) + days.length)
    state.clearFilters()
    await nextTick()
    state.onOptions({ page: 1, itemsPerPage: 15, sortBy: [] })
    await settle()
    expect(asked.slice(1)).toEqual([{ page: 1, status: '', days: [] }])
    expect(state.filterCount.value).toBe(0)
    scope.stop()
  })
})
