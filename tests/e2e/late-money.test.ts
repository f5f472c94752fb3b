// Money changes whose request reaches the service after the browser gave up on it: a repayment,
// an expense and a line added to an occupied room. The dialog says it is being checked with the
// time left, nothing is sent again whatever is pressed (the dialog closed and opened again too),
// and once it lands it is recorded once; another account's record of the same amount made in the
// window is never taken for it.
// The seed: Азиз owes 50 000 (debt 1, no payments yet); cash (Наличные) holds money; room 2 is
// occupied. Each case from the seed, in a browser of its own signed in as the administrator, on
// the page's clock (the minute a request without an answer may still land is a jump).
import { describe, expect, it, vi } from 'vitest'
import type { Locator } from 'playwright-core'
import { eventually, retype, useStand } from './harness'
import { keepToasts, tokenOf } from './laterRequests'
import { dialog as roomDialog, openRoom2 } from './roomDialog'
import { MAY_LAND, SETTLING_MS } from './settling'

vi.setConfig({ testTimeout: 180_000 })

const stand = useStand({ reset: true, clock: true })
const page = stand.page

/** How often the program reads a change that may still land back on its own. */
const RECHECK_MS = 5_000

const at = (on: Locator, name: string) => on.locator(`[data-test="${name}"]`)
const secondsLeft = async (on: Locator) => Number(/осталось (\d+) с$/.exec(await at(on, 'change-unsettled-text').innerText())?.[1] ?? Number.NaN)
/** The page's own requests (a browser's carry their origin; the calls made straight at the service do not). */
const sentByPage = async (method: string, path: string) => (await stand.requestsTo(method, path)).filter((r) => r.headers.origin !== null).length
const choose = async (field: Locator, option: string) => {
  await field.click()
  await page.locator('.v-overlay--active .v-list-item', { hasText: option }).first().click()
}

/** A money change as a person makes it in its dialog, and where the service keeps what it made. */
interface MoneyCase {
  name: string
  dialog: () => Locator
  /** Opens the screen and the dialog, and fills it in. */
  start: () => Promise<void>
  /** Confirms what the dialog shows: this sends it. */
  confirm: () => Promise<void>
  /** The confirmation pressed again, as an impatient person does, though it is locked. */
  pressAgain: () => Promise<void>
  /** One try at closing the dialog as a person does, Escape first. */
  close: () => Promise<void>
  reopen: () => Promise<void>
  /** The POST it is sent with. */
  post: string
  /** What the service holds of it: the records alike to what is sent, with their makers where given. */
  records: () => Promise<unknown[]>
  /** The same record made by another account, straight at the service. */
  madeElsewhere: (token: string) => Promise<void>
  /** The permissions that other account needs. */
  permissions: string[]
  /** Where the program reads it back. */
  readPath: string
  /** Its amount, as the service's record holds it. */
  amount: number
  toast: string
  /** What the person is left to tell once it has landed, and tells. */
  tellLanded?: () => Promise<void>
}

const repayment: MoneyCase = {
  name: 'a repayment',
  dialog: () => page.locator('[data-test="repayment-dialog"]'),
  async start() {
    await page.goto(stand.url('/debts/1'))
    await this.reopen()
    await choose(at(this.dialog(), 'repayment-type'), 'Наличные')
    await retype(at(this.dialog(), 'repayment-amount').locator('input'), '1000')
  },
  confirm() {
    return at(this.dialog(), 'repayment-pay').click()
  },
  pressAgain() {
    return at(this.dialog(), 'repayment-pay').click({ force: true })
  },
  async close() {
    // The dialog keeps itself on Escape: it is closed with its cancel button.
    await page.keyboard.press('Escape')
    await at(this.dialog(), 'repayment-cancel').click({ timeout: 2_000 })
  },
  async reopen() {
    await page.locator('[data-test="debt-pay"]').click()
    await at(this.dialog(), 'repayment-amount').waitFor()
  },
  post: '/v1/debts/1/pay',
  records: async () =>
    ((await stand.callService('GET', '/v1/debts/1')).debt.payments as Array<{ amount: string; user: { name: string } | null }>).map((p) => ({
      amount: Number(p.amount),
      by: p.user?.name,
    })),
  madeElsewhere: async (token) => {
    await stand.callService('POST', '/v1/debts/1/pay', { amount: 1000, payment_type_id: 1, notes: '' }, { token })
  },
  permissions: ['show-Debts', 'pay-Debt'],
  readPath: '/v1/debts/1',
  amount: 1000,
  toast: 'Платёж принят',
}

const expense: MoneyCase = {
  name: 'an expense',
  dialog: () => page.locator('[data-test="expense-dialog"]'),
  async start() {
    await page.goto(stand.url('/cashbox'))
    await page.locator('[data-test="cashbox-table"] tbody tr').first().waitFor()
    await this.reopen()
    await choose(at(this.dialog(), 'expense-type'), 'Наличные')
    await at(this.dialog(), 'expense-amount').locator('input').pressSequentially('15000')
    await at(this.dialog(), 'expense-comment').locator('textarea').pressSequentially('Салфетки')
  },
  confirm() {
    return at(this.dialog(), 'expense-save').click()
  },
  pressAgain() {
    return at(this.dialog(), 'expense-save').click({ force: true })
  },
  async close() {
    await page.keyboard.press('Escape')
    await at(this.dialog(), 'expense-cancel').click({ timeout: 2_000 })
  },
  async reopen() {
    await page.locator('[data-test="cashbox-expense"]').click()
    await this.dialog().waitFor()
  },
  post: '/v1/cashbox',
  records: async () =>
    ((await stand.callService('GET', '/v1/cashbox?filter[type]=expense&per_page=100&include=user')).cashbox as Array<{
      amount: string
      comment: string
      user: { name: string } | null
    }>)
      .filter((m) => m.comment === 'Салфетки')
      .map((m) => ({ amount: Number(m.amount), by: m.user?.name }))
      .reverse(),
  madeElsewhere: async (token) => {
    await stand.callService('POST', '/v1/cashbox', { type: 'expense', payments: [{ payment_type_id: 1, amount: 15000 }], comment: 'Салфетки' }, { token })
  },
  permissions: ['show-Cashbox', 'create-Expense'],
  readPath: '/v1/cashbox',
  amount: 15000,
  toast: 'Расход добавлен',
}

const samsa = () => at(roomDialog(page), 'product-card').filter({ hasText: 'Самса' }).first()
const roomLine: MoneyCase = {
  name: 'a line added to an occupied room',
  dialog: () => roomDialog(page),
  start: () => openRoom2(page, stand.url).then(() => undefined),
  async confirm() {
    await samsa().click()
    const field = page.locator('[data-test="quantity-input"] input')
    await retype(field, '2')
    await field.press('Enter')
  },
  async pressAgain() {
    await samsa().click({ force: true })
    expect(await page.locator('[data-test="quantity-dialog"]').count()).toBe(0)
  },
  close: () => page.keyboard.press('Escape'),
  async reopen() {
    await page.locator('[data-test="room-card"][data-room="2"]').click()
    await at(this.dialog(), 'room-line').first().waitFor()
  },
  post: '/v1/room-orders',
  // A room's line names no maker.
  records: async () =>
    ((await stand.callService('GET', '/v1/room-orders/2')).room.orders as Array<{ product_name: string; quantity: number }>)
      .filter((line) => line.product_name === 'Самса')
      .map((line) => ({ quantity: line.quantity })),
  madeElsewhere: async (token) => {
    await stand.callService('POST', '/v1/room-orders', { room_id: 2, product_id: 4, quantity: 2 }, { token })
  },
  permissions: ['show-RoomOrders', 'create-RoomOrder'],
  readPath: '/v1/room-orders/2',
  amount: 18000,
  toast: 'Самса (2 шт)',
  // Another waiter's line of the same product would look the same: the one found is shown to the waiter.
  async tellLanded() {
    await eventually(() => at(roomDialog(page), 'change-candidate').count()).toBe(1)
    expect(await at(roomDialog(page), 'change-candidate-record').innerText()).toBe('Самса × 2')
    await at(roomDialog(page), 'change-this-is-it').click()
  },
}

/**
 * Closes the dialog, trying again while it stays: a dialog closes only while nothing is on its
 * way, and the lane may be reading back on its own at the moment of a press.
 */
async function closeDialog(money: MoneyCase) {
  await expect
    .poll(
      async () => {
        if (await money.dialog().isVisible()) await money.close().catch(() => undefined)
        return money.dialog().isHidden()
      },
      { timeout: 15_000, interval: 500 },
    )
    .toBe(true)
}

/** Confirms the case's change with its request held on its way; the dialog says it may still land. */
async function sendLate(money: MoneyCase) {
  await money.start()
  await stand.failNext({ path: money.post, method: 'POST', late: true })
  await money.confirm()
  await eventually(() => at(money.dialog(), 'change-unsettled-text').innerText()).toMatch(MAY_LAND)
}

describe.each([repayment, expense, roomLine])('$name whose request lands after the browser gave up', (money) => {
  it('is told with the time left, never sent again whatever is pressed, and recorded once when it lands', async () => {
    const toasts = await keepToasts(page)
    await sendLate(money)
    const left = await secondsLeft(money.dialog())
    expect(left).toBeGreaterThan(0)
    expect(left).toBeLessThanOrEqual(SETTLING_MS / 1000)
    // Nothing that could send it again is offered while it may still land.
    expect(await at(money.dialog(), 'change-not-there').count()).toBe(0)

    await money.pressAgain()
    await page.keyboard.press('Enter')
    await at(money.dialog(), 'change-check-again').click()
    // Closed, the page keeps it; opened again, the dialog still says so.
    await closeDialog(money)
    await eventually(() => page.locator('[data-test="change-unsettled-text"]:visible').innerText()).toMatch(MAY_LAND)
    await money.reopen()
    await eventually(() => at(money.dialog(), 'change-unsettled-text').innerText()).toMatch(MAY_LAND)
    await money.pressAgain()
    await page.clock.fastForward(RECHECK_MS)
    await eventually(() => secondsLeft(money.dialog())).toBeLessThan(left)
    expect([await sentByPage('POST', money.post), await money.records()]).toEqual([1, []])
    expect(await toasts()).not.toContain(money.toast)

    expect(await stand.land()).toEqual([{ method: 'POST', path: `/api${money.post}`, done: true }])
    await page.clock.fastForward(RECHECK_MS)
    await money.tellLanded?.()
    await eventually(async () => (await toasts()).filter((text) => text === money.toast)).toHaveLength(1)
    await eventually(() => page.locator('[data-test="change-unsettled"]').count()).toBe(0)
    // Past the time it could land, nothing more is sent, and it is there once.
    await page.clock.fastForward(SETTLING_MS)
    expect(await stand.settledCount(() => sentByPage('POST', money.post))).toBe(1)
    expect(await money.records()).toHaveLength(1)
    expect((await toasts()).filter((text) => text === money.toast)).toHaveLength(1)
  })
})

describe.each([repayment, expense])('$name of the same amount made by another account in the window', (money) => {
  it('is never taken for the one on its way, which is recorded once when it lands', async () => {
    const toasts = await keepToasts(page)
    const { password } = await stand.addUserWith('kassa_late', money.permissions)
    const other = await tokenOf(stand, 'kassa_late', password)
    await sendLate(money)
    await money.madeElsewhere(other)
    const theirs = await money.records()
    // Read back after theirs was made: not ours, and ours may still land.
    const reads = (await stand.requestsTo('GET', money.readPath)).length
    await page.clock.fastForward(RECHECK_MS)
    await eventually(async () => (await stand.requestsTo('GET', money.readPath)).length).toBeGreaterThan(reads)
    await eventually(() => at(money.dialog(), 'change-unsettled-text').innerText()).toMatch(MAY_LAND)
    expect(await at(money.dialog(), 'change-candidate').count()).toBe(0)
    expect(await toasts()).not.toContain(money.toast)
    expect(await money.records()).toEqual(theirs)

    await stand.land()
    await page.clock.fastForward(RECHECK_MS)
    await eventually(async () => (await toasts()).filter((text) => text === money.toast)).toHaveLength(1)
    await page.clock.fastForward(SETTLING_MS)
    expect(await stand.settledCount(() => sentByPage('POST', money.post))).toBe(1)
    expect(theirs).toEqual([{ amount: money.amount, by: 'kassa_late' }])
    expect(await money.records()).toEqual([...theirs, { amount: money.amount, by: 'Admin Adminov' }])
  })
})

describe('a line another waiter adds to the room in the window', () => {
  it('is never taken for the one on its way: the line names no maker, so the waiter is asked, and nothing is sent again', async () => {
    const toasts = await keepToasts(page)
    const { password } = await stand.addUserWith('ofitsiant_late', roomLine.permissions)
    await sendLate(roomLine)
    await roomLine.madeElsewhere(await tokenOf(stand, 'ofitsiant_late', password))
    await page.clock.fastForward(RECHECK_MS)
    await eventually(() => at(roomDialog(page), 'change-candidate').count()).toBe(1)
    expect(await toasts()).not.toContain(roomLine.toast)
    // Sending again is offered only once the first send can no longer land.
    expect(await at(roomDialog(page), 'change-not-there').count()).toBe(0)

    await stand.land()
    await page.clock.fastForward(RECHECK_MS)
    await eventually(() => at(roomDialog(page), 'change-candidate').count()).toBe(2)
    // The newer is this waiter's: it landed after the other's line.
    await at(roomDialog(page), 'change-this-is-it').last().click()
    await eventually(async () => (await toasts()).filter((text) => text === roomLine.toast)).toHaveLength(1)
    await page.clock.fastForward(SETTLING_MS)
    expect(await stand.settledCount(() => sentByPage('POST', roomLine.post))).toBe(1)
    expect(await roomLine.records()).toEqual([{ quantity: 2 }, { quantity: 2 }])
  })
})

describe('a checkout of the room that lands after the browser gave up', () => {
  it('is told with the time left, never sent again whatever is pressed, and the room is paid once when it lands', async () => {
    const toasts = await keepToasts(page)
    await openRoom2(page, stand.url)
    await at(roomDialog(page), 'room-checkout').click()
    const checkout = page.locator('[data-test="payment-split"]')
    const row = at(checkout, 'payment-row').first()
    await choose(at(row, 'payment-type'), 'Наличные')
    await retype(at(row, 'payment-amount').locator('input'), '347000')
    await stand.failNext({ path: '/v1/room-orders/2/checkout', method: 'POST', late: true })
    await at(checkout, 'payment-confirm').click()
    await eventually(() => at(checkout, 'change-unsettled-text').innerText()).toMatch(MAY_LAND)
    expect(await at(checkout, 'change-not-there').count()).toBe(0)

    await at(checkout, 'payment-confirm').click({ force: true })
    await page.keyboard.press('Enter')
    await at(checkout, 'change-check-again').click()
    await page.clock.fastForward(RECHECK_MS)
    await eventually(() => at(checkout, 'change-unsettled-text').innerText()).toMatch(MAY_LAND)
    const checkouts = () => sentByPage('POST', '/v1/room-orders/2/checkout')
    const roomSales = async () =>
      ((await stand.callService('GET', '/v1/sales?filter[room_id]=2&sort=-id')).sales as Array<{ total: string; status: string }>)
        .filter((sale) => Number(sale.total) === 347000)
        .map((sale) => sale.status)
    expect([await checkouts(), await roomSales(), (await stand.callService('GET', '/v1/room-orders/2')).room.status]).toEqual([1, [], 'occupied'])

    expect(await stand.land()).toEqual([{ method: 'POST', path: '/api/v1/room-orders/2/checkout', done: true }])
    await page.clock.fastForward(RECHECK_MS)
    await eventually(async () => (await toasts()).filter((text) => text === 'Оплата прошла успешно')).toHaveLength(1)
    await eventually(() => roomDialog(page).count()).toBe(0)
    await page.clock.fastForward(SETTLING_MS)
    expect(await stand.settledCount(checkouts)).toBe(1)
    expect(await roomSales()).toEqual(['completed'])
    expect((await stand.callService('GET', '/v1/room-orders/2')).room.status).not.toBe('occupied')
  })
})
