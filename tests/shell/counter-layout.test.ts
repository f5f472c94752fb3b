// The counter sale's cart in the real program at its own window sizes: the default 1280 × 800 and
// the smallest 1024 × 600. Every control of the cart card must lie wholly inside the card and the
// window, with no sideways scrolling and no amount cut in its field. Checked by the boxes of the
// elements against the card and against a screenshot of the program's window, not by pixels.
import { execFileSync } from 'node:child_process'
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'

import { startFakeService } from '../fake-service/server.js'
import { ARTIFACTS_DIR, SEEDED } from '../e2e/harness'
import { startProgram, type Program, type Rect } from './driver'
import { CLICK, FILL, REDIRECT_API } from './pageScripts'

type Service = Awaited<ReturnType<typeof startFakeService>>
type Box = { test: string; left: number; right: number; top: number; bottom: number; clipped: boolean }
type Layout = { innerWidth: number; innerHeight: number; ratio: number; card: Box; controls: Box[]; tableScrolls: boolean }

// A weighed product and one by the piece, named as the seed names them in each language.
const PRODUCTS: Record<string, [string, string]> = { ru: ['Шашлык', 'Плов'], uz_latin: ['shashlik', 'Palov'] }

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

/** Width and height of a PNG, from its header. */
const pngSize = (png: Buffer) => ({ width: png.readUInt32BE(16), height: png.readUInt32BE(20) })

/** The program's window as the X server shows it. */
const windowShot = (rect: Rect) =>
  execFileSync('import', ['-window', 'root', '-crop', `${rect.width}x${rect.height}+${rect.x}+${rect.y}`, '+repage', 'png:-'])

describe('the counter sale at the program\'s own window sizes', () => {
  let service: Service
  let program: Program

  const waitFor = (selector: string) => program.waitFor(`return !!document.querySelector(${JSON.stringify(selector)})`, 30_000)

  async function pick(name: string, grams?: string) {
    await program.execute(
      `[...document.querySelectorAll('[data-test="product-card"]')].find((c) => c.textContent.includes(arguments[0])).click()`,
      name,
    )
    await waitFor('[data-test="quantity-add"]')
    if (grams) await program.execute(FILL, '[data-test="quantity-input"] input', grams)
    await program.execute(CLICK, '[data-test="quantity-add"]')
    await program.waitFor(`return !document.querySelector('[data-test="quantity-dialog"]')`)
  }

  /** Signs the cashier in with the interface in `locale` and fills a cart: a weighed line, a line by the piece, an extra. */
  async function counterIn(locale: string) {
    // Signed out, in that language, on a fresh page.
    await program.execute(`localStorage.clear(); localStorage.setItem('locale', arguments[0]); window.__left = true; location.assign('/login')`, locale)
    await program.waitFor(`return !window.__left && !!document.querySelector('[data-test="login-username"] input')`, 30_000)
    await program.execute(REDIRECT_API, service.url)
    await program.execute(FILL, '[data-test="login-username"] input', SEEDED.cashier.username)
    await program.execute(FILL, '[data-test="login-password"] input', SEEDED.cashier.password)
    await program.execute(CLICK, '[data-test="login-submit"]')
    await waitFor('[data-test="dashboard-user"]')
    await program.execute(CLICK, '[data-test="menu-/sales"]')
    await waitFor('[data-test="sales-create"]')
    await program.execute(CLICK, '[data-test="sales-create"]')
    await waitFor('[data-test="product-card"]')
    const [weighed, pieces] = PRODUCTS[locale]
    await pick(weighed, '1250')
    await pick(pieces)
    await program.waitFor(`return document.querySelectorAll('[data-test="cart-line"]').length === 2`)
  }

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
      await program.setWindowRect(size)
      await program.waitFor(`return innerWidth === ${size.width} && innerHeight === ${size.height}`)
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
})
