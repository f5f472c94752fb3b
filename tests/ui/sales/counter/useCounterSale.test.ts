import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useCounterStore } from '@/core/stores/counter'
import { useAuthStore } from '@/core/stores/auth'
import { useAppStore } from '@/core/stores/app'
import { emptyDebtForm, emptySearchState, splitResult, startingRows } from '@/core/money'
import type { SaleCreateBody } from '@/core/types/sales'
import type { PaymentSplitConfirmation } from '@/core/money'
import { dish, extra, names } from '../../records/builders'

// The service as the counter meets it, in memory: each answer can be given, refused, or lost on
// its way before or after the service did the work (no answer, a 5xx, an answer that cannot be read).
type Fate = 'given' | 'refused' | 'invalid' | 'lostBefore' | 'lostAfter' | 'brokeBefore' | 'brokeAfter' | 'unreadable'

const service = vi.hoisted(() => {
  type Payment = { payment_type_id: number; amount: number }
  type Body = { sale_type: string; items: { product_id: number; quantity: number }[]; extras: { extra_id: number; price: number }[]; discount: number; notes?: string; payments: Payment[]; debt?: unknown }
  /** a sale keeps the prices of the moment it was made */
  type Stored = { id: number; status: string; body: Body; user: number | null; created_at: string; payments: unknown[]; prices: Map<number, number> }
  const state = {
    sales: new Map<number, Stored>(),
    nextId: 1,
    /** the service's own prices, by product id */
    prices: new Map<number, number>(),
    /** the catalogue as the service lists it; its prices are `listed` (the service's own when not set) */
    catalogue: [] as Array<{ id: number; price: unknown }>,
    extras: [] as Array<{ id: number }>,
    /** prices the catalogue still lists, a moment behind the service's own */
    listed: null as Map<number, number> | null,
    /** catalogue reads made */
    catalogueReads: 0,
    fates: [] as string[],
    /** the fates of the reads of the newest sale, just before a create */
    markFates: [] as string[],
    creates: [] as unknown[],
    /** sales whose creation the counter was told of in the create's own answer */
    told: [] as number[],
    /** creations sent while the service held a sale the till did not know it had made */
    secondPosts: 0,
    /** what the till knows it made; set by the test */
    knows: (_id: number) => true,
    /** how many of its creates the till keeps checking (not known, in its strip or its lane); set by the test */
    checking: () => 0,
    /** the signed-in user, as the service sees the token */
    user: 2 as number | null,
    /** while set, every call waits on its way until the test lets it through */
    holding: false,
    gates: [] as Array<() => void>,
    /** the body each sale was created from */
    bodies: new Map<number, unknown>(),
    /** the completion bodies the service took */
    completions: [] as { id: number; body: unknown }[],
    /** every completion sent, whatever became of it */
    completionsSent: [] as { id: number; body: unknown }[],
    /** every `complete` (no body) sent, whatever became of it */
    completesSent: [] as number[],
  }
  const fate = () => state.fates.shift() ?? 'given'
  const failure = (status?: number, message?: string) =>
    Object.assign(new Error(status ? String(status) : 'Network Error'), {
      isAxiosError: true,
      ...(status ? { response: { status, data: { message } } } : {}),
    })
  async function answer<T>(work: () => T, next: () => string = fate): Promise<T | { success: false; message: string }> {
    if (state.holding) await new Promise<void>((resolve) => state.gates.push(resolve))
    const f = next()
    if (f === 'lostBefore') throw failure()
    if (f === 'brokeBefore') throw failure(500)
    if (f === 'refused') return { success: false, message: 'Refused' }
    if (f === 'invalid') throw failure(422, 'Invalid')
    const body = work()
    if (f === 'lostAfter') throw failure()
    if (f === 'brokeAfter') throw failure(503)
    if (f === 'unreadable') return '<html>Bad gateway</html>' as never
    return { body, told: true } as never
  }
  const tell = <T>(reply: Promise<T>, onTold?: (body: T) => void) =>
    reply.then((r) => {
      const { body, told } = r as { body: T; told?: boolean }
      if (!told) return r
      onTold?.(body)
      return body
    })
  function record(id: number) {
    const sale = state.sales.get(id)!
    const priceOf = (product: number) => sale.prices.get(product) ?? 0
    const items = sale.body.items.map((line, i) => ({ id: i + 1, product_id: line.product_id, product_name: '', quantity: line.quantity, price: priceOf(line.product_id), total: priceOf(line.product_id) * line.quantity }))
    const itemsSum = items.reduce((sum, item) => sum + item.total, 0)
    const extrasSum = sale.body.extras.reduce((sum, line) => sum + line.price, 0)
    const subtotal = itemsSum + extrasSum
    return {
      id, receipt_number: `R-${id}`, sale_type: sale.body.sale_type, status: sale.status, user: sale.user === null ? null : { id: sale.user, name: '' },
      items, extras: sale.body.extras.map((line, i) => ({ id: i + 1, ...line, extra_name: '', created_at: sale.created_at })), payments: sale.payments,
      items_subtotal: itemsSum, extras_total: extrasSum, subtotal, service_fee_percent: 0, service_fee: 0, discount: sale.body.discount,
      total: Math.max(0, subtotal - sale.body.discount), debt_remaining: 0, notes: sale.body.notes?.trim() || null, created_at: sale.created_at,
    }
  }
  const salesApi = {
    /** what the service would answer for a sale, without a call */
    recordOf: record,
    create: (body: Body) =>
      tell(
        answer(() => {
          // A sale the till neither knows it made nor keeps checking is one it may post again.
          if ([...state.sales.keys()].filter((id) => !state.knows(id)).length > state.checking()) state.secondPosts++
          state.creates.push(body)
          const id = state.nextId++
          state.sales.set(id, { id, status: 'pending', body: JSON.parse(JSON.stringify(body)), user: state.user, created_at: new Date().toISOString(), payments: [], prices: new Map(state.prices) })
          // The service decides the status from the payments: paid in full or the rest as debt completes it.
          const paid = body.payments.reduce((sum, p) => sum + p.amount, 0)
          const total = record(id).total
          if (paid > total + 0.01) {
            state.sales.delete(id)
            state.nextId--
            state.creates.pop()
            throw failure(422, 'The payments may not exceed the total.')
          }
          const sale = state.sales.get(id)!
          sale.payments = body.payments.map((p, i) => ({ id: i + 1, amount: p.amount, payment_type: { id: p.payment_type_id, name: '' } }))
          if (body.payments.length > 0 && (paid >= total || body.debt)) sale.status = 'completed'
          state.bodies.set(id, body)
          return { success: true, sale: record(id) }
        }),
        (answered) => state.told.push((answered as { sale: { id: number } }).sale.id),
      ),
    completePending: (id: number, body: { payments: { amount: number }[] }) =>
      (state.completionsSent.push({ id, body }), tell)(
        answer(() => {
          const sale = state.sales.get(id)
          if (!sale || sale.status !== 'pending') throw failure(422, 'Only a pending sale can be changed.')
          const paid = body.payments.reduce((sum, p) => sum + p.amount, 0)
          if (paid < record(id).total && !('client_id' in body || 'client_name' in body)) throw failure(422, 'The payments do not cover the total.')
          sale.status = 'completed'
          sale.payments = body.payments
          state.completions.push({ id, body })
          return { success: true, sale: record(id) }
        }),
      ),
    complete: (id: number) =>
      (state.completesSent.push(id), tell)(
        answer(() => {
          const sale = state.sales.get(id)
          if (!sale || sale.status !== 'pending') throw failure(422, 'Only a pending sale can be changed.')
          const paid = (sale.payments as { amount: number }[]).reduce((sum, p) => sum + p.amount, 0)
          if (paid < record(id).total) throw failure(422, 'The payments and the debt do not cover the total.')
          sale.status = 'completed'
          return { success: true, sale: record(id) }
        }),
      ),
    getById: (id: number) => tell(answer(() => ({ success: true, sale: record(id) }))),
    getAll: (query: Record<string, unknown>) =>
      tell(
        answer(() => {
          // Every list parameter the service takes, and no other.
          const known = ['page', 'per_page', 'sort', 'include', 'filter[receipt_number]', 'filter[status]', 'filter[sale_type]', 'filter[room_id]', 'filter[date_from]', 'filter[date_to]']
          const unknown = Object.keys(query).filter((key) => !known.includes(key))
          if (unknown.length) throw failure(400, `Unknown parameters: ${unknown.join(', ')}`)
          const perPage = Number(query.per_page ?? 15)
          const page = Number(query.page ?? 1)
          const rows = [...state.sales.values()].filter((sale) => !query['filter[sale_type]'] || sale.body.sale_type === query['filter[sale_type]']).sort((a, b) => b.id - a.id)
          return {
            success: true,
            sales: rows.slice((page - 1) * perPage, page * perPage).map((sale) => record(sale.id)),
            meta: { pagination: { total: rows.length, last_page: Math.max(1, Math.ceil(rows.length / perPage)) } },
          }
        }, Number(query.per_page) === 1 ? () => state.markFates.shift() ?? 'given' : fate),
      ),
  }
  // The catalogue is read at once, whatever the sale calls meet.
  const listPage = <K extends string>(key: K, records: unknown[]) =>
    Promise.resolve({ success: true, [key]: records, meta: { pagination: { total: records.length, last_page: 1 } } })
  const productsApi = {
    getAll: () => {
      state.catalogueReads++
      const prices = state.listed ?? state.prices
      return listPage('products', state.catalogue.map((product) => ({ ...product, price: prices.get(product.id) ?? product.price })))
    },
  }
  const extrasApi = { getAll: () => listPage('extras', state.extras) }
  return { state, salesApi, productsApi, extrasApi }
})

vi.mock('@/core/api/sales', () => ({ salesApi: service.salesApi }))
vi.mock('@/core/api/products', () => ({ productsApi: service.productsApi }))
vi.mock('@/core/api/extras', () => ({ extrasApi: service.extrasApi }))

const { useCounterSale } = await import('@/pages/sales/counter/useCounterSale')
const { SETTLING_MS } = await import('@/composables/useChanges')

const plov = dish(1, 'Плов', 45000, { name_translations: names('Плов', 'Palov', 'Палов') })
const somsa = dish(4, 'Самса', 9000)
const bread = dish(6, 'Лепёшка', 5000, { is_kitchen: false })
const kabob = dish(9, 'Казан-кабоб', 160000, { is_weighed: true, netto: 'kg' })
const CATALOGUE = [plov, somsa, bread, kabob]
const EXTRAS = [extra(1), extra(2)]

let kitchen: string[]
let left: number
let consoleError: ReturnType<typeof vi.spyOn>

const KAMOLA = { id: 2, name: 'Kamola', permissions: [], roles: [] }

/** A fresh program state (a new pinia), the session storage and the service as they are. */
function signedIn() {
  setActivePinia(createPinia())
  useAuthStore().user = { ...KAMOLA }
  service.state.knows = (id) => useCounterStore().knowsSale(id)
}

function resetService(patch: Partial<typeof service.state> = {}) {
  Object.assign(service.state, {
    sales: new Map(), nextId: 1, prices: new Map(CATALOGUE.map((p) => [p.id, p.price as number])), fates: [], markFates: [], creates: [], told: [], secondPosts: 0,
    user: 2, holding: false, gates: [], bodies: new Map(), completions: [], completionsSent: [], completesSent: [],
    catalogue: CATALOGUE, extras: EXTRAS, listed: null, catalogueReads: 0, ...patch,
  })
}

beforeEach(() => {
  // The clock stands still unless a test moves it: the settling time passes only when it does.
  vi.useFakeTimers({ toFake: ['Date'], now: Date.UTC(2026, 11, 17, 7, 0, 0) })
  sessionStorage.clear()
  localStorage.clear()
  signedIn()
  resetService()
  kitchen = []
  left = 0
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  consoleError.mockRestore()
  vi.useRealTimers()
})

/** The counter as a visit opens it. */
function visit() {
  const page = useCounterSale(
    { printKitchen: async (text) => void kitchen.push(text), printReceipt: async () => undefined },
    async () => void left++,
  )
  // As the page does once its loads have come.
  page.catalogueLoaded(CATALOGUE)
  page.extrasLoaded(EXTRAS)
  service.state.checking = () => checkingCount(page)
  return page
}

type Page = ReturnType<typeof useCounterSale>

/** The lanes of the page whose change is not known: the cart's own, and each sale in the strip. */
const openLanes = (page: Page) => [page.lane, ...page.strip.sales.value.map((sale) => sale.lane)].filter((lane) => lane.unsettled.value)
const checkingCount = (page: Page) => openLanes(page).length
/** Something of the page is not known. */
const notKnown = (page: Page) => openLanes(page).length > 0
/** "Check again" can be pressed somewhere on the page. */
const canCheck = (page: Page) => [page.lane, ...page.strip.sales.value.map((sale) => sale.lane)].some((lane) => lane.canCheck.value)
/** Every "check again" on the page pressed. */
async function checkAll(page: Page) {
  for (const lane of openLanes(page)) await lane.checkAgain()
}
/** The sale being checked in the strip, the first one. */
const stripped = (page: Page) => page.strip.away.value[0]

/** The clock moved past the time a request without an answer may still land, and everything not known checked again. */
async function pastSettling(page: Page) {
  vi.setSystemTime(Date.now() + SETTLING_MS + 1000)
  await checkAll(page)
}

/** The cashier's confirmation of a panel paid in full in cash. */
function paidInFull(total: number): PaymentSplitConfirmation {
  const rows = startingRows('counter', total, 1)
  return { ...splitResult('counter', total, rows, emptyDebtForm()), panel: { rows, search: emptySearchState(), notes: '' } }
}

/** Lets whatever the counter started (a read-back on entering) finish. */
async function settled(page: ReturnType<typeof visit>) {
  for (let i = 0; i < 3; i++) await new Promise((resolve) => setTimeout(resolve, 0))
  await vi.waitFor(() => expect([page.lane, ...page.strip.sales.value.map((sale) => sale.lane)].some((lane) => lane.sending.value)).toBe(false))
}

const kitchenIds = () => kitchen.map((text) => /ID: (\d+)/.exec(text)?.[1])

describe('a sale paid now is one create with its payments', () => {
  it('paid in full: the service completes it from the create, so no completion is sent', async () => {
    const page = visit()
    page.pick({ product: plov, quantity: 2 })
    await page.pay(paidInFull(page.totals.value.total))
    expect(service.state.creates).toEqual([{ sale_type: 'takeaway', items: [{ product_id: 1, quantity: 2 }], extras: [], payments: [{ payment_type_id: 1, amount: 90000 }], discount: 0 }])
    expect([service.state.sales.get(1)?.status, service.state.completesSent, service.state.completionsSent]).toEqual(['completed', [], []])
    expect([left, kitchenIds(), useAppStore().toast.message]).toEqual([1, ['1'], 'Продажа завершена'])
    // The prices were read again just before the create.
    expect(service.state.catalogueReads).toBe(1)
  })

  it.each<[string, Fate[], string, number, string | null]>([
    ['left pending by the service: completed with its id, then the ticket', ['given', 'given'], 'completed', 1, 'Продажа завершена'],
    ['its completion refused: the sale stays pending with its payments, named, its cart never sent again', ['given', 'invalid'], 'pending', 0, null],
    ['its completion lost before the work: read back pending, the same', ['given', 'lostBefore'], 'pending', 0, null],
    ['its completion lost after the work: read back completed', ['given', 'lostAfter'], 'completed', 1, 'Продажа завершена'],
  ])('%s', async (_, fates, status, gone, toast) => {
    service.state.fates = [...fates]
    // A service that leaves a sale paid in full pending, as it may.
    const create = service.salesApi.create
    service.salesApi.create = (body) => create(body).then((answer) => {
      const sale = service.state.sales.get(service.state.nextId - 1)
      if (sale) sale.status = 'pending'
      const made = (answer as { sale?: { status: string } }).sale
      if (made) made.status = 'pending'
      return answer
    })
    try {
      const page = visit()
      page.pick({ product: plov, quantity: 1 })
      await page.pay(paidInFull(page.totals.value.total))
      // A completion without an answer waits in the strip until it can no longer land.
      await pastSettling(page)
      expect(service.state.completesSent).toEqual([1])
      expect(service.state.completionsSent).toEqual([])
      expect([service.state.sales.get(1)?.status, left, kitchenIds()]).toEqual([status, gone, ['1']])
      if (toast) expect(useAppStore().toast.message).toBe(toast)
      else expect(page.errorText.value).toMatch(/^Продажа R-1 создана с оплатой, но не завершена \(.+\)\. Завершите её в просмотре продажи\.$/)
      expect([page.cart.value.lines, page.lane.locked.value, page.panelOpen.value]).toEqual([[], false, false])
      await page.pay(paidInFull(page.totals.value.total))
      expect(service.state.creates).toHaveLength(1)
    } finally {
      service.salesApi.create = create
    }
  })

  it('a part left as the debt of a new client: the debt goes with the create, and no completion at all', async () => {
    const page = visit()
    page.pick({ product: plov, quantity: 2 })
    const rows = [{ payment_type_id: 1, amount: 50000 }]
    const form = { ...emptyDebtForm(), clientPhone: ' +998 90 123 45 67 ', clientName: ' Otabek ', clientNotes: ' сосед ', debtNotes: 'до пятницы' }
    await page.pay({ ...splitResult('counter', 90000, rows, form), panel: { rows, search: emptySearchState(), notes: '' } })
    expect(service.state.creates).toEqual([
      {
        sale_type: 'takeaway', items: [{ product_id: 1, quantity: 2 }], extras: [], payments: rows, discount: 0,
        debt: { client_name: 'Otabek', client_phone: '+998 90 123 45 67', client_notes: 'сосед', notes: 'до пятницы' },
      },
    ])
    expect([service.state.completesSent, service.state.completionsSent, left, useAppStore().toast.message]).toEqual([[], [], 1, 'Заказ создан с долгом'])
  })
})

/** Another till of the same user sells Плов × 1 (paid so) after this till's create and before its read-back. */
/** Another till signed in with the same account sells Плов × 1 with `payments` just after this till's create. */
async function otherTillMeanwhile(press: () => Promise<unknown>, payments: { payment_type_id: number; amount: number }[]) {
  const create = service.salesApi.create
  service.salesApi.create = async (body) => {
    service.salesApi.create = create
    try {
      return await create(body)
    } finally {
      await create({ sale_type: 'takeaway', items: [{ product_id: 1, quantity: 1 }], extras: [], discount: 0, payments }).catch(() => undefined)
    }
  }
  try {
    await press()
  } finally {
    service.salesApi.create = create
  }
}

describe('a create whose answer was lost is read back from today\'s sales', () => {
  it.each<[string, Fate[], 'pay' | 'save']>([
    ['paid now, no answer after the work', ['lostAfter'], 'pay'],
    ['paid now, a 503 after the work', ['brokeAfter'], 'pay'],
    ['saved unpaid, an answer that cannot be read', ['unreadable'], 'save'],
    ['saved unpaid, a 503 after the work', ['brokeAfter'], 'save'],
  ])('%s: one sale, completed by its create when paid, one kitchen ticket', async (_, fates, how) => {
    service.state.fates = [...fates]
    const page = visit()
    page.pick({ product: plov, quantity: 2 })
    if (how === 'pay') await page.pay(paidInFull(page.totals.value.total))
    else await page.saveUnpaid()
    expect(service.state.creates).toHaveLength(1)
    expect(service.state.creates[0]).toMatchObject({ payments: how === 'pay' ? [{ payment_type_id: 1, amount: 90000 }] : [] })
    // Paid now, the create itself completed it: nothing more is sent.
    expect([service.state.sales.get(1)?.status, service.state.completesSent, service.state.completionsSent]).toEqual([how === 'pay' ? 'completed' : 'pending', [], []])
    expect([left, kitchenIds(), notKnown(page)]).toEqual([1, ['1'], false])
  })

  it('a read-back that fails leaves it in the strip, "check again" offered, nothing sent again; the cart free; kept across leaving', async () => {
    service.state.fates = ['lostAfter', 'lostBefore']
    const page = visit()
    page.pick({ product: plov, quantity: 1 })
    await page.pay(paidInFull(page.totals.value.total))
    expect([page.strip.away.value.length, stripped(page).lane.canCheck.value, page.cart.value.lines, page.panelOpen.value]).toEqual([1, true, [], false])
    // The cart takes the next customer; the sale being checked is never sent from it again.
    expect(page.controls.value.edit).toBe(true)
    await page.pay(paidInFull(page.totals.value.total))
    await page.saveUnpaid()
    expect(service.state.creates).toHaveLength(1)

    // Left and entered again (here after the language switch's reload): read back before anything is offered.
    signedIn()
    service.state.fates = ['brokeBefore']
    const again = visit()
    expect([again.resuming.value, again.controls.value.edit]).toEqual([true, false])
    await settled(again)
    expect([again.resuming.value, again.strip.away.value.length, again.controls.value.edit]).toEqual([false, 1, true])
    expect(await stripped(again).lane.checkAgain()).toBe('done')
    // Settled once the counter had moved on: cooked and told, the page left where it is.
    expect([service.state.creates.length, service.state.sales.get(1)?.status, service.state.completesSent, left, kitchenIds()]).toEqual([1, 'completed', [], 0, ['1']])
    expect([again.strip.sales.value, useAppStore().toast.message]).toEqual([[], 'Продажа R-1 записана'])
  })

  it('not found: never called not held while it may land; then its cart is the cashier\'s again, to send once more', async () => {
    service.state.fates = ['lostBefore']
    const page = visit()
    page.pick({ product: plov, quantity: 1 })
    await page.saveUnpaid()
    expect([page.strip.away.value.length, page.cart.value.lines, page.errorText.value]).toEqual([1, [], ''])
    vi.setSystemTime(Date.now() + SETTLING_MS - 1000)
    expect(await stripped(page).lane.checkAgain()).toBe('unknown')
    await pastSettling(page)
    expect([page.strip.away.value.length, page.cart.value.lines.map((line) => line.product.id), page.controls.value.save]).toEqual([0, [plov.id], true])
    expect(page.errorText.value).toMatch(/^Продажа на 45.000 сум не была создана: её позиции снова в корзине\.$/)
    await page.saveUnpaid()
    expect([service.state.creates.length, left, kitchenIds()]).toEqual([1, 1, ['1']])
  })

  it('not found while the next cart is being made: that cart stays as it is, the cashier told', async () => {
    service.state.fates = ['lostBefore']
    const page = visit()
    page.pick({ product: plov, quantity: 1 })
    await page.saveUnpaid()
    page.pick({ product: somsa, quantity: 2 })
    await pastSettling(page)
    expect(page.cart.value.lines.map((line) => [line.product.id, line.quantity])).toEqual([[somsa.id, 2]])
    expect(page.errorText.value).toMatch(/^Продажа на 45.000 сум не была создана\. Соберите её снова\.$/)
  })

  it('two sales that match go to the cashier, never guessed; the next sale meanwhile; "this is it" settles it once', async () => {
    // Another till of the same user sold the same cart, paid the same way, meanwhile, unknown to this one.
    service.state.fates = ['lostAfter']
    const page = visit()
    page.pick({ product: plov, quantity: 1 })
    await otherTillMeanwhile(() => page.pay(paidInFull(page.totals.value.total)), [{ payment_type_id: 1, amount: 45000 }])
    expect(stripped(page).lane.candidates.value.map((candidate) => candidate.text)).toEqual([
      { record: 'R-2', at: expect.any(String), maker: '', amount: 45000 },
      { record: 'R-1', at: expect.any(String), maker: '', amount: 45000 },
    ])
    expect([service.state.completesSent, service.state.completionsSent, kitchenIds()]).toEqual([[], [], []])
    // The next customer is served at once.
    page.pick({ product: somsa, quantity: 1 })
    await page.saveUnpaid()
    expect([service.state.creates.length, kitchenIds(), page.strip.away.value.length]).toEqual([3, ['3'], 1])
    expect(await stripped(page).lane.choose(1)).toBe('done')
    expect([kitchenIds(), page.strip.sales.value, service.state.creates.length]).toEqual([['3', '1'], [], 3])
  })

  it('the mark cannot be read: the create is sent all the same, and the one sale that matches goes to the cashier', async () => {
    service.state.markFates = ['lostBefore']
    service.state.fates = ['lostAfter']
    const page = visit()
    page.pick({ product: plov, quantity: 1 })
    await page.pay(paidInFull(page.totals.value.total))
    expect([service.state.creates.length, stripped(page).lane.candidates.value.map((candidate) => candidate.text.record)]).toEqual([1, ['R-1']])
    expect(await stripped(page).lane.choose(0)).toBe('done')
    expect([kitchenIds(), service.state.sales.get(1)?.status]).toEqual([['1'], 'completed'])
  })

  it('an identical sale made before the send is below the mark: this till\'s own is found', async () => {
    await service.salesApi.create({ sale_type: 'takeaway', items: [{ product_id: 1, quantity: 1 }], extras: [], discount: 0, payments: [{ payment_type_id: 1, amount: 45000 }] })
    service.state.fates = ['lostAfter']
    const page = visit()
    page.pick({ product: plov, quantity: 1 })
    await page.pay(paidInFull(page.totals.value.total))
    expect([notKnown(page), kitchenIds(), left]).toEqual([false, ['2'], 1])
  })

  it('another till\'s unpaid sale of the same cart is left alone: this till\'s paid one is found', async () => {
    service.state.fates = ['lostAfter']
    const page = visit()
    page.pick({ product: plov, quantity: 1 })
    await otherTillMeanwhile(() => page.pay(paidInFull(page.totals.value.total)), [])
    expect(notKnown(page)).toBe(false)
    expect([...service.state.sales.values()].map((sale) => [sale.id, sale.status])).toEqual([[1, 'completed'], [2, 'pending']])
    expect(service.state.creates[1]).toMatchObject({ payments: [] })
    expect([service.state.completesSent, service.state.completionsSent, kitchenIds()]).toEqual([[], [], ['1']])
  })
})

describe('what the service records is what the cashier confirmed', () => {
  it('a price changed before the confirmation: the prices read again stop it with both figures, nothing is posted', async () => {
    const page = visit()
    page.pick({ product: plov, quantity: 2 })
    page.pick({ product: bread, quantity: 1 })
    const confirmed = page.totals.value.total
    service.state.prices.set(plov.id, 50000)
    service.state.catalogue = CATALOGUE.filter((product) => product.id !== bread.id)
    await page.pay(paidInFull(confirmed))
    expect(service.state.creates).toEqual([])
    expect(page.notice.value).toBe(
      'Оплата не проведена, ничего не отправлено: Убраны из корзины, так как больше не продаются: Лепёшка. Плов: было 45\u00a0000 сум, теперь 50\u00a0000 сум. ' +
        'Новая сумма — 100\u00a0000 сум вместо 95\u00a0000 сум: проверьте корзину и подтвердите оплату ещё раз.',
    )
    expect([page.totals.value.total, page.lane.locked.value, page.controls.value.confirm]).toEqual([100000, false, true])

    // Confirmed again on the new figure: one create, completed by the service.
    await page.pay(paidInFull(page.totals.value.total))
    expect(service.state.creates).toHaveLength(1)
    expect(service.state.creates[0]).toMatchObject({ items: [{ product_id: 1, quantity: 2 }], payments: [{ payment_type_id: 1, amount: 100000 }] })
    expect([service.state.sales.get(1)?.status, service.state.completesSent, left, kitchenIds()]).toEqual(['completed', [], 1, ['1']])
  })

  it('a price changed between that read and the post: the sale stays as the service made it, both totals told, nothing sent after', async () => {
    const page = visit()
    page.pick({ product: plov, quantity: 2 })
    service.state.listed = new Map(service.state.prices)
    service.state.prices.set(plov.id, 50000)
    await page.pay(paidInFull(page.totals.value.total))
    expect(service.state.creates).toHaveLength(1)
    expect([service.state.sales.get(1)?.status, service.state.completesSent, service.state.completionsSent]).toEqual(['pending', [], []])
    expect(useAppStore().toast).toMatchObject({
      type: 'warning',
      message: 'Продажа R-1 создана с оплатой, но сервис записал 100\u00a0000 сум, а в корзине было 90\u00a0000 сум: цена изменилась. Больше ничего не отправлено: проверьте продажу в её просмотре.',
    })
    expect([left, kitchenIds(), useCounterStore().draft.lines]).toEqual([1, ['1'], []])

    // The price fell instead: a service that takes no more than is due refuses, and nothing is made.
    service.state.prices.set(plov.id, 40000)
    const next = visit()
    next.pick({ product: plov, quantity: 2 })
    await next.pay(paidInFull(next.totals.value.total))
    expect([service.state.creates.length, service.state.sales.size, next.errorText.value]).toEqual([1, 1, 'The payments may not exceed the total.'])
    expect(next.cart.value.lines).toHaveLength(1)
  })

  it('a price changed on the service: saved unpaid, the toast says so with both figures', async () => {
    const page = visit()
    page.pick({ product: plov, quantity: 2 })
    service.state.prices.set(plov.id, 50000)
    await page.saveUnpaid()
    expect(useAppStore().toast).toMatchObject({ type: 'warning', message: 'Заказ R-1 создан, но сервис записал 100\u00a0000 сум, а в корзине было 90\u00a0000 сум: цена изменилась.' })
    expect(left).toBe(1)
  })
})

// How the service answers a call: whether the work is done, and what reaches the counter.
const FATES: Fate[] = ['given', 'refused', 'invalid', 'lostBefore', 'lostAfter', 'brokeBefore', 'brokeAfter', 'unreadable']

describe('a cashier who wants one cart sold, whatever the service does', () => {
  type Press = 'pay' | 'save' | 'check' | 'leave' | 'reload' | 'reprice' | 'repriceUnlisted'
  test.prop([
    fc.array(fc.constantFrom(...FATES), { maxLength: 24 }),
    fc.array(fc.constantFrom<Press>('pay', 'pay', 'save', 'check', 'check', 'leave', 'reload', 'reprice', 'repriceUnlisted'), { minLength: 1, maxLength: 14 }),
  ])('the service never holds it twice; its kitchen ticket and completion follow once, only for a sale it holds; something can always be pressed', async (fates, presses) => {
    sessionStorage.clear()
    localStorage.clear()
    signedIn()
    resetService({ fates: [...fates] })
    kitchen = []
    left = 0
    let page = visit()
    page.pick({ product: plov, quantity: 1 })
    for (const press of presses) {
      await settled(page)
      if (left > 0 || (service.state.sales.size > 0 && !notKnown(page))) break
      // What the screen offers at rest: a control to use, or "check again".
      expect(Object.values(page.controls.value).includes(true) || canCheck(page)).toBe(true)
      if (press === 'pay') {
        page.panelOpen.value = page.controls.value.payNow
        if (page.panelOpen.value) await page.pay(paidInFull(page.totals.value.total))
      } else if (press === 'save') await page.saveUnpaid()
      else if (press === 'check') await checkAll(page)
      else if (press === 'reprice' || press === 'repriceUnlisted') {
        // Unlisted: the service charges the new price while its catalogue still lists the old one.
        if (press === 'repriceUnlisted') service.state.listed ??= new Map(service.state.prices)
        service.state.prices.set(plov.id, (service.state.prices.get(plov.id) ?? 0) + 5000)
      }
      else {
        if (press === 'reload') signedIn()
        page = visit()
      }
      expect(service.state.secondPosts).toBe(0)
      expect(service.state.sales.size).toBeLessThanOrEqual(1)
    }
    await settled(page)
    const ids = kitchenIds()
    expect(ids.length).toBeLessThanOrEqual(service.state.sales.size)
    expect(left).toBeLessThanOrEqual(1)
    expect(service.state.completions.length).toBeLessThanOrEqual(1)
    if (left) expect(service.state.sales.size).toBe(1)
    // Settled, the counter and the service agree: a sale it holds was cooked once, and told completed only when it is.
    if (!notKnown(page)) expect(ids).toEqual([...service.state.sales.keys()].map(String))
    if (useAppStore().toast.message === 'Продажа завершена') expect(service.state.sales.get(1)?.status).toBe('completed')
    // No sale is completed, and no completion sent, on a figure other than the service's.
    for (const sale of service.state.sales.values()) {
      const paid = (sale.payments as { amount: number }[]).reduce((sum, p) => sum + p.amount, 0)
      if (sale.status === 'completed' || service.state.completesSent.includes(sale.id)) expect(paid).toBe(service.salesApi.recordOf(sale.id).total)
    }
    for (const { id, body } of service.state.completionsSent) {
      const paid = (body as { payments: { amount: number }[] }).payments.reduce((sum, p) => sum + p.amount, 0)
      expect(paid).toBe(service.salesApi.recordOf(id).total)
    }
  })
})

describe('what was sent is what is held and cooked', () => {
  type Edit =
    | { kind: 'pick'; product: number; quantity: number }
    | { kind: 'plus' | 'minus' | 'remove'; line: number }
    | { kind: 'extra'; extra: number; price: number }
    | { kind: 'discount'; amount: number }
    | { kind: 'notes'; text: string }
  type Step = { action: 'pay' | 'save' | 'check' | 'leave' | 'cancelElsewhere' | 'completeElsewhere' | 'edit'; edits: Edit[]; pressAgain: boolean }

  const edit = fc.oneof(
    fc.record({ kind: fc.constant('pick' as const), product: fc.nat({ max: CATALOGUE.length - 1 }), quantity: fc.integer({ min: 1, max: 900 }) }),
    fc.record({ kind: fc.constantFrom('plus' as const, 'minus' as const, 'remove' as const), line: fc.nat({ max: 5 }) }),
    fc.record({ kind: fc.constant('extra' as const), extra: fc.nat({ max: EXTRAS.length - 1 }), price: fc.integer({ min: 1, max: 50 }).map((n) => n * 1000) }),
    fc.record({ kind: fc.constant('discount' as const), amount: fc.integer({ min: 0, max: 20 }).map((n) => n * 1000) }),
    fc.record({ kind: fc.constant('notes' as const), text: fc.constantFrom('', 'Без лука', 'острый', '  ') }),
  )
  const step = fc.record({
    action: fc.constantFrom<Step['action']>('pay', 'pay', 'save', 'check', 'leave', 'cancelElsewhere', 'completeElsewhere', 'edit'),
    edits: fc.array(edit, { maxLength: 4 }),
    pressAgain: fc.boolean(),
  })
  const fates = fc.array(fc.constantFrom(...FATES), { maxLength: 16 })

  /** An edit as the cashier makes it: through a control, and only while that control can be used. */
  function apply(page: ReturnType<typeof visit>, change: Edit) {
    const draft = useCounterStore().draft
    if (change.kind === 'pick') return page.pick({ product: CATALOGUE[change.product], quantity: CATALOGUE[change.product].is_weighed ? change.quantity : 1 + (change.quantity % 5) })
    if (change.kind === 'extra') {
      const extra = EXTRAS[change.extra]
      if (!draft.extras.some((entry) => entry.extra.id === extra.id)) page.addExtra({ extra, price: change.price })
      return
    }
    if (!page.controls.value.edit) return
    if (change.kind === 'discount') draft.form.discount = change.amount
    else if (change.kind === 'notes') draft.form.notes = change.text
    else {
      const line = draft.lines[change.line]
      if (line && change.kind === 'remove') draft.lines.splice(change.line, 1)
      else if (line && !line.product.is_weighed) line.quantity = Math.max(1, line.quantity + (change.kind === 'plus' ? 1 : -1))
    }
  }

  /** Lets every call through, one at a time, making the step's edits (and maybe a second press) while they are on their way. */
  async function settle(page: ReturnType<typeof visit>, started: Promise<unknown> | null, step: Step) {
    let done = started === null
    void started?.finally(() => (done = true))
    const edits = [...step.edits]
    let idle = 0
    while (idle < 3) {
      await new Promise((resolve) => setTimeout(resolve, 0))
      if (page.sending.value) expect(page.controls.value).toMatchObject({ edit: false, save: false, payNow: false, panel: false, confirm: false })
      const change = edits.shift()
      if (change) apply(page, change)
      if (step.pressAgain && page.sending.value) {
        step = { ...step, pressAgain: false }
        const posts = service.state.creates.length
        await page.pay(paidInFull(page.totals.value.total))
        await page.saveUnpaid()
        expect(service.state.creates.length).toBe(posts)
      }
      const gate = service.state.gates.shift()
      if (gate) gate()
      idle = !gate && done && !page.sending.value && edits.length === 0 ? idle + 1 : 0
    }
    await started
  }

  const ticketLines = (text: string) => text.split('\n').filter((line) => /^#B#.+ (x \d+|- [\d\u00a0 ]+ g)$/.test(line))
  const bodyLines = (body: SaleCreateBody) =>
    body.items
      .map((item) => ({ item, product: CATALOGUE.find((p) => p.id === item.product_id)! }))
      .filter(({ product }) => product.is_kitchen)
      .map(({ item, product }) => (product.is_weighed ? `#B#${product.name} - ${item.quantity} g` : `#B#${product.name} x ${item.quantity}`))

  test.prop([fc.array(step, { minLength: 1, maxLength: 10 }), fates])(
    'edits made on the way never reach the kitchen; every state leaves a control to use; one POST and one ticket per sale',
    async (steps, given) => {
      sessionStorage.clear()
      localStorage.clear()
      signedIn()
      resetService({ fates: [...given], holding: true })
      kitchen = []
      left = 0
      let page = visit()
      page.pick({ product: plov, quantity: 1 })
      for (const current of steps) {
        const posts = service.state.creates.length
        let started: Promise<unknown> | null = null
        if (current.action === 'pay') {
          if (!page.panelOpen.value) page.panelOpen.value = page.controls.value.payNow
          if (page.panelOpen.value) started = page.pay(paidInFull(page.totals.value.total))
        } else if (current.action === 'save') started = page.saveUnpaid()
        else if (current.action === 'check') started = checkAll(page)
        else if (current.action === 'leave' || left > 0) {
          left = 0
          page = visit()
        } else if (current.action !== 'edit') {
          const status = current.action === 'cancelElsewhere' ? 'cancelled' : 'completed'
          for (const sale of service.state.sales.values()) if (sale.status === 'pending') sale.status = status
        }
        await settle(page, started, current)
        // At most one sale posted per confirmation.
        expect(service.state.creates.length - posts).toBeLessThanOrEqual(1)

        // At rest: some control can be used ("check again" while not known).
        expect(Object.values(page.controls.value).includes(true) || canCheck(page)).toBe(true)
      }
      expect(service.state.secondPosts).toBe(0)
      // One kitchen ticket per sale, holding exactly the kitchen lines of the body that made it.
      const ids = kitchenIds().map(Number)
      expect(new Set(ids).size).toBe(ids.length)
      kitchen.forEach((text, i) => {
        expect(ticketLines(text)).toEqual(bodyLines(service.state.bodies.get(ids[i]) as SaleCreateBody))
      })
      for (const id of service.state.told) {
        if (bodyLines(service.state.bodies.get(id) as SaleCreateBody).length) expect(ids).toContain(id)
      }
    },
  )
})

describe('an unfinished cart is kept', () => {
  /** The counter as it comes back after the language switch's reload: a new program state, the same session storage. */
  function reload() {
    signedIn()
    return visit()
  }

  it('across leaving and the reload, until a sale; the memory of sales made outlives both', async () => {
    const first = visit()
    first.pick({ product: plov, quantity: 2 })
    first.addExtra({ extra: EXTRAS[0], price: 5000 })
    const draft = useCounterStore().draft
    Object.assign(draft.form, { sale_type: 'delivery', deliveryAddress: 'Navoi 5', deliveryPhone: '901', notes: 'hot', discount: '1000' })
    const shown = (page: ReturnType<typeof visit>) => ({
      form: { ...page.cart.value.form },
      lines: page.cart.value.lines.map((line) => [line.product.id, line.quantity]),
      extras: page.cart.value.extras.map((entry) => [entry.extra.id, entry.price]),
    })
    const left = shown(first)
    expect(shown(visit())).toEqual(left)
    const again = reload()
    expect(shown(again)).toEqual(left)
    expect(again.controls.value.save).toBe(true)

    await again.saveUnpaid()
    expect(kitchenIds()).toEqual(['1'])
    expect(reload().cart.value.lines).toEqual([])
    // The sale is known after the reload: its ticket never goes again, nor is it taken for another sale.
    expect(useCounterStore().knowsSale(1)).toBe(true)
    expect(useCounterStore().claimSale(1)).toBe(false)
  })

  it('ends at sign-out: the cart is forgotten, the memory of sales made stays', async () => {
    visit().pick({ product: plov, quantity: 1 })
    useCounterStore().claimSale(7)
    useAuthStore().clearAuth()
    expect(reload().cart.value.lines).toEqual([])
    expect(useCounterStore().claimSale(7)).toBe(false)
  })

  it('a sign-out while the sale is on its way keeps nothing of it: the next sign-in finds the counter free', async () => {
    service.state.holding = true
    const first = visit()
    first.pick({ product: plov, quantity: 1 })
    const paying = first.pay(paidInFull(first.totals.value.total))
    await vi.waitFor(() => expect(service.state.gates).toHaveLength(1))
    useAuthStore().clearAuth()
    service.state.holding = false
    service.state.gates.shift()!()
    await paying
    expect(service.state.sales.get(1)?.status).toBe('completed')
    expect(service.state.completesSent).toEqual([])
    expect([left, kitchenIds()]).toEqual([0, ['1']])
    expect(reload().cart.value.lines).toEqual([])
  })

  it('is another user\'s no more: a cart left by one user is not shown to the next', () => {
    const auth = useAuthStore()
    auth.user = { id: 2, name: 'Kamola', permissions: [], roles: [] }
    visit().pick({ product: plov, quantity: 1 })
    setActivePinia(createPinia())
    useAuthStore().user = { id: 3, name: 'Rustam', permissions: [], roles: [] }
    expect(visit().cart.value.lines).toEqual([])
  })

  it('a refusing storage leaves the counter working, the cart kept while the program runs', async () => {
    const refuse = () => {
      throw new DOMException('refused', 'QuotaExceededError')
    }
    vi.stubGlobal('sessionStorage', { getItem: refuse, setItem: refuse, removeItem: refuse, clear: refuse })
    try {
      const first = visit()
      first.pick({ product: plov, quantity: 1 })
      expect(visit().cart.value.lines).toHaveLength(1)
      await visit().saveUnpaid()
      expect(service.state.creates).toHaveLength(1)
      expect(reload().cart.value.lines).toEqual([])
    } finally {
      vi.unstubAllGlobals()
    }
  })

  it('is checked against the catalogue loaded now before it can be sent', () => {
    visit().pick({ product: somsa, quantity: 2 })
    visit().pick({ product: bread, quantity: 1 })
    signedIn()
    const page = useCounterSale({ printKitchen: async () => undefined, printReceipt: async () => undefined }, async () => undefined)
    expect(page.controls.value.save).toBe(false)
    page.extrasLoaded(EXTRAS)
    expect(page.controls.value.save).toBe(false)
    // Самса is no longer on sale; Лепёшка costs more now.
    page.catalogueLoaded([plov, { ...somsa, is_sale: false }, { ...bread, price: 6000 }])
    expect(page.cart.value.lines.map((line) => [line.product.name, line.quantity, line.product.price])).toEqual([['Лепёшка', 1, 6000]])
    expect(page.notice.value).toBe('Убраны из корзины, так как больше не продаются: Самса. Цена изменилась: Лепёшка.')
    expect(page.controls.value.save).toBe(true)
  })
})
