import { beforeEach, describe, expect, it } from 'vitest'
import { eventually, useStand } from './harness'
import { failAfter, passOnlyWhenChecked } from './laterRequests'
import { MAY_LAND } from './settling'

// An expense or a collection the service makes while its answer is lost. The seed: cash (Наличные)
// and the card hold money; one expense of 30 000 for bread is recorded today.
// Each case from the seed, in a browser of its own.
const stand = useStand({ reset: true })
const page = stand.page

/** What the page says once the service answered (a 500) and only the read-back failed: nothing more can land. */
const NOT_KNOWN = 'Не удалось узнать, записал ли сервис изменение'
const flat = (text: string) => text.replace(/\s+/g, ' ').trim()
const money = (n: number) => new Intl.NumberFormat('ru-RU').format(n).replace(/\s/g, ' ')
const toast = () => page.locator('[data-test="toast"]')
const expenseDialog = () => page.locator('[data-test="expense-dialog"]')
const inExpense = (name: string) => expenseDialog().locator(`[data-test="${name}"]`)

async function movements(type: string) {
  const answer = await stand.callService('GET', `/v1/cashbox?filter[type]=${type}&per_page=100`)
  return (answer.cashbox as Array<{ amount: string; comment: string }>).map((m) => ({ amount: Number(m.amount), comment: m.comment }))
}
async function balance() {
  const answer = await stand.callService('GET', '/v1/cashbox/balance')
  return answer.balance as { total: { balance: string }; by_payment_type: Array<{ balance: string }> }
}

beforeEach(async () => {
  await page.goto(stand.url('/cashbox'))
  await page.locator('[data-test="cashbox-table"] tbody tr', { hasText: 'Хлеб для кухни' }).waitFor()
})

describe('an expense whose answer is lost', () => {
  it('made by the service, its answer and every read-back lost until checked: the box pays it once', async () => {
    const before = Number((await balance()).total.balance)
    await page.locator('[data-test="cashbox-expense"]').click()
    await expenseDialog().waitFor()
    await inExpense('expense-type').click()
    await page.locator('.v-overlay--active .v-list-item', { hasText: 'Наличные' }).first().click()
    await inExpense('expense-amount').locator('input').pressSequentially('15000')
    await inExpense('expense-comment').locator('textarea').pressSequentially('Салфетки')
    await stand.failNext({ path: '/v1/cashbox', method: 'POST', afterWork: true, noAnswer: true })
    // The box's newest movement is read just before the send; every read-back after it is lost but the one "check again" makes.
    await passOnlyWhenChecked(page, 'GET', '/v1/cashbox')
    await inExpense('expense-save').click()

    // No answer: it may still land, and the dialog says so with the time left.
    await eventually(() => inExpense('change-unsettled-text').innerText()).toMatch(MAY_LAND)
    expect(await inExpense('expense-save').isDisabled()).toBe(true)
    // Nothing is on its way: cancel would close it, the page keeping the expense (the lane's own
    // re-reads meanwhile keep it a moment each).
    await eventually(() => inExpense('expense-cancel').isDisabled()).toBe(false)
    expect(await inExpense('expense-comment').locator('textarea').isDisabled()).toBe(true)
    await page.keyboard.press('Escape')
    expect(await expenseDialog().isVisible()).toBe(true)

    await inExpense('change-check-again').click()
    await eventually(() => toast().innerText()).toBe('Расход добавлен')
    await expenseDialog().waitFor({ state: 'hidden' })
    await eventually(async () => flat(await page.locator('[data-test="cashbox-total"]').innerText())).toBe(`${money(before - 15000)} сум`)
    await eventually(async () => flat(await page.locator('[data-test="cashbox-table"] tbody tr').first().innerText())).toContain('Салфетки')
    expect((await movements('expense')).filter((m) => m.comment === 'Салфетки')).toEqual([{ amount: 15000, comment: 'Салфетки' }])
    expect(await stand.requestsTo('POST', '/v1/cashbox')).toHaveLength(1)
  })
})

describe('a collection whose answer is lost', () => {
  it('answered 500 after the work: collected once, and no success told until the read-back finds it', async () => {
    const held = (await balance()).by_payment_type.reduce((sum, entry) => sum + Math.max(0, Number(entry.balance)), 0)
    await page.locator('[data-test="cashbox-collect"]').click()
    await stand.failNext({ path: '/v1/cashbox/collect-all', method: 'POST', afterWork: true, status: 500 })
    await failAfter(page, stand, { path: '/v1/cashbox', method: 'GET', noAnswer: true })
    await page.locator('[data-test="confirm-ok"]').click()

    // Not known: the page says so above the box; nothing can collect again meanwhile.
    await eventually(() => page.locator('[data-test="change-unsettled-text"]').innerText()).toBe(NOT_KNOWN)
    await page.locator('[data-test="confirm-ok"]').waitFor({ state: 'hidden' })
    expect(await page.locator('[data-test="cashbox-collect"]').isDisabled()).toBe(true)
    expect((await toast().allInnerTexts()).join(' ')).not.toContain('Инкассация проведена')

    await page.locator('[data-test="change-check-again"]').click()
    await eventually(async () => flat(await toast().innerText())).toBe(`Инкассация проведена на сумму ${money(held)} сум`)
    await eventually(async () => flat(await page.locator('[data-test="cashbox-total"]').innerText())).toBe('0 сум')
    expect(await page.locator('[data-test="change-unsettled"]').count()).toBe(0)
    expect(await page.locator('[data-test="cashbox-collect"]').isDisabled()).toBe(true)
    await eventually(async () => (await page.locator('[data-test="cashbox-table"] tbody tr', { hasText: 'Инкассация' }).count())).toBe(2)
    expect((await movements('encashment')).map((m) => m.amount).reduce((a, b) => a + b, 0)).toBe(held)
    expect(await stand.requestsTo('POST', '/v1/cashbox/collect-all')).toHaveLength(1)
  })

  it('answered 500 after the work and read back at once: the toast and the empty box come with no second collection', async () => {
    const held = (await balance()).by_payment_type.reduce((sum, entry) => sum + Math.max(0, Number(entry.balance)), 0)
    await page.locator('[data-test="cashbox-collect"]').click()
    await stand.failNext({ path: '/v1/cashbox/collect-all', method: 'POST', afterWork: true, status: 500 })
    await page.locator('[data-test="confirm-ok"]').click()
    await eventually(async () => flat(await toast().innerText())).toBe(`Инкассация проведена на сумму ${money(held)} сум`)
    await page.locator('[data-test="confirm-ok"]').waitFor({ state: 'hidden' })
    await eventually(async () => flat(await page.locator('[data-test="cashbox-total"]').innerText())).toBe('0 сум')
    expect(await stand.requestsTo('POST', '/v1/cashbox/collect-all')).toHaveLength(1)
  })

  it('left not known when the page is reloaded, is read back on the way in', async () => {
    await page.locator('[data-test="cashbox-collect"]').click()
    await stand.failNext({ path: '/v1/cashbox/collect-all', method: 'POST', afterWork: true, noAnswer: true })
    await failAfter(page, stand, { path: '/v1/cashbox', method: 'GET', noAnswer: true })
    await page.locator('[data-test="confirm-ok"]').click()
    await eventually(() => page.locator('[data-test="change-unsettled-text"]').innerText()).toMatch(MAY_LAND)
    await page.reload()
    await eventually(async () => flat(await toast().innerText())).toContain('Инкассация проведена на сумму')
    await eventually(async () => flat(await page.locator('[data-test="cashbox-total"]').innerText())).toBe('0 сум')
    expect(await stand.requestsTo('POST', '/v1/cashbox/collect-all')).toHaveLength(1)
  })
})
