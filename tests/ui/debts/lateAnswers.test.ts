// A list answer that arrives after a newer request's answer must not replace it: the rows would
// belong to a search or filter the user has already left.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { debtsApi } from '@/core/api/debts'
import { cashboxApi } from '@/core/api/cashbox'
import { useDebtsStore } from '@/core/stores/debts'
import { useCashboxStore } from '@/core/stores/cashbox'

function deferred<T>() {
  let resolve!: (value: T) => void
  const promise = new Promise<T>((r) => (resolve = r))
  return { promise, resolve }
}

const meta = (total: number) => ({ total, per_page: 15, current_page: 1, last_page: 1 })

beforeEach(() => setActivePinia(createPinia()))
afterEach(() => vi.restoreAllMocks())

describe('late list answers', () => {
  it('the debt list keeps the answer to the newest request', async () => {
    const older = deferred<any>()
    const newer = deferred<any>()
    vi.spyOn(debtsApi, 'getDebts').mockReturnValueOnce(older.promise).mockReturnValueOnce(newer.promise)
    const store = useDebtsStore()
    const first = store.fetchDebts({ search: 'Аз' })
    const second = store.fetchDebts({ search: 'Азиз' })
    newer.resolve({ data: [{ id: 2 }], meta: meta(1) })
    await second
    older.resolve({ data: [{ id: 1 }, { id: 3 }], meta: meta(2) })
    await first
    expect(store.debts.map((d) => d.id)).toEqual([2])
    expect(store.pagination?.total).toBe(1)
  })

  it('the movement list keeps the answer to the newest request', async () => {
    const older = deferred<any>()
    const newer = deferred<any>()
    vi.spyOn(cashboxApi, 'getTransactions').mockReturnValueOnce(older.promise).mockReturnValueOnce(newer.promise)
    const store = useCashboxStore()
    const first = store.fetchTransactions({ 'filter[type]': 'income' })
    const second = store.fetchTransactions({ 'filter[type]': 'expense' })
    newer.resolve({ success: true, cashbox: [{ id: 9 }], meta: { pagination: { total: 1 } } })
    await second
    older.resolve({ success: true, cashbox: [{ id: 1 }, { id: 2 }], meta: { pagination: { total: 2 } } })
    await first
    expect(store.transactions.map((m) => m.id)).toEqual([9])
    expect(store.pagination?.total).toBe(1)
  })

  it('an answer in order is still taken', async () => {
    vi.spyOn(debtsApi, 'getDebts').mockResolvedValue({ data: [{ id: 5 }] as any, meta: meta(1) })
    const store = useDebtsStore()
    await store.fetchDebts({})
    await store.fetchDebts({ status: 'paid' })
    expect(store.debts.map((d) => d.id)).toEqual([5])
  })
})
