// The counter when the service does the work and its answer is lost, when the service prices a
// sale otherwise than the cart showed, and when the kitchen's printer fails: one sale for one cart,
// no payment taken on a figure the service does not hold, and nothing failing in silence.
import { describe, expect, it, vi } from 'vitest'
import type { Locator, Page } from 'playwright-core'
import { eventually, prints, retype, useStand } from './harness'

// Seed (ru names): Плов 45 000 (kitchen, id 1), Самса 9 000 (kitchen, id 4); the first payment type "Наличные".
const PLOV = 'Плов'
const SOMSA = 'Самса'

vi.setConfig({ testTimeout: 120_000 })

// A fresh restaurant for each test; its test opens the browser, at the counter.
const stand = useStand({ page: 'none', user: 'cashier', prints: true, reset: true })

/** The kitchen's printer answers with this failure, inside the program; receipts print. */
const KITCHEN_DOWN = 'Failed to open printer "Kitchen": the printer is offline'

/** The program's bridge stood in by one whose kitchen printer fails, its calls recorded. */
async function kitchenPrinterDown(p: Page) {
  await p.addInitScript((failure: string) => {
    const calls: Array<{ cmd: string; args: unknown }> = []
    ;(window as unknown as { __prints: typeof calls }).__prints = calls
    ;(window as unknown as { __VELMORA_INTERNALS__: unknown }).__VELMORA_INTERNALS__ = {
      invoke: async (cmd: string, args: unknown) => {
        calls.push({ cmd, args })
        if (cmd === 'print_kitchen') throw failure
        return 'ok'
      },
    }
  }, KITCHEN_DOWN)
}

/** A fresh browser with the cashier signed in, at the counter. */
async function atCounter(kitchenFails = false): Promise<Page> {
  seeded = new Set((await listSales()).map((sale) => sale.id))
  let page: Page
  if (kitchenFails) {
    page = await stand.open({ user: null, prints: false })
    await kitchenPrinterDown(page)
    await stand.signIn('cashier', page)
  } else {
    page = await stand.open()
  }
  await page.goto(stand.url('/sales/create'))
  await at(page, 'product-card').first().waitFor()
  return page
}

const at = (p: Page, test: string) => p.locator(`[data-test="${test}"]`)
const shown = (locator: Locator) => locator.innerText().then((text) => text.replace(/\s+/g, ' ').trim())
const kitchenJobs = async (p: Page) => (await prints(p)).filter((call) => call.cmd === 'print_kitchen').map((call) => call.args.options.text)

async function pick(p: Page, name: string, quantity?: string) {
  await at(p, 'product-card').filter({ hasText: name }).first().click()
  const field = at(p, 'quantity-input').locator('input')
  await field.waitFor()
  if (quantity !== undefined) await retype(field, quantity)
  await at(p, 'quantity-add').click()
  await at(p, 'quantity-dialog').waitFor({ state: 'detached' })
}

type Listed = { id: number; status: string; total: string; items: { product_id: number; quantity: number }[]; payments: { amount: string }[] }
const listSales = async () => (await stand.callService('GET', '/v1/sales?per_page=100&include=payments')).sales as Listed[]
// The restaurant's sales before the test: its seed.
let seeded = new Set<number>()

/** The sales the service made during the test, as the admin reads them. */
const salesHeld = async () => (await listSales()).filter((sale) => !seeded.has(sale.id))

/** What a cashier who saw no answer presses: the confirm buttons again, and "check again" once it is offered. */
async function pressEverything(p: Page) {
  for (const test of ['payment-confirm', 'create-order', 'pay-now']) {
    const button = at(p, test)
    if (await button.count()) await button.first().click({ force: true, timeout: 2000 }).catch(() => undefined)
  }
}

/**
 * The next read-back of today's sales (not the read of the newest sale just before a send) fails:
 * with no answer, or with the gateway's `status`.
 */
async function readBackFails(p: Page, status?: number) {
  await p.route(
    /\/api\/v1\/sales\?.*filter(%5B|\[)date_from/,
    (route) => (status ? route.fulfill({ status, body: '' }) : route.abort('connectionfailed')),
    { times: 1 },
  )
}

describe('a create whose answer is lost after the service made the sale', () => {
  it('pay now, no answer and no read-back: it waits in the strip, the cart free; "check again" finds the one sale, completed by its create; nothing is sent twice', async () => {
    const p = await atCounter()
    await pick(p, SOMSA)
    await stand.failNext({ path: '/v1/sales', method: 'POST', afterWork: true, noAnswer: true })
    await readBackFails(p)
    await at(p, 'pay-now').click()
    await at(p, 'payment-confirm').click()

    // Not known: it waits in the strip with the time it may still land, and the cart is the next customer's.
    const strip = at(p, 'counter-strip')
    await eventually(() => shown(strip.locator('[data-test="change-unsettled-text"]'))).toMatch(/осталось \d+ с$/)
    await at(p, 'cart-empty').waitFor()
    await pressEverything(p)
    expect(await stand.requestsTo('POST', /^\/v1\/sales$/)).toHaveLength(1)

    await strip.locator('[data-test="change-check-again"]').click()
    await eventually(() => shown(at(p, 'toast'))).toMatch(/^Продажа .+ записана$/)
    await strip.waitFor({ state: 'detached' })
    const sales = await salesHeld()
    expect(sales.map((sale) => [sale.items, sale.status, Number(sale.total)])).toEqual([[[expect.objectContaining({ product_id: 4, quantity: 1 })], 'completed', 9000]])
    expect(sales[0].payments.map((payment) => Number(payment.amount))).toEqual([9000])
    // The create carried the payment: nothing was sent after it.
    expect((await stand.requestsTo('POST', /^\/v1\/sales$/))[0].body).toMatchObject({ payments: [{ payment_type_id: 1, amount: 9000 }] })
    expect(await stand.requestsTo('POST', /^\/v1\/sales\/\d+\/complete/)).toHaveLength(0)
    const jobs = await kitchenJobs(p)
    expect(jobs).toHaveLength(1)
    expect(jobs[0]).toContain(`ID: ${sales[0].id}`)
  })

  it('save unpaid, answered 500 after the work and its read-back lost: read back on coming back after the reload; one sale, one ticket', async () => {
    const p = await atCounter()
    await pick(p, SOMSA)
    await stand.failNext({ path: '/v1/sales', method: 'POST', afterWork: true, status: 500 })
    await readBackFails(p, 503)
    await at(p, 'create-order').click()
    await eventually(() => at(p, 'counter-strip').locator('[data-test="change-check-again"]').isEnabled()).toBe(true)
    await pressEverything(p)

    // The language switch reloads the page: what is not known is read back before anything is offered.
    await at(p, 'language-switcher').click()
    await at(p, 'language-uz_latin').click()
    await eventually(() => shown(at(p, 'toast'))).toMatch(/^.+ sotuv yozildi$/)
    const sales = await salesHeld()
    expect(sales.map((sale) => [sale.status, Number(sale.total)])).toEqual([['pending', 9000]])
    expect(await stand.requestsTo('POST', /^\/v1\/sales$/)).toHaveLength(1)
    expect(await kitchenJobs(p)).toHaveLength(1)
    // The counter starts afresh.
    await p.goto(stand.url('/sales/create'))
    await at(p, 'cart-empty').waitFor()
  })
})

describe('a price the service changed while the cart was open', () => {
  async function plovCostsMore(p: Page) {
    await pick(p, PLOV, '2')
    await eventually(() => shown(at(p, 'cart-total'))).toBe('90 000 сум')
    await stand.callService('PUT', '/v1/products/1', { price: 50000 })
  }

  it('pay now: the prices read again stop it with both figures and nothing is posted; confirmed on the new due, one sale, completed by its create', async () => {
    const p = await atCounter()
    await plovCostsMore(p)
    await at(p, 'pay-now').click()
    await at(p, 'payment-confirm').click()

    await eventually(() => shown(at(p, 'cart-notice'))).toContain('100 000 сум')
    expect(await shown(at(p, 'cart-notice'))).toContain('вместо 90 000 сум')
    expect(await stand.requestsTo('POST', /^\/v1\/sales/)).toHaveLength(0)
    expect(await salesHeld()).toEqual([])
    // The new due is the one to pay.
    expect(await shown(at(p, 'cart-total'))).toBe('100 000 сум')
    await eventually(() => at(p, 'payment-amount').locator('input').inputValue()).toBe('100000')

    await at(p, 'payment-confirm').click()
    await p.waitForURL(stand.url('/sales'))
    const [sale] = await salesHeld()
    expect([sale.status, Number(sale.total), sale.payments.map((payment) => Number(payment.amount))]).toEqual(['completed', 100000, [100000]])
    expect((await stand.requestsTo('POST', /^\/v1\/sales$/)).map((r) => (r.body as { payments: unknown }).payments)).toEqual([[{ payment_type_id: 1, amount: 100000 }]])
    expect(await stand.requestsTo('POST', /^\/v1\/sales\/\d+\/complete/)).toHaveLength(0)
    expect(await kitchenJobs(p)).toHaveLength(1)
  })

  it('save unpaid: the toast says so with both figures, on the sale list too', async () => {
    const p = await atCounter()
    await plovCostsMore(p)
    await at(p, 'create-order').click()
    await p.waitForURL(stand.url('/sales'))
    const toast = await shown(at(p, 'toast'))
    expect(toast).toContain('100 000 сум')
    expect(toast).toContain('90 000 сум')
    expect((await salesHeld()).map((sale) => [sale.status, Number(sale.total)])).toEqual([['pending', 100000]])
  })
})

describe('a kitchen ticket that does not print', () => {
  it.each([
    ['pay now', async (p: Page) => {
      await at(p, 'pay-now').click()
      await at(p, 'payment-confirm').click()
    }],
    ['save unpaid', (p: Page) => at(p, 'create-order').click()],
  ])('%s: the sale is made once, the counter goes on, and the toast names the kitchen and the printer\'s text', async (_, confirm) => {
    const p = await atCounter(true)
    await pick(p, PLOV)
    await confirm(p)
    await p.waitForURL(stand.url('/sales'))
    await eventually(() => shown(at(p, 'toast'))).toBe(`Чек на кухню не напечатан: ${KITCHEN_DOWN}`)
    expect(await stand.requestsTo('POST', /^\/v1\/sales$/)).toHaveLength(1)
    expect(await salesHeld()).toHaveLength(1)
    expect(await kitchenJobs(p)).toHaveLength(1)
  })
})
