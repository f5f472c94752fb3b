// A store's `loading` stands for every call of it still on its way: a page that asks for its list
// and its summary side by side must not read "loaded, nothing there" while the list is unanswered.
import { beforeEach, describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { createPinia, defineStore, setActivePinia } from 'pinia'
import type { ApiResponse } from '@/core/api/client'
import { storeAction } from '@/core/stores/storeAction'

const useCalls = defineStore('calls', {
  state: () => ({ loading: false, error: null as string | null }),
  actions: {
    ask(call: () => Promise<ApiResponse>) {
      return storeAction(this, call)
    },
  },
})

/** A call whose answer (or failure) is given when the test says so. */
function heldCall() {
  let answer!: () => void
  let refuse!: () => void
  const call = () =>
    new Promise<ApiResponse>((resolve, reject) => {
      answer = () => resolve({ success: true })
      refuse = () => reject(new Error('down'))
    })
  return { call, answer: () => answer(), refuse: () => refuse() }
}

const settle = () => new Promise<void>((done) => setTimeout(done, 0))

beforeEach(() => setActivePinia(createPinia()))

describe('loading of a store with calls side by side', () => {
  it('holds while the slow list is unanswered, though the quick summary beside it has ended', async () => {
    const store = useCalls()
    const list = heldCall()
    const summary = heldCall()
    const listed = store.ask(list.call)
    const summed = store.ask(summary.call)
    summary.answer()
    await summed
    expect(store.loading).toBe(true)
    list.answer()
    await listed
    expect(store.loading).toBe(false)
  })

  test.prop([
    fc
      .integer({ min: 1, max: 6 })
      .chain((count) => fc.tuple(fc.shuffledSubarray([...Array(count).keys()], { minLength: count, maxLength: count }), fc.array(fc.boolean(), { minLength: count, maxLength: count }))),
  ])('is on exactly while some call is unanswered, whatever order the answers and failures come in', async ([order, fails]) => {
    const store = useCalls()
    const calls = order.map(() => heldCall())
    const running = calls.map((held) => store.ask(held.call).catch(() => undefined))
    expect(store.loading).toBe(true)
    for (const [step, index] of order.entries()) {
      if (fails[index]) calls[index].refuse()
      else calls[index].answer()
      await running[index]
      await settle()
      expect(store.loading).toBe(step < order.length - 1)
    }
    // Counted afresh: the next call holds it again and lets it go.
    await store.ask(async () => ({ success: true }))
    expect(store.loading).toBe(false)
  })
})
