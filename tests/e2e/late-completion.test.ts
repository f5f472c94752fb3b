// The completion a pay-now sale needs when the service answers its create "pending" though it is
// paid: sent once with the sale's id, and when its answer is lost or it lands after the browser
// gave up, read back from the sale, never sent again; the sale is completed once, paid once and
// cooked once. One completed by another till meanwhile is taken as done.
import { describe, expect, it, vi } from 'vitest'
import { eventually, prints, useStand } from './harness'
import { keepToasts, nextSaleLeftPending, tokenOf } from './laterRequests'
import { SETTLING_MS } from './settling'

// Seed (ru names): Самса 9 000 (kitchen, id 4); the first payment type "Наличные".
vi.setConfig({ testTimeout: 120_000 })

// The page's clock, so that a minute of waiting is a jump, not a minute.
const stand = useStand({ user: 'cashier', prints: true, reset: true, clock: true })
const page = stand.page

/** How often the program reads a change that may still land back on its own. */
const RECHECK_MS = 5_000

const at = (test: string) => page.locator(`[data-test="${test}"]`)
/** The page's own requests (a browser's carry their origin; the test's calls straight at the service do not). */
const fromPage = async (method: string, path: string | RegExp) => (await stand.requestsTo(method, path)).filter((r) => r.headers.origin !== null).length
const creates = () => fromPage('POST', /^\/v1\/sales$/)
const completions = () => fromPage('POST', /^\/v1\/sales\/\d+\/complete(-pending)?$/)
const kitchenTickets = async () => (await prints(page)).filter((job) => job.cmd === 'print_kitchen').map((job) => job.args.options.text)

type Sold = { id: number; status: string; receipt_number: string; payments: { amount: string }[] }
const saleNow = async (id: number) => (await stand.callService('GET', `/v1/sales/${id}?include=payments`)).sale as Sold

/** Самса paid now in cash; the service leaves its create pending and the completion meets `failure`. */
async function payNowLeftPending(failure: { afterWork?: boolean; noAnswer?: boolean; late?: boolean; status?: number }): Promise<number> {
  await page.goto(stand.url('/sales/create'))
  await at('product-card').first().waitFor()
  const id = ((await stand.callService('GET', '/v1/sales?per_page=1&sort=-id')).sales[0]?.id ?? 0) + 1
  await at('product-card').filter({ hasText: 'Самса' }).first().click()
  await at('quantity-input').locator('input').waitFor()
  await page.keyboard.press('Enter')
  await at('quantity-dialog').waitFor({ state: 'detached' })
  await nextSaleLeftPending(stand)
  await stand.failNext({ path: `/v1/sales/${id}/complete`, method: 'POST', ...failure })
  await at('pay-now').click()
  await at('payment-confirm').click()
  return id
}

/** The sale as it must end: completed, paid once with the 9 000 confirmed, cooked once, its cart sent once. */
async function recordedOnce(id: number) {
  const sale = await saleNow(id)
  expect([sale.status, sale.payments.map((payment) => Number(payment.amount))]).toEqual(['completed', [9000]])
  const tickets = await kitchenTickets()
  expect(tickets).toHaveLength(1)
  expect(tickets[0]).toContain(`ID: ${id}`)
  expect(await creates()).toBe(1)
}

describe('a completion after a pay-now create the service left pending', () => {
  // No answer at all, the service's own 500, a gateway's 502 in front of it: the work was done each time.
  it.each([
    ['no answer', { noAnswer: true }],
    ['a 500', { status: 500 }],
    ['a 502', { status: 502 }],
  ])('whose answer is lost after the work (%s) is found done by reading the sale: completed and cooked once, never sent again', async (_lost, lost) => {
    const toasts = await keepToasts(page)
    const id = await payNowLeftPending({ afterWork: true, ...lost })
    await page.waitForURL(stand.url('/sales'))
    await eventually(toasts).toContain('Продажа завершена')
    await page.clock.fastForward(SETTLING_MS)
    expect(await stand.settledCount(completions)).toBe(1)
    await recordedOnce(id)
  })

  it('that lands after the browser gave up waits in the strip with its time left; whatever is pressed it is sent once', async () => {
    const id = await payNowLeftPending({ late: true })
    const strip = at('counter-strip')
    await eventually(() => strip.locator('[data-test="change-unsettled-text"]').innerText()).toMatch(/осталось \d+ с$/)
    // Paid for, whatever becomes of its completion: the kitchen cooks it at once.
    await eventually(kitchenTickets).toHaveLength(1)
    expect(await at('sale-error').count()).toBe(0)
    expect(await strip.locator('[data-test="change-not-there"]').count()).toBe(0)
    await strip.locator('[data-test="change-check-again"]').click()
    await page.keyboard.press('Enter')
    await page.keyboard.press('F9')
    expect([await completions(), (await saleNow(id)).status]).toEqual([1, 'pending'])

    expect(await stand.land()).toEqual([{ method: 'POST', path: `/api/v1/sales/${id}/complete`, done: true }])
    await page.clock.fastForward(RECHECK_MS)
    await strip.waitFor({ state: 'detached' })
    await page.clock.fastForward(SETTLING_MS)
    expect(await stand.settledCount(completions)).toBe(1)
    expect(await at('sale-error').count()).toBe(0)
    await recordedOnce(id)
  })

  it('completed by another till meanwhile is taken as done, not sent again; its own landing later is refused and changes nothing', async () => {
    const id = await payNowLeftPending({ late: true })
    const strip = at('counter-strip')
    await eventually(() => strip.locator('[data-test="change-unsettled-text"]').innerText()).toMatch(/осталось \d+ с$/)
    const otherTill = await tokenOf(stand, 'cashier', 'cashier123')
    expect((await stand.callService('POST', `/v1/sales/${id}/complete`, undefined, { token: otherTill })).sale.status).toBe('completed')

    await page.clock.fastForward(RECHECK_MS)
    await strip.waitFor({ state: 'detached' })
    await page.clock.fastForward(SETTLING_MS)
    expect(await stand.settledCount(completions)).toBe(1)
    expect(await at('sale-error').count()).toBe(0)
    // The page's own completion, still on its way, finds the sale no longer pending.
    expect(await stand.land()).toEqual([{ method: 'POST', path: `/api/v1/sales/${id}/complete`, done: false, status: 422 }])
    await recordedOnce(id)
  })
})
