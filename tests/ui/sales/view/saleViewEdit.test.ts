// The sale view's edit against the service in memory: each update can be answered, refused, or
// lost on its way before or after the service stored it (no answer, a 5xx, an answer that cannot
// be read), and each read-back answered or lost, while the cart is edited meanwhile.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useSalesStore } from '@/core/stores/sales'
import type { Sale, SaleUpdateBody } from '@/core/types/sales'
import { dish, extra, names } from '../../records/builders'
import { SETTLING_MS } from '@/composables/useChanges'

type Fate = 'given' | 'refused' | 'invalid' | 'lostBefore' | 'lostAfter' | 'brokeBefore' | 'brokeAfter' | 'unreadable'

const service = vi.hoisted(() => {
  type Line = { product_id: number; quantity: number }
  type ExtraLine = { extra_id: number; price: number }
  const state = {
    sale: { status: 'pending', items: [] as Line[], extras: [] as ExtraLine[], discount: 0, notes: null as string | null },
    products: new Map<number, Record<string, unknown>>(),
    fates: [] as string[],
    /** how each read of the sale goes: answered, or lost */
    reads: [] as boolean[],
    /** every update body that reached the service, and whether it was stored */
    updates: [] as { body: unknown; stored: boolean }[],
    /** an update on its way waits here until the test lets it go on */
    gate: null as null | (() => void),
  }
  const lost = () => Object.assign(new Error('Network Error'), { isAxiosError: true })
  const broke = () => Object.assign(new Error('500'), { isAxiosError: true, response: { status: 500, data: {} } })
  const invalid = (message: string) => Object.assign(new Error('422'), { isAxiosError: true, response: { status: 422, data: { message } } })
  const record = () => {
    const s = state.sale
    const items = s.items.map((line, i) => {
      const product = state.products.get(line.product_id) as { price: number; name: string }
      return { id: i + 1, product_id: line.product_id, product, product_name: product.name, quantity: line.quantity, price: product.price, total: product.price * line.quantity }
    })
    const extras = s.extras.map((line, i) => ({ id: i + 1, extra_id: line.extra_id, extra_name: `Extra ${line.extra_id}`, price: line.price, created_at: '' }))
    const subtotal = items.reduce((sum, item) => sum + item.total, 0) + extras.reduce((sum, line) => sum + line.price, 0)
    return {
      id: 1, receipt_number: 'R-1', sale_type: 'takeaway', status: s.status, items, extras, payments: [],
      items_subtotal: 0, extras_total: 0, subtotal, service_fee_percent: 0, service_fee: 0, discount: s.discount,
      total: subtotal - s.discount, debt_remaining: 0, notes: s.notes, created_at: '',
    }
  }
  const salesApi = {
    getById: async () => {
      if (state.reads.shift() === false) throw lost()
      return { success: true, sale: record() }
    },
    /** what a read would answer, without one */
    recordNow: () => record(),
    update: async (_id: number, body: { items: Line[]; extras: ExtraLine[]; discount: number; notes?: string | null }) => {
      const fate = state.fates.shift() ?? 'given'
      await new Promise<void>((resolve) => (state.gate = resolve))
      state.gate = null
      const entry = { body: JSON.parse(JSON.stringify(body)), stored: false }
      state.updates.push(entry)
      if (fate === 'lostBefore') throw lost()
      if (fate === 'brokeBefore') throw broke()
      if (state.sale.status !== 'pending') throw invalid('Only a pending sale can be changed.')
      if (fate === 'refused') return { success: false, message: 'Refused' }
      if (fate === 'invalid') throw invalid('The quantity must be at least 1.')
      if (body.items.some((line) => !(line.quantity > 0)) || body.discount < 0) throw invalid('Invalid body')
      Object.assign(state.sale, {
        items: body.items.map((line) => ({ ...line })),
        extras: body.extras.map((line) => ({ ...line })),
        discount: body.discount,
        notes: body.notes === undefined ? state.sale.notes : body.notes?.trim() || null,
      })
      entry.stored = true
      if (fate === 'lostAfter') throw lost()
      if (fate === 'brokeAfter') throw broke()
      if (fate === 'unreadable') return '<html>' as never
      return { success: true, sale: record() }
    },
  }
  return { state, salesApi }
})

vi.mock('@/core/api/sales', () => ({ salesApi: service.salesApi }))

const { useSaleEdit } = await import('@/pages/sales/view/useSaleEdit')
const { useSaleChanges } = await import('@/pages/sales/view/useSaleChanges')

const CATALOGUE = [dish(1, 'Плов', 45000), dish(2, 'Manti', 30000), dish(6, 'Лепёшка', 5000, { is_kitchen: false })]
const EXTRAS = [1, 2].map((id) => extra(id, { name: `Extra ${id}`, name_translations: names(`Extra ${id}`, '', '') }))

let kitchen: string[]
let consoleError: ReturnType<typeof vi.spyOn>

function reset(items: { product_id: number; quantity: number }[], fates: Fate[] = []) {
  setActivePinia(createPinia())
  sessionStorage.clear()
  service.state.products = new Map(CATALOGUE.map((p) => [p.id, p as unknown as Record<string, unknown>]))
  service.state.sale = { status: 'pending', items: items.map((line) => ({ ...line })), extras: [], discount: 0, notes: null }
  service.state.fates = [...fates]
  service.state.reads = []
  service.state.updates = []
  service.state.gate = null
  kitchen = []
}

beforeEach(() => {
  // The lanes' own read-backs run only when a test moves the clock: no run depends on how fast it goes.
  vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] })
  reset([{ product_id: 6, quantity: 1 }])
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  vi.useRealTimers()
  consoleError.mockRestore()
})

/** The sale view with its edit dialog, as the page wires them. */
async function saleView() {
  const sales = useSalesStore()
  await sales.fetchSale(1)
  const view = { open: false, reloads: [] as Promise<unknown>[] }
  const changes = useSaleChanges({
    saleId: () => 1,
    printKitchen: (text) => void kitchen.push(text),
    reload: () => void view.reloads.push(sales.fetchSale(1).catch(() => undefined)),
    closeEdit: () => (view.open = false),
    closeCompletion: () => undefined,
  })
  changes.enter(1)
  const edit = useSaleEdit({
    saleId: () => 1,
    sale: () => sales.currentSale,
    extras: () => EXTRAS,
    lane: () => changes.lane.value,
    save: changes.saveEdit,
    close: () => (view.open = false),
  })
  function openDialog() {
    view.open = true
    edit.open()
  }
  /** Save, let `meanwhile` run while the update is on its way, then let the service answer. */
  async function save(meanwhile: () => void = () => undefined) {
    const done = edit.save()
    await vi.waitFor(() => expect(service.state.gate).not.toBeNull(), { interval: 1 })
    meanwhile()
    service.state.gate?.()
    const outcome = await done
    await Promise.all(view.reloads)
    return outcome
  }
  return { sales, view, edit, changes, openDialog, save }
}

/** The lines of every kitchen ticket printed, as "name x quantity". */
const ticketLines = () => kitchen.map((text) => [...text.matchAll(/^#B#(.+ x \d+)$/gm)].map((m) => m[1]))

/** What the service holds, as the view would show it. */
const held = async () => shown(service.salesApi.recordNow() as unknown as Sale)

/** What the view shows of the sale, in the service's terms. */
function shown(sale: Sale | null) {
  return {
    status: sale?.status,
    items: (sale?.items ?? []).map((item) => ({ product_id: item.product_id, quantity: Number(item.quantity) })),
    extras: (sale?.extras ?? []).map((line) => ({ extra_id: line.extra_id, price: Number(line.price) })),
    discount: Number(sale?.discount),
    notes: sale?.notes ?? null,
  }
}

describe('saving the edit while the cart is edited meanwhile', () => {
  it('sends, prints and shows what was confirmed: Manti x 4 added on the way goes nowhere', async () => {
    const { sales, edit, openDialog, save } = await saleView()
    openDialog()
    edit.pick({ product: CATALOGUE[0], quantity: 1 })
    expect(
      await save(() => {
        // The grid says no while the update is on its way...
        edit.pick({ product: CATALOGUE[1], quantity: 4 })
        edit.addExtra({ extra: EXTRAS[0], price: 10000 })
        expect(edit.copy.lines).toHaveLength(2)
        // ...and a live copy changed all the same is not what was sent, cooked or shown.
        edit.copy.lines.push({ product: CATALOGUE[1], quantity: 4, isNew: true })
        edit.copy.lines[1].quantity = 3
        edit.copy.form.notes = 'later'
      }),
    ).toBe('saved')
    expect(service.state.updates.map((u) => u.body)).toEqual([
      { items: [{ product_id: 6, quantity: 1 }, { product_id: 1, quantity: 1 }], extras: [], discount: 0 },
    ])
    expect(ticketLines()).toEqual([['Плов x 1']])
    expect(shown(sales.currentSale)).toEqual(await held())
  })

  it.each<[Fate, string, number, boolean]>([
    // fate, outcome, tickets, dialog still open
    ['lostAfter', 'saved', 1, false],
    ['lostBefore', 'kept', 0, true],
    ['refused', 'kept', 0, true],
    ['invalid', 'kept', 0, true],
  ])('an update %s: %s, %i kitchen ticket(s); a retry after it prints the added line once', async (fate, outcome, tickets, open) => {
    reset([{ product_id: 6, quantity: 1 }], [fate])
    const { view, edit, changes, openDialog, save } = await saleView()
    openDialog()
    edit.pick({ product: CATALOGUE[1], quantity: 2 })
    expect(await save()).toBe(outcome)
    // No answer: it may still land, so the dialog stays locked and it is read back, never sent
    // again, until it no longer can.
    const mayLand = fate === 'lostBefore'
    expect([kitchen.length, view.open, edit.sending.value, changes.lane.value.unsettled.value]).toEqual([tickets, open, mayLand, mayLand])
    if (mayLand) {
      vi.setSystemTime(Date.now() + SETTLING_MS)
      expect([await changes.lane.value.checkAgain(), service.state.updates.length, edit.sending.value]).toEqual(['notHeld', 1, false])
    }
    if (open) {
      expect(await save()).toBe('saved')
      expect(ticketLines()).toEqual([['Manti x 2']])
    }
  })

  it('a sale completed elsewhere meanwhile closes the dialog: nothing left to edit, nothing printed', async () => {
    const { sales, view, edit, openDialog, save } = await saleView()
    openDialog()
    edit.pick({ product: CATALOGUE[0], quantity: 1 })
    service.state.sale.status = 'completed'
    expect(await save()).toBe('gone')
    expect([view.open, kitchen.length, sales.currentSale?.status]).toEqual([false, 0, 'completed'])
  })
})

describe('any sequence of edits, saves and answers', () => {
  const edits = fc.array(
    fc.oneof(
      fc.record({ kind: fc.constant('pick' as const), product: fc.integer({ min: 0, max: 2 }), quantity: fc.integer({ min: 1, max: 5 }) }),
      fc.record({ kind: fc.constant('bump' as const), line: fc.nat(4), by: fc.integer({ min: -2, max: 3 }) }),
      fc.record({ kind: fc.constant('remove' as const), line: fc.nat(4) }),
      fc.record({ kind: fc.constant('extra' as const), extra: fc.integer({ min: 0, max: 1 }), price: fc.integer({ min: 0, max: 20000 }) }),
      fc.record({ kind: fc.constant('discount' as const), amount: fc.integer({ min: 0, max: 200000 }) }),
      fc.record({ kind: fc.constant('notes' as const), text: fc.constantFrom('', ' Без лука ', 'Острое') }),
    ),
    { maxLength: 4 },
  )
  type Edit = typeof edits extends fc.Arbitrary<(infer E)[]> ? E : never
  const step = fc.oneof(
    { arbitrary: fc.record({ kind: fc.constant('open' as const) }), weight: 2 },
    { arbitrary: fc.record({ kind: fc.constant('edit' as const), edits }), weight: 4 },
    {
      arbitrary: fc.record({
        kind: fc.constant('save' as const),
        fate: fc.constantFrom<Fate>('given', 'refused', 'invalid', 'lostBefore', 'lostAfter', 'brokeBefore', 'brokeAfter', 'unreadable'),
        reads: fc.array(fc.boolean(), { maxLength: 3 }),
        meanwhile: edits,
      }),
      weight: 4,
    },
    { arbitrary: fc.record({ kind: fc.constant('check' as const), reads: fc.array(fc.boolean(), { maxLength: 2 }) }), weight: 2 },
    { arbitrary: fc.record({ kind: fc.constant('close' as const) }), weight: 1 },
    { arbitrary: fc.record({ kind: fc.constant('completeElsewhere' as const) }), weight: 1 },
  )

  test.prop([fc.array(step, { minLength: 1, maxLength: 10 })], { numRuns: 300 })(
    'the kitchen gets exactly the added lines of each stored body, once; the view shows what the service holds; a way out always',
    async (steps) => {
      reset([{ product_id: 6, quantity: 1 }, { product_id: 1, quantity: 2 }])
      const { sales, view, edit, changes, openDialog, save } = await saleView()
      const lane = () => changes.lane.value
      openDialog()
      // As the screen's controls change the copy: a locked control is not there to use, which the
      // copy itself does not know, so edits made meanwhile reach the live copy as they would.
      const apply = (e: Edit) => {
        const lines = edit.copy.lines
        if (e.kind === 'pick' && edit.sending.value) lines.push({ product: CATALOGUE[e.product], quantity: e.quantity, isNew: true })
        else if (e.kind === 'pick') edit.pick({ product: CATALOGUE[e.product], quantity: e.quantity })
        else if (e.kind === 'bump' && lines.length) lines[e.line % lines.length].quantity = Math.max(1, lines[e.line % lines.length].quantity + e.by)
        else if (e.kind === 'remove' && lines.length) lines.splice(e.line % lines.length, 1)
        else if (e.kind === 'extra' && !edit.copy.extras.some((x) => x.extra.id === EXTRAS[e.extra].id)) edit.addExtra({ extra: EXTRAS[e.extra], price: e.price })
        else if (e.kind === 'discount') edit.copy.form.discount = e.amount
        else if (e.kind === 'notes') edit.copy.form.notes = e.text
      }
      // The added kitchen lines of each update the service stored, in order.
      const storedTickets: string[][] = []
      for (const s of steps) {
        if (s.kind === 'open') {
          if (!view.open && sales.currentSale?.status === 'pending' && !lane().locked.value) openDialog()
        } else if (s.kind === 'close') {
          edit.close()
        } else if (s.kind === 'completeElsewhere') {
          service.state.sale.status = 'completed'
        } else if (s.kind === 'check') {
          service.state.reads = [...s.reads]
          await lane().checkAgain()
          await Promise.all(view.reloads)
        } else if (view.open && s.kind === 'edit') {
          s.edits.forEach(apply)
        } else if (view.open && s.kind === 'save' && edit.canSave.value) {
          const confirmed = JSON.parse(JSON.stringify(edit.copy.lines)) as typeof edit.copy.lines
          const added = confirmed.filter((line) => line.isNew && line.product.is_kitchen).map((line) => `${line.product.name} x ${line.quantity}`)
          const sentBefore = service.state.updates.length
          const before = JSON.parse(JSON.stringify(service.state.sale)) as typeof service.state.sale
          service.state.fates = [s.fate]
          service.state.reads = [...s.reads]
          await save(() => s.meanwhile.forEach(apply))
          const sent = service.state.updates.slice(sentBefore)
          // One update per save, built from the lines as confirmed; a check never sends it again.
          expect(sent).toHaveLength(1)
          expect((sent[0].body as SaleUpdateBody).items).toEqual(confirmed.map((line) => ({ product_id: line.product.id, quantity: line.quantity })))
          // The service holds the edit when it stored it, or when it held exactly that already: read
          // back, the two cannot be told apart, and the edit is the service's either way.
          const body = sent[0].body as SaleUpdateBody
          const heldAlready =
            before.status === 'pending' &&
            JSON.stringify([before.items, before.extras, before.discount]) === JSON.stringify([body.items, body.extras, body.discount]) &&
            (body.notes === undefined || (before.notes ?? '') === (body.notes?.trim() ?? ''))
          if ((sent[0].stored || (heldAlready && s.fate !== 'refused' && s.fate !== 'invalid')) && added.length) storedTickets.push(added)
          // Settled and read again, the view then shows what the service holds.
          if (!lane().unsettled.value && s.reads.every(Boolean)) expect(shown(sales.currentSale)).toEqual(await held())
        }
        // Never a state without a way on: no request left on its way; locked only with "check again" offered.
        expect(lane().sending.value).toBe(false)
        if (edit.sending.value) expect(lane().canCheck.value).toBe(true)
      }
      // Every stored edit was cooked once; one still not known may wait for its check.
      const printed = ticketLines()
      if (lane().unsettled.value && printed.length < storedTickets.length) expect(printed).toEqual(storedTickets.slice(0, -1))
      else expect(printed).toEqual(storedTickets)
    },
  )
})
