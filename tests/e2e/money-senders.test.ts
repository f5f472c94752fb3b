import { describe, expect, it, vi } from 'vitest'
import type { Page } from 'playwright-core'
import { eventually, retype, useStand } from './harness'
import { holdAfter, keepToasts, passOnlyWhenChecked, tokenOf } from './laterRequests'
import { button, dialog as roomDialog, openRoom2 } from './roomDialog'
import { MAY_LAND, SETTLING_MS } from './settling'

// Money changes whose answers are lost, judged against what the service held just before they
// were sent and by who made what is found: another account's record made in the window is never
// taken for this one, and a room opened again for a new party is never settled by the old one.
// The seed: Азиз owes 50 000 (debt 1); cash (Наличные) holds money; room 2 is occupied (347 000).
// Each case from the seed, in a browser of its own, signed in as the administrator, on the page's
// clock (the minute a request without an answer may still land is a jump).

vi.setConfig({ testTimeout: 180_000 })

const stand = useStand({ reset: true, clock: true })
const page = stand.page

/** What a screen says once nothing more can land and the read-back could not tell. */
const NOT_KNOWN = 'Не удалось узнать, записал ли сервис изменение'
const toast = () => page.locator('[data-test="toast"]')
const flat = (text: string) => text.replace(/\s+/g, ' ').trim()

const toasts = () => page.evaluate(() => (window as unknown as { __toasts: string[] }).__toasts)

/** Another account, signed in at another till: the token its records are made with. */
async function anotherAccount(username: string, permissions: string[]) {
  const { password } = await stand.addUserWith(username, permissions)
  return tokenOf(stand, username, password)
}

/** The page's own requests (a browser's carry their origin; the calls made straight at the service do not). */
const sentByPage = async (method: string, path: string) => (await stand.requestsTo(method, path)).filter((r) => r.headers.origin !== null).length

/** Waits until the page has made its `count`-th request of `method` to `path`. */
const reached = (method: string, path: string | RegExp, count: number) =>
  eventually(async () => (await stand.requestsTo(method, path)).length).toBeGreaterThanOrEqual(count)

describe('a repayment whose answer is lost', () => {
  const inDialog = (name: string) => page.locator('[data-test="repayment-dialog"]').locator(`[data-test="${name}"]`)
  const payments = async () =>
    ((await stand.callService('GET', '/v1/debts/1')).debt.payments as Array<{ amount: string; user: { name: string } | null }>).map((p) => ({
      amount: Number(p.amount),
      by: p.user?.name,
    }))
  const paysSent = () => sentByPage('POST', '/v1/debts/1/pay')

  async function startRepayment() {
    await keepToasts(page)
    await page.goto(stand.url('/debts/1'))
    await page.locator('[data-test="debt-pay"]').click()
    await inDialog('repayment-amount').waitFor()
    await inDialog('repayment-type').click()
    await page.locator('.v-overlay--active .v-list-item', { hasText: 'Наличные' }).first().click()
    await retype(inDialog('repayment-amount').locator('input'), '1000')
  }

  it('taken by the service with its answer lost: found as the one payment since the mark, recorded once whatever is pressed', async () => {
    await startRepayment()
    await stand.failNext({ path: '/v1/debts/1/pay', method: 'POST', afterWork: true, noAnswer: true })
    await inDialog('repayment-pay').click()
    await inDialog('repayment-amount').locator('input').press('Enter')
    await inDialog('repayment-pay').click({ force: true })
    await eventually(async () => (await toasts()).filter((text) => text === 'Платёж принят')).toHaveLength(1)
    await eventually(async () => flat(await page.locator('[data-test="debt-remaining"]').innerText())).toBe('49 000 сум')
    expect(await payments()).toEqual([{ amount: 1000, by: 'Admin Adminov' }])
    expect(await paysSent()).toBe(1)
  })

  it('another account’s identical repayment made meanwhile is left as it was, and this one is recorded once', async () => {
    const other = await anotherAccount('kassa2', ['show-Debts', 'pay-Debt'])
    await startRepayment()
    const marks = (await stand.requestsTo('GET', '/v1/debts/1')).length
    const release = await holdAfter(page, 'POST', '/v1/debts/1/pay', 0)
    await inDialog('repayment-pay').click()
    // The mark is read, the repayment is on its way: the other till pays the same, and ours fails before the work.
    await reached('GET', '/v1/debts/1', marks + 1)
    await stand.callService('POST', '/v1/debts/1/pay', { amount: 1000, payment_type_id: 1, notes: '' }, { token: other })
    await stand.failNext({ path: '/v1/debts/1/pay', method: 'POST', status: 500 })
    await release()

    // Theirs is no repayment of this till: this one may be sent, and nothing was told taken.
    await eventually(() => inDialog('repayment-pay').isEnabled()).toBe(true)
    expect(await page.locator('[data-test="change-unsettled"]').count()).toBe(0)
    expect(await toasts()).not.toContain('Платёж принят')
    await inDialog('repayment-pay').click()
    await eventually(async () => (await toasts()).filter((text) => text === 'Платёж принят')).toHaveLength(1)
    expect(await payments()).toEqual([
      { amount: 1000, by: 'kassa2' },
      { amount: 1000, by: 'Admin Adminov' },
    ])
    expect(await paysSent()).toBe(2)
  })

  it('not known, the dialog closes while nothing is on its way; the page keeps it with "check again", which settles it once', async () => {
    await startRepayment()
    await stand.failNext({ path: '/v1/debts/1/pay', method: 'POST', afterWork: true, noAnswer: true })
    // After the mark, every read of the debt is lost but the one "check again" makes.
    await passOnlyWhenChecked(page, 'GET', '/v1/debts/1')
    await inDialog('repayment-pay').click()
    await eventually(() => inDialog('change-unsettled-text').innerText()).toMatch(MAY_LAND)
    expect(await inDialog('repayment-pay').isDisabled()).toBe(true)
    await inDialog('repayment-cancel').click()
    await page.locator('[data-test="repayment-dialog"]').waitFor({ state: 'hidden' })

    const onPage = page.locator('[data-test="change-unsettled"]')
    await eventually(() => onPage.locator('[data-test="change-unsettled-text"]').innerText()).toMatch(MAY_LAND)
    // Other work goes on meanwhile: the client's card can be corrected.
    await page.locator('[data-test="client-edit"]').click()
    await page.locator('[data-test="client-dialog"]').waitFor()
    await page.locator('[data-test="client-cancel"]').click()
    await onPage.locator('[data-test="change-check-again"]').click()
    await eventually(async () => (await toasts()).filter((text) => text === 'Платёж принят')).toHaveLength(1)
    await eventually(() => onPage.count()).toBe(0)
    expect(await payments()).toEqual([{ amount: 1000, by: 'Admin Adminov' }])
    expect(await paysSent()).toBe(1)
  })
})

describe('an expense whose answer is lost', () => {
  const expenseDialog = () => page.locator('[data-test="expense-dialog"]')
  const inExpense = (name: string) => expenseDialog().locator(`[data-test="${name}"]`)
  const napkins = async () =>
    ((await stand.callService('GET', '/v1/cashbox?filter[type]=expense&per_page=100&include=user')).cashbox as Array<{
      amount: string
      comment: string
      user: { name: string } | null
    }>)
      .filter((m) => m.comment === 'Салфетки')
      .map((m) => ({ amount: Number(m.amount), by: m.user?.name }))
  const postsSent = () => sentByPage('POST', '/v1/cashbox')
  const marksRead = async () => (await stand.requestsTo('GET', '/v1/cashbox')).filter((r) => new URLSearchParams(r.query).get('per_page') === '1').length
  const NAPKINS = { type: 'expense', payments: [{ payment_type_id: 1, amount: 15000 }], comment: 'Салфетки' }

  async function startExpense() {
    await keepToasts(page)
    await page.goto(stand.url('/cashbox'))
    await page.locator('[data-test="cashbox-table"] tbody tr').first().waitFor()
    await page.locator('[data-test="cashbox-expense"]').click()
    await expenseDialog().waitFor()
    await inExpense('expense-type').click()
    await page.locator('.v-overlay--active .v-list-item', { hasText: 'Наличные' }).first().click()
    await inExpense('expense-amount').locator('input').pressSequentially('15000')
    await inExpense('expense-comment').locator('textarea').pressSequentially('Салфетки')
  }

  it('made by the service with its answer lost: found above the box’s newest movement before it, paid out once whatever is pressed', async () => {
    await startExpense()
    await stand.failNext({ path: '/v1/cashbox', method: 'POST', afterWork: true, noAnswer: true })
    await inExpense('expense-save').click()
    await inExpense('expense-save').click({ force: true })
    await eventually(async () => (await toasts()).filter((text) => text === 'Расход добавлен')).toHaveLength(1)
    await expenseDialog().waitFor({ state: 'hidden' })
    expect(await napkins()).toEqual([{ amount: 15000, by: 'Admin Adminov' }])
    expect(await postsSent()).toBe(1)
  })

  it('another account’s identical expense made meanwhile is left as it was, and this one is paid out once', async () => {
    const other = await anotherAccount('kassa3', ['show-Cashbox', 'create-Expense'])
    await startExpense()
    const release = await holdAfter(page, 'POST', '/v1/cashbox', 0)
    await inExpense('expense-save').click()
    await eventually(marksRead).toBe(1)
    await stand.callService('POST', '/v1/cashbox', NAPKINS, { token: other })
    await stand.failNext({ path: '/v1/cashbox', method: 'POST', status: 500 })
    await release()

    await eventually(() => inExpense('expense-save').isEnabled()).toBe(true)
    expect(await page.locator('[data-test="change-unsettled"]').count()).toBe(0)
    expect(await toasts()).not.toContain('Расход добавлен')
    await inExpense('expense-save').click()
    await eventually(async () => (await toasts()).filter((text) => text === 'Расход добавлен')).toHaveLength(1)
    expect(await napkins()).toEqual([
      { amount: 15000, by: 'Admin Adminov' },
      { amount: 15000, by: 'kassa3' },
    ])
    expect(await postsSent()).toBe(2)
  })

  it('with no mark read, two alike expenses go to the person: nothing is sent again, and the page takes other work at once', async () => {
    await startExpense()
    // The same account at another till pays the same napkins a moment before.
    await stand.callService('POST', '/v1/cashbox', NAPKINS)
    await stand.failNext({ path: '/v1/cashbox', method: 'GET', status: 503 })
    await stand.failNext({ path: '/v1/cashbox', method: 'POST', afterWork: true, noAnswer: true })
    await inExpense('expense-save').click()

    await eventually(() => inExpense('change-unsettled-text').innerText()).toMatch(MAY_LAND)
    expect(await inExpense('expense-save').isDisabled()).toBe(true)
    await inExpense('change-check-again').click()
    await eventually(() => inExpense('change-check-again').isEnabled()).toBe(true)
    expect(await toasts()).not.toContain('Расход добавлен')
    expect(await postsSent()).toBe(1)
    expect(await napkins()).toHaveLength(2)

    // Closed, the expense stays on the page; the box's other work goes on.
    await inExpense('expense-cancel').click()
    await expenseDialog().waitFor({ state: 'hidden' })
    await eventually(() => page.locator('[data-test="change-unsettled-text"]').innerText()).toMatch(MAY_LAND)
    await page.goto(stand.url('/debts/1'))
    await page.locator('[data-test="debt-pay"]').click()
    const repayment = page.locator('[data-test="repayment-dialog"]')
    await repayment.locator('[data-test="repayment-type"]').click()
    await page.locator('.v-overlay--active .v-list-item', { hasText: 'Наличные' }).first().click()
    await retype(repayment.locator('[data-test="repayment-amount"] input'), '1000')
    await repayment.locator('[data-test="repayment-pay"]').click()
    await eventually(() => toast().innerText()).toBe('Платёж принят')

    // Back at the box after the minute, the expense not known is read back before another can be
    // made: still the person's to tell, now with sending again offered.
    await page.clock.fastForward(SETTLING_MS)
    await page.goto(stand.url('/cashbox'))
    await eventually(() => inExpense('change-unsettled-text').innerText()).toBe(NOT_KNOWN)
    await eventually(() => inExpense('change-candidate').count()).toBe(2)
    expect(await inExpense('change-not-there').count()).toBe(1)
    expect(await inExpense('expense-save').isDisabled()).toBe(true)
    expect(await postsSent()).toBe(1)
  })
})

describe('a room line whose answer is lost', () => {
  const roomLines = async () =>
    ((await stand.callService('GET', '/v1/room-orders/2')).room.orders as Array<{ id: number; product_name: string; quantity: number }>).filter(
      (line) => line.product_name === 'Самса',
    )
  const addsSent = () => sentByPage('POST', '/v1/room-orders')

  async function addSamsa(quantity: string) {
    await roomDialog(page).locator('[data-test="product-card"]', { hasText: 'Самса' }).first().click()
    const field = page.locator('[data-test="quantity-input"] input')
    await retype(field, quantity)
    await field.press('Enter')
  }

  it('stored with its answer lost: never sent again whatever is pressed, and the room holds it once', async () => {
    await openRoom2(page, stand.url)
    await stand.failNext({ path: '/v1/room-orders', method: 'POST', afterWork: true, noAnswer: true })
    await addSamsa('2')
    const banner = roomDialog(page).locator('[data-test="change-unsettled"]')
    await eventually(() => banner.locator('[data-test="change-unsettled-text"]').innerText()).toMatch(MAY_LAND)
    await banner.locator('[data-test="change-check-again"]').click()
    await eventually(() => banner.locator('[data-test="change-check-again"]').isEnabled()).toBe(true)
    expect(await button(page, 'room-checkout').isDisabled()).toBe(true)
    await roomDialog(page).locator('[data-test="product-card"]', { hasText: 'Самса' }).first().click({ force: true })
    expect(await page.locator('[data-test="quantity-dialog"]').count()).toBe(0)
    expect(await addsSent()).toBe(1)
    expect((await roomLines()).map((line) => line.quantity)).toEqual([2])
  })

  it('another waiter’s identical line made meanwhile is left as it was and never taken for this one', async () => {
    const other = await anotherAccount('ofitsiant2', ['show-RoomOrders', 'create-RoomOrder'])
    await openRoom2(page, stand.url)
    const release = await holdAfter(page, 'POST', '/v1/room-orders', 0)
    await addSamsa('2')
    await reached('GET', '/v1/room-orders/2', 1)
    await stand.callService('POST', '/v1/room-orders', { room_id: 2, product_id: 4, quantity: 2 }, { token: other })
    const theirs = await roomLines()
    await stand.failNext({ path: '/v1/room-orders', method: 'POST', status: 500 })
    await release()

    // A line does not say who added it: the page cannot tell, so it takes nothing for its own.
    const banner = roomDialog(page).locator('[data-test="change-unsettled"]')
    await eventually(() => banner.locator('[data-test="change-unsettled-text"]').innerText()).toBe(NOT_KNOWN)
    await eventually(() => banner.locator('[data-test="change-check-again"]').isEnabled()).toBe(true)
    expect(await page.locator('[data-test="toast"]', { hasText: 'Самса (2 шт)' }).count()).toBe(0)
    expect(await roomLines()).toEqual(theirs)
    expect(await addsSent()).toBe(1)

    // The room's dialog closes while nothing is on its way; the board keeps the change with "check again".
    await roomDialog(page).locator('[data-test="room-dialog-close"]').click()
    await roomDialog(page).waitFor({ state: 'hidden' })
    await eventually(() => page.locator('[data-test="change-unsettled-text"]').innerText()).toBe(NOT_KNOWN)
    expect(await roomLines()).toEqual(theirs)
  })
})

describe('a checkout whose answer is lost while the room changes hands', () => {
  it('the room opened again for a new party is never checked out or paid by the old party’s checkout, which is recorded once', async () => {
    const other = await anotherAccount('ofitsiant3', ['show-RoomOrders', 'open-Room', 'create-RoomOrder'])
    await keepToasts(page)
    await openRoom2(page, stand.url)
    await button(page, 'room-checkout').click()
    const checkout = page.locator('[data-test="payment-split"]')
    const row = checkout.locator('[data-test="payment-row"]').first()
    await row.locator('[data-test="payment-type"]').click()
    await page.locator('.v-overlay--active .v-list-item', { hasText: 'Наличные' }).first().click()
    await retype(row.locator('[data-test="payment-amount"] input'), '347000')

    // The checkout is done and its answer lost; its read-back waits while another waiter seats a new party.
    const gets = (await stand.requestsTo('GET', '/v1/room-orders/2')).length
    await stand.failNext({ path: '/v1/room-orders/2/checkout', method: 'POST', afterWork: true, noAnswer: true })
    const release = await holdAfter(page, 'GET', '/v1/room-orders/2', 1)
    await checkout.locator('[data-test="payment-confirm"]').click()
    await reached('POST', '/v1/room-orders/2/checkout', 1)
    await reached('GET', '/v1/room-orders/2', gets + 1)
    await stand.callService('POST', '/v1/room-orders/2/open', {}, { token: other })
    await stand.callService('POST', '/v1/room-orders', { room_id: 2, product_id: 4, quantity: 1 }, { token: other })
    const party = (await stand.callService('GET', '/v1/room-orders/2')).room
    await release()

    await eventually(async () => (await toasts()).filter((text) => text === 'Оплата прошла успешно')).toHaveLength(1)
    await eventually(() => roomDialog(page).count()).toBe(0)
    expect(await checkout.count()).toBe(0)
    const now = (await stand.callService('GET', '/v1/room-orders/2')).room
    expect([now.status, now.occupied_at, now.total, now.orders.length]).toEqual(['occupied', party.occupied_at, party.total, 1])
    expect(await sentByPage('POST', '/v1/room-orders/2/checkout')).toBe(1)
    const sales = (await stand.callService('GET', '/v1/sales?filter[room_id]=2&sort=-id&include=user')).sales as Array<{
      total: number | string
      status: string
      user: { name: string } | null
    }>
    const settled = sales.filter((sale) => Number(sale.total) === 347000)
    expect(settled.map((sale) => [sale.status, sale.user?.name])).toEqual([['completed', 'Admin Adminov']])
    // The board shows the room as the service holds it: the new party's.
    expect(await page.locator('[data-test="room-card"][data-room="2"]').getAttribute('data-status')).toBe('occupied')
  })
})
