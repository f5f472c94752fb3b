import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useCounterStore } from '@/core/stores/counter'
import { emptyDebtForm, emptySearchState, splitResult, startingRows } from '@/core/money'
import type { Product } from '@/core/types/catalogue'
import type { Sale, SaleCreateBody } from '@/core/types/sales'
import type { PaymentSplitConfirmation } from '@/components/PaymentSplitPanel.vue'

// The service as the counter meets it, in memory: each answer can be given, refused, or lost on
// its way before or after the service did the work.
type Fate = 'given' | 'refused' | 'invalid' | 'lostBefore' | 'lostAfter'

const service = vi.hoisted(() => {
  const state = {
    sales: new Map<number, { id: number; status: string }>(),
    nextId: 1,
    /** how the service leaves a sale paid in full: completed at once, or pending */
    createsPending: true,
    fates: [] as string[],
    creates: [] as unknown[],
    /** sales whose creation the counter was told of */
    told: [] as number[],
    /** creations sent while a sale the counter was told of still waited for its completion */
    secondPosts: 0,
  }
  const fate = () => state.fates.shift() ?? 'given'
  const lost = () => Object.assign(new Error('Network Error'), { isAxiosError: true })
  const invalid = (message: string) => Object.assign(new Error('422'), { isAxiosError: true, response: { status: 422, data: { message } } })
  async function answer<T>(work: () => T): Promise<T | { success: false; message: string }> {
    const f = fate()
    if (f === 'lostBefore') throw lost()
    if (f === 'refused') return { success: false, message: 'Refused' }
    if (f === 'invalid') throw invalid('Invalid')
    const body = work()
    if (f === 'lostAfter') throw lost()
    return { body, told: true } as never
  }
  const tell = <T>(reply: Promise<T>, onTold?: (body: T) => void) =>
    reply.then((r) => {
      const { body, told } = r as { body: T; told?: boolean }
      if (!told) return r
      onTold?.(body)
      return body
    })
  const record = (id: number) => ({ ...state.sales.get(id)!, receipt_number: `R-${id}`, sale_type: 'takeaway' })
  const salesApi = {
    create: (body: unknown) =>
      tell(
        answer(() => {
          if (state.told.some((id) => state.sales.get(id)?.status === 'pending')) state.secondPosts++
          state.creates.push(body)
          const id = state.nextId++
          state.sales.set(id, { id, status: state.createsPending ? 'pending' : 'completed' })
          return { success: true, sale: record(id) }
        }),
        (answered) => state.told.push((answered as { sale: { id: number } }).sale.id),
      ),
    complete: (id: number) =>
      tell(
        answer(() => {
          const sale = state.sales.get(id)
          if (!sale || sale.status !== 'pending') throw invalid('Only a pending sale can be changed.')
          sale.status = 'completed'
          return { success: true, sale: record(id) }
        }),
      ),
    getById: (id: number) => tell(answer(() => ({ success: true, sale: record(id) }))),
  }
  return { state, salesApi }
})

vi.mock('@/core/api/sales', () => ({ salesApi: service.salesApi }))

const { useCounterSale } = await import('@/pages/sales/useCounterSale')

const plov: Product = {
  id: 1,
  name: 'Плов',
  name_translations: { ru: 'Плов', uz_latin: 'Palov', uz_cyrillic: 'Палов' },
  price: 45000,
  netto: 'portion',
  is_weighed: false,
  is_sale: true,
  is_kitchen: true,
  is_active: true,
}

let kitchen: string[]
let left: number
let consoleError: ReturnType<typeof vi.spyOn>

beforeEach(() => {
  setActivePinia(createPinia())
  Object.assign(service.state, { sales: new Map(), nextId: 1, createsPending: true, fates: [], creates: [], told: [], secondPosts: 0 })
  kitchen = []
  left = 0
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => consoleError.mockRestore())

/** The counter as a visit opens it. */
function visit() {
  return useCounterSale(
    { printKitchen: async (text) => void kitchen.push(text), printReceipt: async () => undefined },
    async () => void left++,
  )
}

/** The cashier's confirmation of a panel paid in full in cash. */
function paidInFull(total: number): PaymentSplitConfirmation {
  const rows = startingRows('counter', total, 1)
  return { ...splitResult('counter', total, rows, emptyDebtForm()), panel: { rows, search: emptySearchState(), notes: '' } }
}

const kitchenIds = () => kitchen.map((text) => /ID: (\d+)/.exec(text)?.[1])

describe('the counter holds a sale the service left pending', () => {
  it('comes back to the held sale after leaving, frozen, and completes that one', async () => {
    service.state.fates = ['given', 'invalid', 'given']
    const first = visit()
    first.pick({ product: plov, quantity: 2 })
    await first.pay(paidInFull(first.totals.value.total))
    expect(first.errorText.value).toBe('Invalid')
    expect(useCounterStore().held?.sale.id).toBe(1)

    // Leaving the counter and coming back: the same cart, its panel, frozen.
    const again = visit()
    expect(again.locked.value).toBe(true)
    expect(again.panelOpen.value).toBe(true)
    expect(again.cart.lines.map((line) => [line.product.id, line.quantity])).toEqual([[1, 2]])
    expect(again.restoredPanel.value?.rows).toEqual([{ payment_type_id: 1, amount: 90000 }])

    await again.pay(paidInFull(again.totals.value.total))
    expect(service.state.creates).toHaveLength(1)
    expect(service.state.sales.get(1)?.status).toBe('completed')
    expect(useCounterStore().held).toBeNull()
    expect(left).toBe(1)
    expect(kitchenIds()).toEqual(['1'])
  })

  it('a sale cancelled from its view is let go: the cart is free again, and a new visit starts afresh', async () => {
    service.state.fates = ['given', 'lostBefore']
    const first = visit()
    first.pick({ product: plov, quantity: 1 })
    await first.pay(paidInFull(first.totals.value.total))
    service.state.sales.get(1)!.status = 'cancelled'

    const again = visit()
    await again.pay(paidInFull(again.totals.value.total))
    expect(again.errorText.value).toBe('Only a pending sale can be changed.')
    expect(again.locked.value).toBe(false)
    expect(visit().cart.lines).toEqual([])
  })
})

describe('lost and refused answers', () => {
  const fates = fc.array(fc.constantFrom<Fate>('given', 'refused', 'invalid', 'lostBefore', 'lostAfter'), { maxLength: 12 })
  const steps = fc.array(fc.constantFrom('pay', 'leave', 'cancelElsewhere'), { minLength: 1, maxLength: 8 })

  test.prop([fates, steps, fc.boolean()])(
    'never post a cart again while its sale waits, and never send two kitchen tickets for one sale',
    async (given, actions, createsPending) => {
      setActivePinia(createPinia())
      Object.assign(service.state, { sales: new Map(), nextId: 1, createsPending, fates: [...given], creates: [], told: [], secondPosts: 0 })
      kitchen = []
      left = 0
      let page = visit()
      page.pick({ product: plov, quantity: 1 })
      for (const action of actions) {
        if (left > 0) break
        if (action === 'leave') {
          // A cart that was not held is gone with the visit, as the cashier sees it.
          page = visit()
          if (page.cart.lines.length === 0) page.pick({ product: plov, quantity: 1 })
        } else if (action === 'cancelElsewhere') {
          for (const sale of service.state.sales.values()) if (sale.status === 'pending') sale.status = 'cancelled'
        } else {
          await page.pay(paidInFull(page.totals.value.total))
        }
      }
      // Once told of a sale, the counter posts its cart again only after that sale can no longer be completed.
      expect(service.state.secondPosts).toBe(0)
      const ids = kitchenIds()
      expect(new Set(ids).size).toBe(ids.length)
      // The kitchen cooks every sale the counter was told of, once.
      for (const id of service.state.told) expect(ids).toContain(String(id))
      // A sale it was told of is let go only once the service no longer holds it pending.
      const held = useCounterStore().held
      for (const id of service.state.told) {
        if (held?.sale.id !== id) expect(['completed', 'cancelled']).toContain(service.state.sales.get(id)?.status)
      }
      if (left > 0) expect(held).toBeNull()
    },
  )
})
