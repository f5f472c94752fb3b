// The counter sale, the room dialog and the sale edit dialog in the real program at its own window
// sizes: the default 1280 × 800 and the smallest 1024 × 600. Every control of the cart card lies
// wholly inside the card and the window, with no sideways scrolling and no amount cut in its field;
// with one line or forty, the total, the discount and the pay, save and confirm buttons stay on
// screen and can be pressed where they are drawn, the lines and the product grid scroll on their
// own and the page itself never scrolls; every control of the cart, of the room's lines and every
// product card is at least 40 × 40 pixels. Checked by the boxes of the elements against the card,
// the window and a screenshot of the program's window, not by pixels.
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'

import { startFakeService } from '../fake-service/server.js'
import { ARTIFACTS_DIR, SEEDED } from '../e2e/harness'
import { startProgram, type Program } from './driver'
import { CLICK, WHOLE } from './pageScripts'
import { KEY, VIEWS, pngSize, retype, session, viewName, windowShot, type Locale, type View } from './session'

type Service = Awaited<ReturnType<typeof startFakeService>>
type Box = { test: string; left: number; right: number; top: number; bottom: number; clipped: boolean }
type Layout = { innerWidth: number; innerHeight: number; ratio: number; card: Box; controls: Box[]; tableScrolls: boolean }
type InView = { test: string; found: boolean; inWindow: boolean; pressable: boolean }
type Page = { documentScrolls: boolean; mainScrolls: boolean; scrolls: Record<string, boolean>; shown: InView[] }
type Target = { test: string; width: number; height: number }

// A weighed product and one by the piece, named as the seed names them in each language.
const PRODUCTS: Record<string, [string, string]> = { ru: ['Шашлык', 'Плов'], uz_latin: ['shashlik', 'Palov'] }
const BREAD = 6
const MANY = 40

const SIZES = [
  { width: 1280, height: 800 },
  { width: 1024, height: 600 },
]

// The boxes of the cart card and of everything in it that a cashier reads or presses.
const MEASURE = `
  const box = (el) => {
    const r = el.getBoundingClientRect()
    const input = el.matches('input') ? el : null
    return {
      test: el.getAttribute('data-test') || el.closest('[data-test]')?.getAttribute('data-test') || el.tagName,
      left: r.left, right: r.right, top: r.top, bottom: r.bottom,
      clipped: !!input && input.scrollWidth > input.clientWidth + 1,
    }
  }
  const card = document.querySelector('[data-test="cart"]')
  const controls = [...card.querySelectorAll('button, input, textarea, .v-field, [data-test="line-total"], [data-test="line-quantity"]')]
    .filter((el) => el.getClientRects().length > 0)
  const table = card.querySelector('[data-test="cart-lines"] .v-table__wrapper')
  return {
    innerWidth, innerHeight, ratio: devicePixelRatio, card: box(card), controls: controls.map(box),
    tableScrolls: !!table && table.scrollWidth > table.clientWidth + 1,
  }
`

// Whether the page or its main area scrolls, or, for a dialog, whether its body (arguments[2])
// holds more than it shows; which areas scroll (arguments[1]); and for each element that must stay
// in view (arguments[0]) whether it lies inside the window and is what a press at its centre
// reaches (not cut off by a scrolling area, not under anything).
const IN_VIEW = `
  const [selectors, scrollers, body] = arguments
  const scrolls = (el) => !!el && el.scrollHeight > el.clientHeight + 1
  const main = body ? document.querySelector(body) : document.querySelector('main')
  const shown = selectors.map((selector) => {
    const el = [...document.querySelectorAll(selector)].find((e) => e.getClientRects().length > 0)
    if (!el) return { test: selector, found: false, inWindow: false, pressable: false }
    const r = el.getBoundingClientRect()
    const inWindow = r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)
    return { test: selector, found: true, inWindow, pressable: !!hit && (el.contains(hit) || hit.contains(el)) }
  })
  return {
    documentScrolls: scrolls(document.scrollingElement),
    mainScrolls: scrolls(main),
    scrolls: Object.fromEntries(scrollers.map((s) => [s, scrolls(document.querySelector(s))])),
    shown,
  }
`

// Every control inside the containers of arguments[0] that a finger presses, with its size: the
// buttons, the fields (the kit's field box, which takes the press) and the product cards.
const TARGETS = `
  const controls = arguments[0].flatMap((selector) => [...document.querySelectorAll(selector)])
    .flatMap((area) => [...area.querySelectorAll('button, .v-field, .product-grid__card')])
  return [...new Set(controls)]
    .filter((el) => el.getClientRects().length > 0)
    .map((el) => {
      const r = el.getBoundingClientRect()
      return { test: el.getAttribute('data-test') || el.closest('[data-test]')?.getAttribute('data-test') || el.className, width: r.width, height: r.height }
    })
`

// Picks a product (arguments[0], a part of its card's text) arguments[1] times through its card and the quantity dialog.
const PICK = `
  const [name, times, done] = arguments
  const until = (test) => new Promise((resolve) => { const tick = () => (test() ? resolve() : setTimeout(tick, 20)); tick() })
  ;(async () => {
    for (let i = 0; i < times; i++) {
      ;[...document.querySelectorAll('[data-test="product-card"]')].find((c) => c.textContent.includes(name)).click()
      await until(() => document.querySelector('[data-test="quantity-add"]'))
      document.querySelector('[data-test="quantity-add"]').click()
      await until(() => !document.querySelector('[data-test="quantity-dialog"]'))
    }
    done(true)
  })().catch((error) => done(String(error)))
`

describe('the counter sale at the program\'s own window sizes', () => {
  let service: Service
  let program: Program

  const s = () => session(program, service)
  const waitFor = (selector: string) => s().waitFor(selector)
  const count = (selector: string) => s().count(selector)
  const api = (method: string, path: string, body?: unknown) => s().api(method, path, body)

  async function pick(name: string, grams?: string) {
    await program.execute(
      `[...document.querySelectorAll('[data-test="product-card"]')].find((c) => c.textContent.includes(arguments[0])).click()`,
      name,
    )
    await waitFor('[data-test="quantity-add"]')
    if (grams) await retype(program, '[data-test="quantity-input"] input', grams)
    await program.execute(CLICK, '[data-test="quantity-add"]')
    await program.waitFor(`return !document.querySelector('[data-test="quantity-dialog"]')`)
  }

  /** Adds lines of `name` until the cart has `lines` of them, ten a script at most. */
  async function pickUntil(name: string, lines: number) {
    for (let have = await count('[data-test="cart-line"]'); have < lines; have = await count('[data-test="cart-line"]')) {
      expect(await program.executeAsync(PICK, name, Math.min(10, lines - have))).toBe(true)
    }
  }

  const signIn = (locale: string, user: keyof typeof SEEDED = 'cashier') => s().signIn(locale, user)

  /** The counter, opened through the menu and the sale list. */
  async function openCounter() {
    await program.execute(CLICK, '[data-test="menu-/sales"]')
    await waitFor('[data-test="sales-create"]')
    await program.execute(CLICK, '[data-test="sales-create"]')
    await waitFor('[data-test="product-card"]')
  }

  /** Signs the cashier in with the interface in `locale` and fills a cart: a weighed line and a line by the piece. */
  async function counterIn(locale: string) {
    await signIn(locale)
    await openCounter()
    const [weighed, pieces] = PRODUCTS[locale]
    await pick(weighed, '1250')
    await pick(pieces)
    await program.waitFor(`return document.querySelectorAll('[data-test="cart-line"]').length === 2`)
  }

  const resize = (size: { width: number; height: number }) => s().resize(size)

  async function check(name: string) {
    await program.execute('window.scrollTo(0, 0)')
    const layout = await program.execute<Layout>(MEASURE)
    const rect = await program.windowRect()
    const shot = windowShot(rect)
    mkdirSync(ARTIFACTS_DIR, { recursive: true })
    writeFileSync(join(ARTIFACTS_DIR, `counter-cart-${name}.png`), shot)

    // The page fills the window, so the boxes below are in the screenshot's frame.
    const drawn = pngSize(shot)
    expect([drawn.width, drawn.height]).toEqual([rect.width, rect.height])
    expect([layout.innerWidth * layout.ratio, layout.innerHeight * layout.ratio]).toEqual([drawn.width, drawn.height])
    const visibleWidth = drawn.width / layout.ratio

    const { card } = layout
    expect(card.left, `${name}: the card starts inside the window`).toBeGreaterThanOrEqual(0)
    expect(card.right, `${name}: the card ends inside the window`).toBeLessThanOrEqual(visibleWidth + 0.5)
    const outside = layout.controls.filter((c) => c.left < card.left - 0.5 || c.right > card.right + 0.5)
    expect(outside.map((c) => `${c.test} ${Math.round(c.left)}–${Math.round(c.right)}`), `${name}: beyond ${card.left}–${card.right}`).toEqual([])
    expect(layout.tableScrolls, `${name}: the cart table scrolls sideways`).toBe(false)
    expect(layout.controls.filter((c) => c.clipped).map((c) => c.test), `${name}: text cut in its field`).toEqual([])
  }

  /**
   * The page (or the dialog's `body`) does not scroll, the `scrolling` areas do, and each of
   * `shown` can be seen and pressed where it is.
   */
  async function inView(name: string, shown: string[], scrolling: string[], body: string | null = null) {
    await s().settle(body ? 1 : 0)
    const page = await program.execute<Page>(IN_VIEW, shown, scrolling, body)
    mkdirSync(ARTIFACTS_DIR, { recursive: true })
    writeFileSync(join(ARTIFACTS_DIR, `in-view-${name}.png`), windowShot(await program.windowRect()))
    expect({ document: page.documentScrolls, main: page.mainScrolls }, `${name}: the page scrolls`).toEqual({ document: false, main: false })
    expect(page.scrolls, `${name}: areas that scroll on their own`).toEqual(Object.fromEntries(scrolling.map((s) => [s, true])))
    const hidden = page.shown.filter((s) => !s.found || !s.inWindow || !s.pressable)
    expect(hidden, `${name}: out of view or covered`).toEqual([])
  }

  /** Every control a finger presses in `areas` is at least 40 × 40 pixels. */
  async function fingerSized(name: string, areas: string[]) {
    const targets = await program.execute<Target[]>(TARGETS, areas)
    expect(targets.length, `${name}: controls measured`).toBeGreaterThan(0)
    const small = targets.filter((c) => c.width < 39.5 || c.height < 39.5).map((c) => `${c.test} ${Math.round(c.width)}×${Math.round(c.height)}`)
    expect(small, `${name}: smaller than 40 × 40`).toEqual([])
  }

  beforeAll(async () => {
    service = await startFakeService()
    program = await startProgram({})
  })
  afterAll(async () => {
    await program?.close()
    await service?.close()
  })

  it.each(['ru', 'uz_latin'])('every control of the cart card is fully visible, the cart in %s', async (locale) => {
    await counterIn(locale)
    for (const size of SIZES) {
      await resize(size)
      await check(`${locale}-${size.width}x${size.height}`)
      await program.execute(CLICK, '[data-test="pay-now"]')
      await waitFor('[data-test="payment-add"]')
      await program.execute(CLICK, '[data-test="payment-add"]')
      await program.waitFor(`return document.querySelectorAll('[data-test="payment-row"]').length === 2`)
      await check(`${locale}-${size.width}x${size.height}-paying`)
      await program.execute(CLICK, '[data-test="payment-close"]')
      await waitFor('[data-test="pay-now"]')
    }
  })

  it('with one line and with forty the counter keeps its total, discount and buttons in view, and its controls finger-sized', async () => {
    // A restaurant-sized catalogue, so that the grid has more cards than room at both sizes.
    await fetch(`${service.url}/__control/products`, { method: 'POST', body: JSON.stringify({ sellable: 60, unsellable: 0 }) })
    await signIn('ru')
    await openCounter()
    const buttons = ['[data-test="discount"]', '[data-test="cart-total"]', '[data-test="print-cart"]', '[data-test="create-order"]', '[data-test="pay-now"]']
    const paying = ['[data-test="discount"]', '[data-test="cart-total"]', '[data-test="payment-confirm"]']
    for (const lines of [1, MANY]) {
      await pickUntil('Лепёшка', lines)
      for (const size of SIZES) {
        await resize(size)
        const name = `counter-${lines}-${size.width}x${size.height}`
        // The grid always holds more cards than it shows; the cart's lines outgrow it with forty.
        const cartScrolls = lines === MANY ? ['[data-test="cart-scroll"]'] : []
        await inView(name, buttons, ['.product-grid', ...cartScrolls])
        await fingerSized(name, ['[data-test="cart"]', '.product-grid'])
        await program.execute(CLICK, '[data-test="pay-now"]')
        await waitFor('[data-test="payment-add"]')
        await program.execute(CLICK, '[data-test="payment-add"]')
        await program.waitFor(`return document.querySelectorAll('[data-test="payment-row"]').length === 2`)
        await inView(`${name}-paying`, paying, ['.product-grid'])
        await fingerSized(`${name}-paying`, ['[data-test="cart"]'])
        await program.execute(CLICK, '[data-test="payment-close"]')
        await waitFor('[data-test="pay-now"]')
      }
    }
  })

  it('with one line and with forty the room dialog keeps its total and checkout in view, the sale edit its total, discount and save', async () => {
    // Room 1 opened with one line, room 4 with forty; a pending sale of each size.
    for (const [room, lines] of [[1, 1], [4, MANY]]) {
      await api('POST', `/v1/room-orders/${room}/open`, {})
      for (let i = 0; i < lines; i++) await api('POST', '/v1/room-orders', { room_id: room, product_id: BREAD, quantity: 1 })
    }
    const sales = []
    for (const lines of [1, MANY]) {
      const items = Array.from({ length: lines }, () => ({ product_id: BREAD, quantity: 1 }))
      sales.push((await api('POST', '/v1/sales', { sale_type: 'takeaway', items, extras: [], payments: [], discount: 0 })).sale.id)
    }
    await signIn('ru', 'admin')
    for (const [room, lines] of [[1, 1], [4, MANY]]) {
      for (const size of SIZES) {
        await resize(size)
        await program.execute(CLICK, '[data-test="menu-/room-orders"]')
        await waitFor(`[data-test="room-card"][data-room="${room}"]`)
        await program.execute(CLICK, `[data-test="room-card"][data-room="${room}"]`)
        await waitFor('[data-test="room-dialog"] [data-test="product-card"]')
        await program.waitFor(`return document.querySelectorAll('[data-test="room-line"]').length === ${lines}`)
        const name = `room-${lines}-${size.width}x${size.height}`
        const scrolling = lines === MANY ? ['[data-test="room-lines-scroll"]'] : []
        await inView(name, ['[data-test="amount-total"]', '[data-test="room-checkout"]'], scrolling, '[data-test="room-dialog"] .split-dialog__body')
        await fingerSized(name, ['[data-test="room-order-table"]', '[data-test="room-extras"]', '[data-test="room-dialog"] .product-grid'])
        await program.execute(CLICK, '[data-test="room-dialog-close"]')
        await program.waitFor(`return !document.querySelector('[data-test="room-dialog"]')`)
      }
    }
    for (const [index, lines] of [1, MANY].entries()) {
      for (const size of SIZES) {
        await resize(size)
        // Through the interface's router: a full load would drop the page's way to this run's service.
        await program.execute(`document.querySelector('#app').__vue_app__.config.globalProperties.$router.push('/sales/' + arguments[0])`, sales[index])
        await waitFor('[data-test="sale-edit"]')
        await program.execute(CLICK, '[data-test="sale-edit"]')
        await waitFor('[data-test="edit-dialog"] [data-test="product-card"]')
        await program.waitFor(`return document.querySelectorAll('[data-test="edit-dialog"] [data-test="cart-line"]').length === ${lines}`)
        const name = `edit-${lines}-${size.width}x${size.height}`
        const scrolling = lines === MANY ? ['[data-test="edit-lines-scroll"]'] : []
        await inView(name, ['[data-test="edit-discount"]', '[data-test="edit-total"]', '[data-test="edit-save"]'], scrolling, '[data-test="edit-dialog"] .split-dialog__body')
        await fingerSized(name, ['[data-test="edit-dialog"] [data-test="cart-lines"]', '[data-test="edit-dialog"] .product-grid'])
        await program.execute(CLICK, '[data-test="edit-close"]')
      }
    }
  })
})

// The order in view: at every size of the program's window, the sidebar open or folded, the first
// three lines of the counter's cart, of a room and of a sale being edited show whole beside the
// totals and the buttons that finish the order, where a press reaches them, and nothing of the
// page scrolls but the areas meant to. While a part is paid, the paid box with its rest shows
// whole as well.
describe('the first three lines of an order in view', () => {
  let service: Service
  let program: Program
  const sales: Record<'takeaway' | 'delivery', number> = { takeaway: 0, delivery: 0 }

  beforeAll(async () => {
    service = await startFakeService()
    program = await startProgram({})
    const s = session(program, service)
    // Room 2 is seeded occupied with two lines and an extra; a third line.
    await s.api('POST', '/v1/room-orders', { room_id: 2, product_id: 6, quantity: 1 })
    // A pending sale of three lines of each kind; the delivery brings its address and phone fields.
    const items = [{ product_id: 2, quantity: 1250 }, { product_id: 1, quantity: 1 }, { product_id: 6, quantity: 2 }]
    for (const kind of ['takeaway', 'delivery'] as const) {
      const notes = kind === 'delivery' ? 'Адрес: ул. Навои, д. 5. Тел: +998 90 765 43 21' : undefined
      sales[kind] = (await s.api('POST', '/v1/sales', { sale_type: kind, items, extras: [], payments: [], discount: 0, notes })).sale.id
    }
  })
  afterAll(async () => {
    await program?.close()
    await service?.close()
  })

  type Whole = { test: string; found: boolean; whole: boolean; reached: boolean }

  /**
   * The first three of `lines` (when given) and every one of `shown` whole and reached; the page
   * (or the dialog's `body`) not scrolling.
   */
  async function orderInView(name: string, lines: string | null, shown: string[], body: string | null = null) {
    const s = session(program, service)
    await s.settle(body ? 1 : 0)
    const page = await program.execute<Page>(IN_VIEW, [], [], body)
    const first = lines ? await program.execute<Whole[]>(WHOLE, [lines], 3) : []
    const seen = [...first, ...(await program.execute<Whole[]>(WHOLE, shown, 1))]
    await s.shot(`order-${name}`)
    expect({ document: page.documentScrolls, main: page.mainScrolls }, `${name}: the page scrolls`).toEqual({ document: false, main: false })
    if (lines) expect(first.filter((e) => e.found), `${name}: lines`).toHaveLength(3)
    expect(seen.filter((e) => !e.found || !e.whole || !e.reached), `${name}: not whole in view`).toEqual([])
  }

  const runs = (['ru', 'uz_cyrillic'] as Locale[]).flatMap((locale) => VIEWS.map((view) => ({ locale, view, label: viewName(view) })))

  it.each(runs)('in $locale at $label', async ({ locale, view }: { locale: Locale; view: View }) => {
    const s = session(program, service)
    const name = (what: string) => `${what}-${locale}-${viewName(view)}`
    await s.signIn(locale, 'admin')
    await s.view(view)

    await s.counterWithThreeLines(locale)
    await orderInView(name('counter'), '[data-test="cart-line"]', ['[data-test="discount"]', '[data-test="cart-total"]', '[data-test="print-cart"]', '[data-test="create-order"]', '[data-test="pay-now"]'])
    // Paid short of the total: the rest shows, and the debt's fields open under the paid box.
    await s.click('[data-test="pay-now"]')
    await s.waitFor('[data-test="payment-amount"] input')
    await s.retype('[data-test="payment-amount"] input', '10000')
    await s.waitFor('[data-test="payment-remaining"]')
    // The panel comes into view under the lines, which may scroll away for it.
    await orderInView(name('counter-paying'), null, ['[data-test="payment-paid"]', '[data-test="payment-remaining"]', '[data-test="cart-total"]', '[data-test="payment-confirm"]'])
    await s.click('[data-test="payment-close"]')

    await s.click('[data-test="menu-/room-orders"]')
    await s.waitFor('[data-test="room-card"][data-room="2"]')
    await s.click('[data-test="room-card"][data-room="2"]')
    await s.waitFor('[data-test="room-dialog"] [data-test="product-card"]')
    await program.waitFor(`return document.querySelectorAll('[data-test="room-line"]').length === 3`)
    await orderInView(name('room'), '[data-test="room-line"]', ['[data-test="amount-total"]', '[data-test="room-checkout"]'], '[data-test="room-dialog"] .split-dialog__body')
    await s.click('[data-test="room-dialog-close"]')
    await s.settle(0)

    for (const kind of ['takeaway', 'delivery'] as const) {
      await s.go(`/sales/${sales[kind]}`, '[data-test="sale-edit"]')
      await s.click('[data-test="sale-edit"]')
      await s.waitFor('[data-test="edit-dialog"] [data-test="product-card"]')
      await orderInView(name(`edit-${kind}`), '[data-test="edit-dialog"] [data-test="cart-line"]', ['[data-test="edit-discount"]', '[data-test="edit-total"]', '[data-test="edit-save"]'], '[data-test="edit-dialog"] .split-dialog__body')
      await s.click('[data-test="edit-close"]')
      await s.settle(0)
    }
  })
})

// A confirmation that cannot be pressed says why where it is seen: at both window sizes the
// payment panel's and the repayment's reason lie whole in the window beside their disabled
// button, whatever row or field lacks it. At 1024 × 600 every sidebar entry and the sale type
// switch can be seen and pressed, a toast shown or not.
describe('disabled, with the reason in view', () => {
  let service: Service
  let program: Program

  beforeAll(async () => {
    service = await startFakeService()
    program = await startProgram({})
  })
  afterAll(async () => {
    await program?.close()
    await service?.close()
  })

  type Whole = { test: string; found: boolean; whole: boolean; reached: boolean }

  async function wholeInView(name: string, shown: string[], first = 1) {
    const s = session(program, service)
    await s.settle(0)
    const seen = await program.execute<Whole[]>(WHOLE, shown, first)
    await s.shot(`reason-${name}`)
    expect(seen.filter((e) => !e.found || !e.whole || !e.reached), `${name}: not whole in view`).toEqual([])
    return seen
  }
  const disabled = (selector: string) => program.execute<boolean>(`return document.querySelector(arguments[0]).disabled`, selector)
  const text = (selector: string) => program.execute<string>(`return document.querySelector(arguments[0])?.textContent.trim() ?? ''`, selector)

  it.each(SIZES)('at $width × $height', async (size) => {
    const s = session(program, service)
    await s.signIn('ru', 'admin')
    await s.resize(size)

    await s.counterWithThreeLines('ru')
    await s.click('[data-test="pay-now"]')
    await s.waitFor('[data-test="payment-amount"] input')
    // A part paid: the debtor's fields lie below, the reason beside the button.
    await s.retype('[data-test="payment-amount"] input', '10000')
    await s.waitFor('[data-test="payment-hold"]')
    expect(await disabled('[data-test="payment-confirm"]')).toBe(true)
    expect(await text('[data-test="payment-hold"]')).toBe('Введите телефон клиента')
    await wholeInView(`debt-${size.width}x${size.height}`, ['[data-test="payment-hold"]', '[data-test="payment-confirm"]'])
    // The rest in a second row without a type, under the paid box.
    await s.click('[data-test="payment-add"]')
    await program.waitFor(`return document.querySelector('[data-test="payment-hold"]')?.textContent.trim() === 'Выберите тип оплаты'`)
    expect(await disabled('[data-test="payment-confirm"]')).toBe(true)
    await wholeInView(`type-${size.width}x${size.height}`, ['[data-test="payment-hold"]', '[data-test="payment-confirm"]'])
    await s.click('[data-test="payment-close"]')

    // A toast that stays while measured: the sale type switch is not under it.
    await program.execute(`document.querySelector('#app').__vue_app__.config.globalProperties.$pinia._s.get('app').showToast('Тикет на кухню не напечатан: принтер недоступен', 'error', 600000)`)
    await s.waitFor('[data-test="toast"]')
    // The cart scrolled to its top, where the switch is.
    await program.execute(`document.querySelector('[data-test="cart-scroll"]').scrollTop = 0`)
    await wholeInView(`toast-${size.width}x${size.height}`, ['[data-test="type-takeaway"]', '[data-test="type-delivery"]'])
    await s.click('[data-test="toast-close"]')
    await s.gone('[data-test="toast"]')
    // Every entry of the whole menu, above the user block.
    const entries = await wholeInView(`menu-${size.width}x${size.height}`, ['[data-test^="menu-/"]'], 12)
    expect(entries).toHaveLength(12)

    // A repayment above what is owed.
    await s.click('[data-test="menu-/debts"]')
    await s.waitFor('[data-test="debt-pay"]')
    await s.click('[data-test="debt-pay"]')
    await s.waitFor('[data-test="repayment-amount"] input')
    await program.execute(`document.querySelector('[data-test="repayment-amount"] input').focus()`)
    await program.pressKeys([KEY.end, '1'])
    await s.waitFor('[data-test="repayment-hold"]')
    expect(await text('[data-test="repayment-hold"]')).toMatch(/^Не больше /)
    expect(await disabled('[data-test="repayment-pay"]')).toBe(true)
    await wholeInView(`repayment-${size.width}x${size.height}`, ['[data-test="repayment-hold"]', '[data-test="repayment-pay"]'])
    await s.click('[data-test="repayment-cancel"]')
    await s.gone('[data-test="repayment-dialog"]')
  })
})
