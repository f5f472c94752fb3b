// The counter when a create reaches the service after the browser gave up on it: the sale waits in
// the strip above the cart with its time left while the next customer is served; it is judged
// against the newest sale read just before the send, so another till of the same account is never
// taken for it; what only the cashier can tell is shown to them; and it outlives a reload and a
// sign-out, read back once, its kitchen ticket printed once.
import { describe, expect, it, vi } from 'vitest'
import type { Locator, Page, Route } from 'playwright-core'
import { eventually, useStand } from './harness'

// Seed (ru names): Плов 45 000 (kitchen, id 1), Самса 9 000 (kitchen, id 4); the first payment type "Наличные".
const SOMSA = 'Самса'
const PLOV = 'Плов'

vi.setConfig({ testTimeout: 120_000 })

// The page's clock, so that a minute of waiting is a jump, not a minute.
const stand = useStand({ page: 'none', user: 'cashier', reset: true, clock: true })

/** How often the program reads a sale that may still land back on its own. */
const RECHECK_MS = 5_000
const SETTLING_MS = 60_000

const at = (p: Page | Locator, test: string) => p.locator(`[data-test="${test}"]`)
const shown = (locator: Locator) => locator.innerText().then((text) => text.replace(/\s+/g, ' ').trim())
const strip = (p: Page) => at(p, 'counter-strip')

type Listed = { id: number; status: string; total: string; receipt_number: string; items: { product_id: number; quantity: number }[]; payments: { amount: string }[] }
const listSales = async () => (await stand.callService('GET', '/v1/sales?per_page=100&include=payments')).sales as Listed[]
let seeded = new Set<number>()
/** The sales the service made during the test, oldest first. */
const salesHeld = async () => (await listSales()).filter((sale) => !seeded.has(sale.id)).sort((a, b) => a.id - b.id)
/** The creates of a sale this page sent (the test's own calls have no origin). */
const postsFromPage = async () => (await stand.requestsTo('POST', /^\/v1\/sales$/)).filter((r) => r.headers.origin !== null).length

/** The cashier's own account, signed in elsewhere: another till of the same restaurant. */
async function otherTill(): Promise<string> {
  const response = await fetch(`${stand.serviceUrl}/api/v1/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username: 'cashier', password: 'cashier123' }),
  })
  return (await response.json()).token
}

/** Самса × 1 sold at the other till, unpaid or paid in cash. */
const somsaElsewhere = async (token: string, paid: boolean) =>
  stand.callService(
    'POST',
    '/v1/sales',
    { sale_type: 'takeaway', items: [{ product_id: 4, quantity: 1 }], extras: [], discount: 0, payments: paid ? [{ payment_type_id: 1, amount: 9000 }] : [] },
    { token },
  )

/**
 * Kitchen tickets as the shell is asked for them, counted in the test: the count survives the
 * page's reloads and sign-outs, as the printer's paper does.
 */
async function kitchenRecorder(p: Page): Promise<string[]> {
  const jobs: string[] = []
  await p.exposeFunction('__kitchenJob', (text: string) => void jobs.push(text))
  await p.addInitScript(() => {
    const record = (window as unknown as { __kitchenJob: (text: string) => Promise<void> }).__kitchenJob
    ;(window as unknown as { __VELMORA_INTERNALS__: unknown }).__VELMORA_INTERNALS__ = {
      invoke: async (cmd: string, args: { options?: { text?: string } }) => {
        if (cmd === 'print_kitchen') await record(String(args?.options?.text ?? ''))
        return 'ok'
      },
    }
  })
  return jobs
}

/** A fresh browser with the cashier signed in, at the counter, its kitchen tickets counted. */
async function atCounter(): Promise<{ p: Page; jobs: string[] }> {
  seeded = new Set((await listSales()).map((sale) => sale.id))
  const p = await stand.open({ user: null, prints: false })
  const jobs = await kitchenRecorder(p)
  await stand.signIn('cashier', p)
  await p.goto(stand.url('/sales/create'))
  await at(p, 'product-card').first().waitFor()
  return { p, jobs }
}

async function pick(p: Page, name: string) {
  await at(p, 'product-card').filter({ hasText: name }).first().click()
  await at(p, 'quantity-input').locator('input').waitFor()
  await p.keyboard.press('Enter')
  await at(p, 'quantity-dialog').waitFor({ state: 'detached' })
}

/** Самса paid now in cash, its create held on the way past the browser's giving up. */
async function payNowLate(p: Page) {
  await pick(p, SOMSA)
  await stand.failNext({ path: '/v1/sales', method: 'POST', late: true })
  await at(p, 'pay-now').click()
  await at(p, 'payment-confirm').click()
  await eventually(() => shown(at(strip(p), 'change-unsettled-text'))).toMatch(/осталось \d+ с$/)
}

describe('a pay-now sale whose request lands after the browser gave up', () => {
  it('waits in the strip while the next cart is free; whatever is pressed it is sent once, and recorded, paid and cooked once', async () => {
    const { p, jobs } = await atCounter()
    await payNowLate(p)
    expect(await shown(at(p, 'counter-strip-what'))).toMatch(/^Предыдущая продажа проверяется: Самса × 1 — 9.000 сум$/)
    // The cart is the next customer's: empty and free.
    await at(p, 'cart-empty').waitFor()
    expect(await at(strip(p), 'change-not-there').count()).toBe(0)
    await at(strip(p), 'change-check-again').click()
    await p.keyboard.press('Enter')
    expect(await postsFromPage()).toBe(1)
    expect(await salesHeld()).toEqual([])

    await stand.land()
    await p.clock.fastForward(RECHECK_MS)
    await eventually(() => shown(at(p, 'toast'))).toMatch(/^Продажа .+ записана$/)
    await strip(p).waitFor({ state: 'detached' })
    const sales = await salesHeld()
    expect(sales.map((sale) => [sale.status, Number(sale.total), sale.payments.map((payment) => Number(payment.amount))])).toEqual([['completed', 9000, [9000]]])
    // Past the time it could land, nothing more is sent.
    await p.clock.fastForward(SETTLING_MS)
    expect([await stand.settledCount(postsFromPage), (await stand.requestsTo('POST', /^\/v1\/sales\/\d+\/complete/)).length]).toEqual([1, 0])
    expect(jobs).toHaveLength(1)
    expect(jobs[0]).toContain(`ID: ${sales[0].id}`)
    expect(p.url()).toBe(stand.url('/sales/create'))
  })

  it("another till's identical unpaid sale, made meanwhile with the same account, is left as it was", async () => {
    const { p, jobs } = await atCounter()
    // Made before the send: below the mark.
    const token = await otherTill()
    await somsaElsewhere(token, false)
    await payNowLate(p)
    // And one made while this till's create is on its way.
    await somsaElsewhere(token, false)
    await stand.land()
    await p.clock.fastForward(RECHECK_MS)
    await strip(p).waitFor({ state: 'detached' })
    const sales = await salesHeld()
    // This till's landed last.
    expect(sales.map((sale) => [sale.status, sale.payments.length])).toEqual([['pending', 0], ['pending', 0], ['completed', 1]])
    const ours = sales[2]
    expect(ours.payments.map((payment) => Number(payment.amount))).toEqual([9000])
    expect([await postsFromPage(), (await stand.requestsTo('POST', /^\/v1\/sales\/\d+\/complete/)).length]).toEqual([1, 0])
    expect(jobs).toHaveLength(1)
    expect(jobs[0]).toContain(`ID: ${ours.id}`)
  })

  it('two that match go to the cashier, never guessed; the next sale is made within seconds; "This is it" settles it once', async () => {
    const { p, jobs } = await atCounter()
    await payNowLate(p)
    await somsaElsewhere(await otherTill(), true)
    await stand.land()
    await p.clock.fastForward(RECHECK_MS)
    await eventually(() => at(strip(p), 'change-candidate').count()).toBe(2)
    const candidates = await salesHeld()
    expect(await at(strip(p), 'change-candidate-record').allInnerTexts()).toEqual(candidates.map((sale) => sale.receipt_number).reverse())

    // The next customer: the cart is free at once.
    await pick(p, PLOV)
    await at(p, 'create-order').click()
    await eventually(() => shown(at(p, 'toast'))).toBe('Заказ создан')
    expect(await postsFromPage()).toBe(2)
    expect(jobs).toHaveLength(1)

    // Back at the counter, the sale still being checked is there, its choice with it.
    await p.goto(stand.url('/sales/create'))
    await eventually(() => at(strip(p), 'change-candidate').count()).toBe(2)
    await p.clock.fastForward(SETTLING_MS)
    await eventually(() => at(strip(p), 'change-not-there').count()).toBe(1)
    // This till's own is the newer one: it landed after the other till's.
    await at(strip(p), 'change-this-is-it').first().click()
    await strip(p).waitFor({ state: 'detached' })
    expect(await stand.settledCount(postsFromPage)).toBe(2)
    expect(jobs).toHaveLength(2)
    expect(jobs[1]).toContain(`ID: ${candidates[1].id}`)
    expect((await salesHeld()).map((sale) => sale.status)).toEqual(['completed', 'completed', 'pending'])
  })
})

describe('a sale not known across a reload and a sign-out', () => {
  it('is told, kept, read back once on the next sign-in of its user, and cooked once', async () => {
    const { p, jobs } = await atCounter()
    await payNowLate(p)
    // It lands (before the sign-out, whose token it carries), but the page cannot see it yet: blind
    // before the reload, so that no read-back already on its way can see it land.
    const readBacks = /\/api\/v1\/sales\?.*filter(%5B|\[)date_from/
    const blind = (route: Route) => route.abort('connectionfailed')
    await p.route(readBacks, blind)
    await p.reload()
    await eventually(() => shown(at(strip(p), 'change-unsettled-text'))).toMatch(/осталось \d+ с$/)
    await stand.land()

    await at(p, 'account-menu').click()
    await at(p, 'account-logout').click()
    await eventually(() => shown(at(p, 'signout-not-known'))).toContain('продажу на кассе')
    await at(p, 'signout-confirm').click()
    await p.waitForURL(stand.url('/login'))
    expect(await p.evaluate(() => localStorage.getItem('unsettled_changes'))).toContain('counter:sale:')
    await p.unroute(readBacks, blind)

    await stand.signIn('cashier', p)
    await p.goto(stand.url('/sales/create'))
    await eventually(() => p.evaluate(() => localStorage.getItem('unsettled_changes'))).toBeNull()
    expect(jobs).toHaveLength(1)
    await p.reload()
    await at(p, 'product-card').first().waitFor()
    await p.clock.fastForward(SETTLING_MS)
    expect(await strip(p).count()).toBe(0)
    const sales = await salesHeld()
    expect(sales.map((sale) => sale.status)).toEqual(['completed'])
    expect([await stand.settledCount(postsFromPage), jobs.length]).toEqual([1, 1])
    expect(jobs[0]).toContain(`ID: ${sales[0].id}`)
  })
})
