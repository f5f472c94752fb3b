import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { salesApi } from '@/core/api/sales'
import { useSalesStore } from '@/core/stores/sales'
import type { Sale } from '@/core/types/sales'

type Answer = Awaited<ReturnType<typeof salesApi.getById>>

/** Sale requests that answer only when the test says so. */
function heldAnswers() {
  const waiting = new Map<number, (answer: Answer) => void>()
  vi.spyOn(salesApi, 'getById').mockImplementation(
    (id: number) => new Promise<Answer>((resolve) => waiting.set(id, resolve)),
  )
  return (id: number) => waiting.get(id)!({ success: true, sale: { id } as Sale } as Answer)
}

beforeEach(() => {
  setActivePinia(createPinia())
  vi.restoreAllMocks()
})

describe('the shown sale', () => {
  it.each([
    ['after the newer one', [7, 5]],
    ['before the newer one', [5, 7]],
  ])('is the newest request\'s when an older answer arrives %s', async (_, order) => {
    const answer = heldAnswers()
    const store = useSalesStore()
    const older = store.fetchSale(5)
    const newer = store.fetchSale(7)
    for (const id of order) answer(id)
    await Promise.all([older, newer])
    expect(store.currentSale?.id).toBe(7)
  })

  it('stays empty when an answer arrives after the page cleared it', async () => {
    const answer = heldAnswers()
    const store = useSalesStore()
    const request = store.fetchSale(5)
    store.clearCurrentSale()
    answer(5)
    await request
    expect(store.currentSale).toBeNull()
  })
})
