// A room served while its requests are on their way: whatever is pressed meanwhile and however
// each answer ends, what is sent is what the dialog showed, what the kitchen gets is what the
// service holds, and a room that may show something else offers no money action, only the reload
// (or "check again" while a change is not known). A change whose answer is lost, before or after
// the service did the work, is read back and never sent again; its follow-ups run once when the
// service holds it, and never otherwise.
import { afterEach, beforeEach, expect, vi } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { createPinia, setActivePinia } from 'pinia'
import type { Room, RoomOrder } from '@/core/types/rooms'
import type { SaleExtra } from '@/core/types/sales'
import { useRoomOrdersStore, checkoutBody } from '@/core/stores/roomOrders'
import { useAppStore } from '@/core/stores/app'
import { useChangesStore } from '@/core/stores/changes'
import { useExtrasStore } from '@/core/stores/extras'
import { useCashboxStore } from '@/core/stores/cashbox'
import { buildKitchenTicket, buildRoomReceipt } from '@/core/receipt'
import { checkoutDue, readDiscount } from '@/core/money'
import { i18n, t } from '@/core/i18n'
import { useRoomService } from '@/pages/room-orders/useRoomService'
import { SETTLING_MS } from '@/composables/useChanges'
import { kitchenLines, kitchenTicketData, preBillData } from '@/pages/room-orders/roomService'
import { extra, names, product } from '../records/builders'

// How one request ends: answered; refused (success false, or a 422); no answer, a 5xx or a
// time-out before or after the work; or after the work an answer that cannot be read.
type Fate = 'given' | 'refused' | 'invalid' | 'lostBefore' | 'lostAfter' | 'brokeBefore' | 'brokeAfter' | 'timedOut' | 'unreadable'

// The service in memory, strict as the real one. Every request waits until the test settles it.
const service = vi.hoisted(() => {
  type Pending = { call: string; work: () => unknown; resolve: (answer: unknown) => void; reject: (failure: unknown) => void }
  const state = {
    room: null as unknown as Record<string, any>,
    products: [] as Array<Record<string, any>>,
    extras: [] as Array<Record<string, any>>,
    nextId: 100,
    pending: [] as Pending[],
    /** every request as it arrived: what and with which body */
    log: [] as Array<{ call: string; body?: unknown }>,
    /** the changes the service carried out, by kind of request */
    applied: [] as string[],
  }
  const refuse = (status: number, message: string) =>
    Object.assign(new Error(String(status)), { isAxiosError: true, response: { status, data: { message } } })
  const copy = <T>(value: T): T => JSON.parse(JSON.stringify(value))
  const occupied = () => {
    if (state.room.status !== 'occupied') throw refuse(422, 'The room is not occupied.')
  }
  // Integer sums only: the fee is the whole thousands, rounded down, of the percentage of the products.
  function totals() {
    const room = state.room
    for (const line of room.orders) {
      const cost = line.product.is_weighed ? Math.round((line.product.price * line.quantity) / 1000) : line.product.price * line.quantity
      line.total = cost
    }
    room.orders_total = room.orders.reduce((sum: number, line: { total: number }) => sum + line.total, 0)
    room.extras_total = room.extras.reduce((sum: number, line: { price: number }) => sum + line.price, 0)
    room.subtotal = room.orders_total + room.extras_total
    room.service_fee = Math.floor((room.orders_total * room.service_fee_percent) / 100 / 1000) * 1000
    room.total = room.subtotal + room.service_fee
  }
  const line = (id: number) => {
    const found = state.room.orders.find((l: { id: number }) => l.id === id)
    if (!found) throw refuse(404, 'No such line.')
    return found
  }
  const quantity = (q: unknown) => {
    if (!Number.isInteger(q) || (q as number) < 1) throw refuse(422, 'The quantity must be at least 1.')
    return q as number
  }
  function request(call: string, body: unknown, work: () => unknown): Promise<any> {
    state.log.push(body === undefined ? { call } : { call, body: copy(body) })
    return new Promise((resolve, reject) => state.pending.push({ call, work, resolve, reject }))
  }
  /** The kind of change a request is, as the follow-ups count them. */
  const kindOf = (call: string) =>
    call === 'POST line' ? 'addLine'
    : call.startsWith('PUT ') ? 'changeLine'
    : /^DELETE \d+$/.test(call) ? 'deleteLine'
    : call.endsWith('/extras') ? 'addExtra'
    : call.includes('/extras/') ? 'removeExtra'
    : call.endsWith('/checkout') ? 'checkout'
    : null
  const ok = (payload: Record<string, unknown> = {}) => ({ success: true, ...payload })
  const roomOrdersApi = {
    getRooms: () => request('GET board', undefined, () => ok({ rooms: [copy(state.room)] })),
    getRoom: (id: number) => request(`GET ${id}`, undefined, () => ok({ room: copy(state.room) })),
    addOrder: (roomId: number, productId: number, q: number) =>
      request('POST line', { room_id: roomId, product_id: productId, quantity: q }, () => {
        occupied()
        const product = state.products.find((p) => p.id === productId)!
        state.room.orders.push({ id: state.nextId++, product: copy(product), product_name: product.name, quantity: quantity(q), price: product.price, total: 0 })
        totals()
        return ok()
      }),
    updateOrder: (lineId: number, q: number) =>
      request(`PUT ${lineId}`, { quantity: q }, () => {
        occupied()
        line(lineId).quantity = quantity(q)
        totals()
        return ok()
      }),
    deleteOrder: (lineId: number) =>
      request(`DELETE ${lineId}`, undefined, () => {
        occupied()
        state.room.orders.splice(state.room.orders.indexOf(line(lineId)), 1)
        totals()
        return ok()
      }),
    checkout: (roomId: number, body: { payments: Array<{ amount: number }>; discount?: number }) =>
      request(`POST ${roomId}/checkout`, body, () => {
        occupied()
        const paid = body.payments.reduce((sum, p) => sum + p.amount, 0)
        if (body.payments.some((p) => !(p.amount > 0))) throw refuse(422, 'A payment must be above 0.')
        if (paid < Math.max(0, state.room.total - (body.discount ?? 0))) throw refuse(422, 'Not covered.')
        Object.assign(state.room, { status: 'available', orders: [], extras: [] })
        totals()
        return ok()
      }),
  }
  const extrasApi = {
    addToRoom: (roomId: number, extraId: number, price: number) =>
      request(`POST ${roomId}/extras`, { extra_id: extraId, price }, () => {
        occupied()
        if (!(price > 0) || state.room.extras.some((l: { extra_id: number }) => l.extra_id === extraId)) throw refuse(422, 'Refused.')
        const extra = state.extras.find((e) => e.id === extraId)!
        state.room.extras.push({ id: state.nextId++, extra_id: extraId, extra_name: extra.name, price, created_at: '' })
        totals()
        return ok()
      }),
    removeFromRoom: (roomId: number, lineId: number) =>
      request(`DELETE ${roomId}/extras/${lineId}`, undefined, () => {
        occupied()
        const at = state.room.extras.findIndex((l: { id: number }) => l.id === lineId)
        if (at === -1) throw refuse(404, 'No such line.')
        state.room.extras.splice(at, 1)
        totals()
        return ok()
      }),
  }
  /** Ends the oldest request waiting. */
  function settle(fate: string) {
    const { call, work, resolve, reject } = state.pending.shift()!
    const lost = Object.assign(new Error('Network Error'), { isAxiosError: true })
    const broke = (status: number) => Object.assign(new Error(String(status)), { isAxiosError: true, response: { status, data: {} } })
    if (fate === 'lostBefore') return reject(lost)
    if (fate === 'brokeBefore') return reject(broke(500))
    if (fate === 'refused') return resolve({ success: false, message: 'Refused' })
    if (fate === 'invalid') return reject(refuse(422, 'Invalid'))
    let answer: unknown
    try {
      answer = work()
    } catch (failure) {
      return reject(failure)
    }
    const kind = kindOf(call)
    if (kind) state.applied.push(kind)
    if (fate === 'lostAfter') return reject(lost)
    if (fate === 'brokeAfter') return reject(broke(503))
    if (fate === 'timedOut') return reject(broke(408))
    if (fate === 'unreadable') return resolve('<html>Bad gateway</html>')
    resolve(answer)
  }
  return { state, roomOrdersApi, extrasApi, settle, totals }
})

vi.mock('@/core/api/roomOrders', () => ({ roomOrdersApi: service.roomOrdersApi }))
vi.mock('@/core/api/extras', async (original) => {
  const real = (await original()) as { extrasApi: object }
  return { ...real, extrasApi: { ...real.extrasApi, ...service.extrasApi } }
})

const PRODUCTS = [
  product(1, { name: 'Плов', price: 45000, is_kitchen: true }),
  product(2, { name: 'Шашлык', price: 180000, netto: 'g', is_weighed: true, is_kitchen: true }),
  product(3, { name: 'Лепёшка', price: 5000 }),
]
const EXTRAS = [
  { ...extra(1, { name: 'Караоке' }), price: 0 },
  { ...extra(2, { name: 'Торт' }), price: 0 },
]

function seedRoom() {
  const [plov, shashlik] = PRODUCTS
  service.state.room = {
    id: 2,
    name: 'Зал 2',
    name_translations: names('Зал 2'),
    status: 'occupied',
    status_label: 'Занята',
    note: 'Стол у окна',
    orders: [
      { id: 11, product: { ...plov }, product_name: plov.name, quantity: 1, price: plov.price, total: 0 },
      { id: 12, product: { ...shashlik }, product_name: shashlik.name, quantity: 750, price: shashlik.price, total: 0 },
    ],
    extras: [{ id: 21, extra_id: 2, extra_name: 'Торт', price: 50000, created_at: '' }],
    service_fee_percent: 10,
  }
  service.totals()
}

type Kind =
  | 'plus' | 'minus' | 'type' | 'add' | 'delete' | 'addExtra' | 'removeExtra' | 'kitchen' | 'preBill' | 'checkout'
  | 'reload' | 'check' | 'reopen' | 'revisit' | 'discount' | 'wait'
type Press = { kind: Kind; pick: number; grams: number }

const press = fc.record({
  // The reload and "check again" thrice as often: a stale room, or a change not known, is left only through them.
  kind: fc.constantFrom<Kind>(
    'plus', 'minus', 'type', 'add', 'delete', 'addExtra', 'removeExtra', 'kitchen', 'preBill', 'checkout',
    'reload', 'reload', 'reload', 'check', 'check', 'check', 'reopen', 'revisit', 'discount', 'wait',
  ),
  pick: fc.nat(15),
  grams: fc.integer({ min: 1, max: 5000 }),
})
const FATES: Fate[] = ['given', 'refused', 'invalid', 'lostBefore', 'lostAfter', 'brokeBefore', 'brokeAfter', 'timedOut', 'unreadable']
const fates = fc.array(fc.constantFrom<Fate>(...FATES), { maxLength: 40 })
// Whether each kitchen ticket prints; the printer tells of its own failures.
const printers = fc.array(fc.boolean(), { maxLength: 10 })

let printed: Array<{ kind: 'kitchen' | 'receipt'; text: string }>

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] })
  vi.setSystemTime(new Date(2025, 2, 14, 19, 35))
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
})

/** What the dialog shows of a room, side by side with what the service holds. */
const view = (room: Pick<Room, 'orders' | 'extras' | 'total' | 'status'>) => ({
  status: room.status,
  orders: room.orders.map((l: RoomOrder) => [l.id, l.quantity]),
  extras: (room.extras ?? []).map((l: SaleExtra) => [l.id, l.extra_id]),
  total: Number(room.total),
})
const held = () => service.state.room as unknown as Room
const tick = () => new Promise((resolve) => setTimeout(resolve, 0))

/** The follow-ups each kind of change shows once the service holds it: its success toast. */
function followUpsOf(toasts: Array<{ message: string; type: string; timeout?: number }>) {
  const count = (message: string) => toasts.filter((toast) => toast.type === 'success' && toast.message === message).length
  return {
    addLine: toasts.filter((toast) => toast.type === 'success' && toast.timeout === 1500).length,
    deleteLine: count(t('roomOrders.messages.orderDeleted')),
    addExtra: count(t('extras.messages.added')),
    removeExtra: count(t('extras.messages.removed')),
    checkout: count(t('roomOrders.messages.checkoutSuccess')),
  }
}
const appliedOf = (applied: string[]) => {
  const count = (kind: string) => applied.filter((entry) => entry === kind).length
  return { addLine: count('addLine'), deleteLine: count('deleteLine'), addExtra: count('addExtra'), removeExtra: count('removeExtra'), checkout: count('checkout') }
}

test.prop([fc.array(press, { minLength: 1, maxLength: 14 }), fc.array(fc.array(press, { maxLength: 3 }), { maxLength: 40 }), fates, printers], { numRuns: 200 })(
  'sends what was shown once, cooks what is held, follows up only what the service holds, and a stale room offers only the reload',
  async (presses, meanwhile, given, printing) => {
    setActivePinia(createPinia())
    sessionStorage.clear()
    Object.assign(service.state, { products: PRODUCTS, extras: EXTRAS, nextId: 100, pending: [], log: [], applied: [] })
    seedRoom()
    printed = []
    const store = useRoomOrdersStore()
    store.rooms = [JSON.parse(JSON.stringify(held()))]
    useExtrasStore().extras = EXTRAS as never
    vi.spyOn(useCashboxStore(), 'fetchBalance').mockResolvedValue({ success: true } as never)
    const toasts: Array<{ message: string; type: string; timeout?: number }> = []
    vi.spyOn(useAppStore(), 'showToast').mockImplementation((message, type = 'success', timeout) => {
      toasts.push({ message, type, timeout })
    })
    const printerFates = [...printing]
    let kitchenPrinted = 0
    const printer = {
      printKitchen: async (text: string) => {
        if (printerFates.shift() === false) return false
        printed.push({ kind: 'kitchen', text })
        kitchenPrinted++
        return true
      },
      printReceipt: async (text: string) => (printed.push({ kind: 'receipt', text }), true),
    }
    let page = useRoomService(printer)
    page.clickCard(store.rooms[0])
    const answers = [...given]
    const edits = [...meanwhile]
    // What the test expects to have been sent and printed, in order.
    const sent: Array<{ call: string; body?: unknown }> = []
    const expected: typeof printed = []

    const lineOf = (pick: number, weighed: boolean) => {
      const lines = (page.current.value?.orders ?? []).filter((l) => (l.product?.is_weighed === true) === weighed)
      return lines.length ? lines[pick % lines.length] : null
    }

    /** Presses as a person would; gives what it should send (nothing when the dialog does not offer it). */
    function act({ kind, pick, grams }: Press): Promise<unknown> {
      const room = page.current.value
      const allowed = page.allowed.value
      const offer = (yes: boolean, call: string, body?: unknown) => {
        if (yes) sent.push(body === undefined ? { call } : { call, body })
      }
      if (kind === 'reopen') {
        const wasOpen = page.dialogs.room
        page.closeRoomDialog()
        // A dialog whose request is on its way cannot be closed. One whose change is not known can:
        // the lane stays locked, so opened again it sends nothing twice (the changes sent tell).
        if (page.lane.sending.value) expect(page.dialogs.room).toBe(wasOpen)
        const card = store.rooms.find((r) => r.id === 2)!
        page.clickCard(card)
        return Promise.resolve()
      }
      if (kind === 'wait') {
        // A minute and more goes by: a request that got no answer can no longer land.
        vi.setSystemTime(Date.now() + SETTLING_MS)
        return Promise.resolve()
      }
      if (kind === 'check') {
        // "Check again" stands on the page as in the dialogs: it reads the room back.
        offer(page.lane.canCheck.value, 'GET 2')
        return page.lane.checkAgain()
      }
      if (kind === 'revisit') {
        // Left and entered again: a change left not known is read back, not offered again.
        if (page.sending.value) return Promise.resolve()
        offer(useChangesStore().unsettled.rooms !== undefined, 'GET 2')
        page = useRoomService(printer)
        return page.resume().then(() => page.clickCard(store.rooms.find((r) => r.id === 2)!))
      }
      if (!room || !page.dialogs.room) return Promise.resolve()
      switch (kind) {
        case 'plus':
        case 'minus': {
          const line = lineOf(pick, false)
          if (!line) return Promise.resolve()
          const next = line.quantity + (kind === 'plus' ? 1 : -1)
          offer(allowed.lines && next >= 1, `PUT ${line.id}`, { quantity: next })
          return page.stepLine(line, kind === 'plus' ? 1 : -1)
        }
        case 'type': {
          const line = lineOf(pick, true)
          if (!line) return Promise.resolve()
          offer(allowed.lines, `PUT ${line.id}`, { quantity: grams })
          return page.changeLine(line, grams)
        }
        case 'add': {
          const chosen = PRODUCTS[pick % PRODUCTS.length]
          const quantity = chosen.is_weighed ? grams : (pick % 3) + 1
          offer(allowed.lines, 'POST line', { room_id: 2, product_id: chosen.id, quantity })
          return page.addLine({ product: chosen, quantity })
        }
        case 'delete': {
          const lines = room.orders
          if (!lines.length) return Promise.resolve()
          const line = lines[pick % lines.length]
          offer(allowed.lines, `DELETE ${line.id}`)
          return page.deleteLine(line)
        }
        case 'addExtra': {
          const free = EXTRAS.filter((e) => !(room.extras ?? []).some((l) => l.extra_id === e.id))
          if (!free.length) return Promise.resolve()
          const extra = free[pick % free.length]
          offer(allowed.lines, 'POST 2/extras', { extra_id: extra.id, price: 1000 * (pick + 1) })
          return page.addExtra({ extra: extra as never, price: 1000 * (pick + 1) })
        }
        case 'removeExtra': {
          const lines = room.extras ?? []
          if (!lines.length) return Promise.resolve()
          const line = lines[pick % lines.length]
          offer(allowed.lines, `DELETE 2/extras/${line.id}`)
          return page.removeExtra(line)
        }
        case 'kitchen': {
          // A ticket that did not print left its dialog open, with its choice: this press sends it again.
          if (!page.dialogs.kitchen) {
            page.startKitchen()
            if (!page.dialogs.kitchen) {
              expect(allowed.kitchen && kitchenLines(room).length > 0).toBe(false)
              return Promise.resolve()
            }
            kitchenLines(room).forEach((line, i) => (pick >> i) & 1 && page.toggleKitchen(line.id))
            if (page.kitchenSelection.value.length === 0) page.selectAllKitchen(true)
          }
          const sends = page.allowed.value.kitchen && page.kitchenSelection.value.length > 0
          // The kitchen cooks what the service holds, chosen as the dialog shows it.
          const ticket = buildKitchenTicket(kitchenTicketData(held(), page.kitchenSelection.value))
          if (sends && printerFates[0] !== false) expected.push({ kind: 'kitchen', text: ticket })
          const before = kitchenPrinted
          return page.sendKitchen().then(() => {
            // Sent to the kitchen is said once the ticket printed; a ticket that did not print keeps its dialog.
            if (sends) expect(page.dialogs.kitchen).toBe(kitchenPrinted === before)
          })
        }
        case 'preBill': {
          if (allowed.preBill) expected.push({ kind: 'receipt', text: buildRoomReceipt(preBillData(held(), new Date(), undefined, String(i18n.global.locale.value))) })
          return page.printPreBill()
        }
        case 'checkout': {
          page.startCheckout()
          if (!page.dialogs.checkout) {
            expect(allowed.checkout).toBe(false)
            return Promise.resolve()
          }
          if (allowed.checkout) page.discount.value = pick % 4 === 0 ? pick * 1000 : null
          const off = readDiscount(page.discount.value, Number(room.subtotal), false).used
          const due = checkoutDue(room, off)
          // The due the cashier is shown is the one the service will charge.
          if (allowed.checkout) expect(due).toBe(checkoutDue(held(), off))
          const payments = due > 0 ? [{ payment_type_id: 1, amount: due }] : []
          offer(allowed.checkout, 'POST 2/checkout', checkoutBody(payments, off))
          return page.confirmCheckout({ payments, debtMode: false, debtAmount: 0 })
        }
        case 'discount':
          page.discount.value = grams
          return Promise.resolve()
        case 'reload':
          offer(allowed.reload, 'GET 2')
          return page.reloadRoom()
      }
    }

    /** Presses made while a request is on its way, the room dialog closed and opened again among them. */
    function meanwhilePresses() {
      const counts = () => ({ requests: service.state.log.length, printed: printed.length, offered: sent.length, prints: expected.length })
      const before = counts()
      expect(page.sending.value).toBe(true)
      expect(Object.values(page.allowed.value).some(Boolean)).toBe(false)
      for (const p of edits.shift() ?? []) if (p.kind !== 'revisit') void act(p)
      // Nothing is offered, sent or printed while another request is on its way.
      expect(counts()).toEqual(before)
    }

    /** Runs one press to its end: each request it makes waits, presses are made meanwhile, then it ends as fated. */
    async function run(started: Promise<unknown>) {
      let ended = false
      void started.finally(() => (ended = true))
      for (let turns = 0; turns < 50; turns++) {
        await tick()
        if (service.state.pending.length) {
          meanwhilePresses()
          service.settle(answers.shift() ?? 'given')
          continue
        }
        if (ended) return
      }
      throw new Error('a press never ended')
    }

    const changes = () => service.state.log.filter((r) => !r.call.startsWith('GET'))
    for (const p of presses) {
      const requestsBefore = service.state.log.length
      const changesBefore = changes().length
      const offered = sent.length
      await run(act(p))
      // Exactly the changes the dialog offered, each with the body it showed; reloads follow answers.
      expect(changes()).toEqual(sent.filter((r) => !r.call.startsWith('GET')))
      // One press sends one change at most: a lost answer is read back, never sent again.
      expect(changes().length - changesBefore).toBeLessThanOrEqual(1)
      if (p.kind === 'reload' || p.kind === 'check' || p.kind === 'revisit') {
        const asked = service.state.log.slice(requestsBefore).map((r) => r.call)
        expect(asked).toEqual(sent.length > offered ? ['GET 2'] : [])
      }
      expect(printed).toEqual(expected)
      expect(toasts.filter((toast) => toast.message === t('printer.sentToKitchen')).length).toBe(kitchenPrinted)
      // The follow-ups of a change run once when the service holds it, never otherwise; while
      // its outcome is not known they wait.
      const followUps = followUpsOf(toasts)
      const applied = appliedOf(service.state.applied)
      if (page.lane.unsettled.value) {
        for (const kind of Object.keys(applied) as (keyof typeof applied)[]) expect(followUps[kind]).toBeLessThanOrEqual(applied[kind])
        // Only "check again" is offered then, wherever the person is.
        expect(page.lane.canCheck.value).toBe(true)
        expect(Object.values(page.allowed.value).some(Boolean)).toBe(false)
      } else {
        expect(followUps).toEqual(applied)
      }

      expect(page.sending.value).toBe(false)
      const room = page.current.value
      if (!room || !page.dialogs.room || page.lane.unsettled.value) continue
      const allowed = page.allowed.value
      // Never a dead end: a stale room offers the reload.
      expect(Object.values(allowed).some(Boolean)).toBe(true)
      if (page.staleText.value !== null) {
        expect(allowed).toEqual({ lines: false, kitchen: false, preBill: false, checkout: false, close: false, reload: true })
      } else {
        // Whatever the dialog offers, it offers on the room the service holds.
        expect(view(room)).toEqual(view(held()))
        expect(allowed.reload).toBe(false)
      }
    }
  },
  // Two hundred served rooms, each request a few turns of the event loop: room for a loaded machine.
  120_000,
)
