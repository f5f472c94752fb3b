import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { productsApi } from '@/core/api/products'
import { extrasApi } from '@/core/api/extras'
import { useProductsStore } from '@/core/stores/products'
import { useExtrasStore } from '@/core/stores/extras'

function deferred<T>() {
  let resolve!: (value: T) => void
  const promise = new Promise<T>((r) => (resolve = r))
  return { promise, resolve }
}

const page = (key: string, names: string[]) => ({
  success: true,
  [key]: names.map((name, i) => ({ id: i + 1, name })),
  meta: { pagination: { total: names.length, per_page: 15, current_page: 1, last_page: 1 } },
})

beforeEach(() => {
  setActivePinia(createPinia())
  vi.restoreAllMocks()
})

describe('catalogue lists keep the answer to the request made last', () => {
  it.each([
    ['products', () => useProductsStore(), productsApi, (s: any, q: object) => s.fetchProducts(q)],
    ['extras', () => useExtrasStore(), extrasApi, (s: any, q: object) => s.fetchExtras(q)],
  ] as const)('%s: an earlier search answering late is dropped', async (key, store, api, fetchList) => {
    const early = deferred<any>()
    const late = deferred<any>()
    vi.spyOn(api, 'getAll').mockReturnValueOnce(early.promise).mockReturnValueOnce(late.promise)
    const s = store()
    const first = fetchList(s, { 'filter[name]': 'Л' })
    const second = fetchList(s, { 'filter[name]': 'Лаг' })
    late.resolve(page(key, ['Лагман']))
    await second
    early.resolve(page(key, ['Лагман', 'Лепёшка']))
    await first
    expect((s as any)[key].map((r: { name: string }) => r.name)).toEqual(['Лагман'])
    expect(s.pagination?.total).toBe(1)
  })
})
