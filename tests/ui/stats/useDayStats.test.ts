import { afterEach, describe, expect, it, vi } from 'vitest'
import { effectScope, nextTick, ref } from 'vue'
import { useDayStats } from '@/pages/stats/useDayStats'

type Answer = Awaited<ReturnType<Parameters<typeof useDayStats>[1] & object>>

function deferred() {
  let resolve!: (value: Answer) => void
  let reject!: (failure: unknown) => void
  const promise = new Promise<Answer>((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

const row = (name: string) => ({ name, quantity: 1, unit: 'pcs' as const, unit_label: 'шт', revenue: 1000 })
const answer = (...names: string[]) => ({ success: true, products: names.map(row) }) as Answer
const flush = () => new Promise((r) => setTimeout(r, 0))

afterEach(() => vi.restoreAllMocks())

function start(calls: ReturnType<typeof deferred>[]) {
  const asked: (string | undefined)[] = []
  const date = ref('2026-03-10')
  const scope = effectScope()
  const state = scope.run(() =>
    useDayStats(date, (day) => {
      asked.push(day)
      return calls[asked.length - 1].promise
    }),
  )!
  return { date, state, asked, scope }
}

describe('day statistics', () => {
  it('loads at once and again for each day, keeping only the answer for the day asked last', async () => {
    const calls = [deferred(), deferred()]
    const { date, state, asked, scope } = start(calls)
    expect(asked).toEqual(['2026-03-10'])
    expect(state.loading.value).toBe(true)
    date.value = '2026-03-09'
    await nextTick()
    expect(asked).toEqual(['2026-03-10', '2026-03-09'])
    calls[1].resolve(answer('Самса'))
    await flush()
    calls[0].resolve(answer('Плов', 'Лагман'))
    await flush()
    expect(state.rows.value.map((r) => r.name)).toEqual(['Самса'])
    expect(state.loading.value).toBe(false)
    scope.stop()
  })

  it('a failed load empties the rows and says so on the console', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const calls = [deferred(), deferred()]
    const { date, state, scope } = start(calls)
    calls[0].resolve(answer('Плов'))
    await flush()
    expect(state.rows.value).toHaveLength(1)
    date.value = '2026-03-09'
    await nextTick()
    calls[1].reject(new Error('offline'))
    await flush()
    expect(state.rows.value).toEqual([])
    expect(state.loading.value).toBe(false)
    expect(errors).toHaveBeenCalledWith('Load product stats error:', 'offline')
    scope.stop()
  })
})
