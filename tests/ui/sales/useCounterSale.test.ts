import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useCounterStore } from '@/core/stores/counter'
import { useAuthStore } from '@/core/stores/auth'
import { emptyDebtForm, emptySearchState, splitResult, startingRows } from '@/core/money'
import type { Extra, Product } from '@/core/types/catalogue'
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
    /** while set, every call waits on its way until the test lets it through */
    holding: false,
    gates: [] as Array<() => void>,
    /** the body each sale was created from */
    bodies: new Map<number, unknown>(),
    /** sales the cashier chose to leave pending */
    leftPending: [] as number[],
  }
  const fate = () => state.fates.shift() ?? 'given'
  const lost = () => Object.assign(new Error('Network Error'), { isAxiosError: true })
  const invalid = (message: string) => Object.assign(new Error('422'), { isAxiosError: true, response: { status: 422, data: { message } } })
  async function answer<T>(work: () => T): Promise<T | { success: false; message: string }> {
    if (state.holding) await new Promise<void>((resolve) => state.gates.push(resolve))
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
          // A sale paid at the counter and left pending is the counter's to complete, unless the cashier left it pending.
          const waiting = (id: number) =>
            state.sales.get(id)?.status === 'pending' && !state.leftPending.includes(id) && (state.bodies.get(id) as { payments: unknown[] }).payments.length > 0
          if (state.told.some(waiting)) state.secondPosts++
          state.creates.push(body)
          const id = state.nextId++
          state.sales.set(id, { id, status: state.createsPending ? 'pending' : 'completed' })
          state.bodies.set(id, body)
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
const { createBody } = await import('@/pages/sales/counterSale')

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

const product = (id: number, name: string, price: number, patch: Partial<Product> = {}): Product => ({
  ...plov,
  id,
  name,
  name_translations: { ru: name, uz_latin: name, uz_cyrillic: name },
  price,
  ...patch,
})
const somsa = product(4, 'Самса', 9000)
const bread = product(6, 'Лепёшка', 5000, { is_kitchen: false })
const kabob = product(9, 'Казан-кабоб', 160000, { is_weighed: true, netto: 'kg' })
const CATALOGUE = [plov, somsa, bread, kabob]
const EXTRAS: Extra[] = [1, 2].map((id) => ({ id, name: 'E' + id, name_translations: { ru: 'E' + id, uz_latin: 'E' + id, uz_cyrillic: 'E' + id }, is_active: true }))

let kitchen: string[]
let left: number
let consoleError: ReturnType<typeof vi.spyOn>

beforeEach(() => {
  setActivePinia(createPinia())
  sessionStorage.clear()
  Object.assign(service.state, { sales: new Map(), nextId: 1, createsPending: true, fates: [], creates: [], told: [], secondPosts: 0, holding: false, gates: [], bodies: new Map(), leftPending: [] })
  kitchen = []
  left = 0
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => consoleError.mockRestore())

/** The counter as a visit opens it. */
function visit() {
  const page = useCounterSale(
    { printKitchen: async (text) => void kitchen.push(text), printReceipt: async () => undefined },
    async () => void left++,
  )
  // As the page does once its loads have come.
  page.catalogueLoaded(CATALOGUE)
  page.extrasLoaded(EXTRAS)
  return page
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
    expect(again.cart.value.lines.map((line) => [line.product.id, line.quantity])).toEqual([[1, 2]])
    expect(again.restoredPanel.value?.rows).toEqual([{ payment_type_id: 1, amount: 90000 }])

    await again.pay(paidInFull(again.totals.value.total))
    expect(service.state.creates).toHaveLength(1)
    expect(service.state.sales.get(1)?.status).toBe('completed')
    expect(useCounterStore().held).toBeNull()
    expect(left).toBe(1)
    expect(kitchenIds()).toEqual(['1'])
  })

  it('a sale cancelled from its view is let go: its cart is the cashier\'s again, free to change', async () => {
    service.state.fates = ['given', 'lostBefore']
    const first = visit()
    first.pick({ product: plov, quantity: 1 })
    await first.pay(paidInFull(first.totals.value.total))
    service.state.sales.get(1)!.status = 'cancelled'

    const again = visit()
    await again.pay(paidInFull(again.totals.value.total))
    expect(again.errorText.value).toBe('Only a pending sale can be changed.')
    expect(again.locked.value).toBe(false)
    expect(useCounterStore().held).toBeNull()
    expect(visit().cart.value.lines.map((line) => [line.product.id, line.quantity])).toEqual([[1, 1]])
  })
})

describe('lost and refused answers', () => {
  const fates = fc.array(fc.constantFrom<Fate>('given', 'refused', 'invalid', 'lostBefore', 'lostAfter'), { maxLength: 12 })
  const steps = fc.array(fc.constantFrom('pay', 'leave', 'cancelElsewhere'), { minLength: 1, maxLength: 8 })

  test.prop([fates, steps, fc.boolean()])(
    'never post a cart again while its sale waits, and never send two kitchen tickets for one sale',
    async (given, actions, createsPending) => {
      setActivePinia(createPinia())
      sessionStorage.clear()
      Object.assign(service.state, { sales: new Map(), nextId: 1, createsPending, fates: [...given], creates: [], told: [], secondPosts: 0, holding: false, gates: [], bodies: new Map(), leftPending: [] })
      kitchen = []
      left = 0
      let page = visit()
      page.pick({ product: plov, quantity: 1 })
      for (const action of actions) {
        if (left > 0) break
        if (action === 'leave') {
          // A cart that was not held is gone with the visit, as the cashier sees it.
          page = visit()
          if (page.cart.value.lines.length === 0) page.pick({ product: plov, quantity: 1 })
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

describe('what was sent is what is held and cooked', () => {
  type Edit =
    | { kind: 'pick'; product: number; quantity: number }
    | { kind: 'plus' | 'minus' | 'remove'; line: number }
    | { kind: 'extra'; extra: number; price: number }
    | { kind: 'discount'; amount: number }
    | { kind: 'notes'; text: string }
  type Step = { action: 'pay' | 'save' | 'leave' | 'leavePending' | 'cancelElsewhere' | 'completeElsewhere' | 'edit'; edits: Edit[]; pressAgain: boolean }

  const edit = fc.oneof(
    fc.record({ kind: fc.constant('pick' as const), product: fc.nat({ max: CATALOGUE.length - 1 }), quantity: fc.integer({ min: 1, max: 900 }) }),
    fc.record({ kind: fc.constantFrom('plus' as const, 'minus' as const, 'remove' as const), line: fc.nat({ max: 5 }) }),
    fc.record({ kind: fc.constant('extra' as const), extra: fc.nat({ max: EXTRAS.length - 1 }), price: fc.integer({ min: 1, max: 50 }).map((n) => n * 1000) }),
    fc.record({ kind: fc.constant('discount' as const), amount: fc.integer({ min: 0, max: 20 }).map((n) => n * 1000) }),
    fc.record({ kind: fc.constant('notes' as const), text: fc.constantFrom('', 'Без лука', 'острый', '  ') }),
  )
  const step = fc.record({
    action: fc.constantFrom<Step['action']>('pay', 'pay', 'save', 'leave', 'leavePending', 'cancelElsewhere', 'completeElsewhere', 'edit'),
    edits: fc.array(edit, { maxLength: 4 }),
    pressAgain: fc.boolean(),
  })
  const fates = fc.array(fc.constantFrom<Fate>('given', 'refused', 'invalid', 'lostBefore', 'lostAfter'), { maxLength: 16 })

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
      if (page.sending.value) expect(page.controls.value).toMatchObject({ edit: false, save: false, payNow: false, panel: false, confirm: false, leavePending: false })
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
      idle = !gate && done && edits.length === 0 ? idle + 1 : 0
    }
    await started
  }

  const ticketLines = (text: string) => text.split('\n').filter((line) => /^#B#.+ (x \d+|- [\d\u00a0 ]+ g)$/.test(line))
  const bodyLines = (body: SaleCreateBody) =>
    body.items
      .map((item) => ({ item, product: CATALOGUE.find((p) => p.id === item.product_id)! }))
      .filter(({ product }) => product.is_kitchen)
      .map(({ item, product }) => (product.is_weighed ? `#B#${product.name} - ${item.quantity} g` : `#B#${product.name} x ${item.quantity}`))

  test.prop([fc.array(step, { minLength: 1, maxLength: 10 }), fates, fc.boolean()])(
    'edits made on the way never reach the kitchen or the held sale; every state leaves a control to use; one POST and one ticket per sale',
    async (steps, given, createsPending) => {
      setActivePinia(createPinia())
      sessionStorage.clear()
      Object.assign(service.state, { sales: new Map(), nextId: 1, createsPending, fates: [...given], creates: [], told: [], secondPosts: 0, holding: true, gates: [], bodies: new Map(), leftPending: [] })
      kitchen = []
      left = 0
      let page = visit()
      page.pick({ product: plov, quantity: 1 })
      for (const current of steps) {
        const posts = service.state.creates.length
        let started: Promise<unknown> | null = null
        if (current.action === 'pay') {
          if (!page.held.value && !page.panelOpen.value) page.panelOpen.value = page.controls.value.payNow
          if (page.held.value || page.panelOpen.value) started = page.pay(paidInFull(page.totals.value.total))
        } else if (current.action === 'save') started = page.saveUnpaid()
        else if (current.action === 'leave' || left > 0) {
          left = 0
          page = visit()
        } else if (current.action === 'leavePending') {
          const held = page.held.value
          page.leavePending()
          if (held && !page.held.value) service.state.leftPending.push(held.sale.id)
        }
        else if (current.action !== 'edit') {
          const status = current.action === 'cancelElsewhere' ? 'cancelled' : 'completed'
          for (const sale of service.state.sales.values()) if (sale.status === 'pending') sale.status = status
        }
        await settle(page, started, current)
        // At most one sale posted per confirmation.
        expect(service.state.creates.length - posts).toBeLessThanOrEqual(1)

        // At rest: some control can be used, and a held sale is the body that was sent.
        const controls = page.controls.value
        expect(Object.values(controls)).toContain(true)
        const held = useCounterStore().held
        if (held) {
          expect(controls).toMatchObject({ confirm: true, leavePending: true })
          expect(createBody(held.cart, held.result.payments, held.result.debt)).toEqual(service.state.bodies.get(held.sale.id))
        }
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
    setActivePinia(createPinia())
    return visit()
  }

  it('across leaving and the reload, until a sale; the kitchen memory outlives both', async () => {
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

    service.state.createsPending = false
    await again.saveUnpaid()
    expect(kitchenIds()).toEqual(['1'])
    expect(reload().cart.value.lines).toEqual([])
    // The sale's ticket went out before the reload: it never goes again.
    expect(useCounterStore().claimKitchenTicket(1)).toBe(false)
  })

  it('a held sale comes back after the reload and is read again: done elsewhere, the counter is free', async () => {
    service.state.fates = ['given', 'lostBefore']
    const first = visit()
    first.pick({ product: plov, quantity: 1 })
    await first.pay(paidInFull(first.totals.value.total))
    expect(useCounterStore().held?.sale.id).toBe(1)
    const again = reload()
    expect(again.held.value?.sale.id).toBe(1)
    service.state.sales.get(1)!.status = 'completed'
    const read = reload()
    await vi.waitFor(() => expect(read.held.value).toBeNull())
    expect(read.cart.value.lines).toEqual([])
    expect(read.controls.value.edit).toBe(true)
  })

  it('ends at sign-out: the held sale is let go (still pending on the service) and the cart is forgotten', async () => {
    service.state.fates = ['given', 'lostBefore']
    const first = visit()
    first.pick({ product: plov, quantity: 1 })
    await first.pay(paidInFull(first.totals.value.total))
    useCounterStore().claimKitchenTicket(7)
    useAuthStore().clearAuth()
    expect(useCounterStore().held).toBeNull()
    expect(service.state.sales.get(1)?.status).toBe('pending')
    expect(reload().cart.value.lines).toEqual([])
    expect(useCounterStore().claimKitchenTicket(7)).toBe(false)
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
    expect(service.state.sales.get(1)?.status).toBe('pending')
    expect(useCounterStore().held).toBeNull()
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
      service.state.createsPending = false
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
    setActivePinia(createPinia())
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
