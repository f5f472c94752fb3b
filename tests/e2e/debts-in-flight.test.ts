import { describe, expect, it } from 'vitest'
import { eventually, retype, useStand } from './harness'
import { failAfter, passOnlyWhenChecked } from './laterRequests'
import { MAY_LAND, SETTLING_MS } from './settling'

// A repayment the service takes while its answer, and even the read-back of the debt, is lost.
// The seed: Азиз owes 50 000 (debt 1, nothing repaid).
// Each case from the seed, in a browser of its own, on the page's clock: the minute a request
// without an answer may still land is a jump.
const stand = useStand({ reset: true, clock: true })
const page = stand.page

/** What the dialog says once the service answered (a 500) and only the read-back failed: nothing more can land. */
const NOT_KNOWN = 'Не удалось узнать, записал ли сервис изменение'
const dialog = () => page.locator('[data-test="repayment-dialog"]')
const inDialog = (name: string) => dialog().locator(`[data-test="${name}"]`)
const toast = () => page.locator('[data-test="toast"]')
const flat = (text: string) => text.replace(/\s+/g, ' ').trim()

async function repaymentsOfDebt(id: number) {
  const answer = await stand.callService('GET', `/v1/debts/${id}`)
  return (answer.debt.payments as Array<{ amount: string }>).map((p) => Number(p.amount))
}
const paysSent = async (id: number) => (await stand.requestsTo('POST', `/v1/debts/${id}/pay`)).length

/** Opens the repayment of debt 1 on its page: 1 000 in cash. */
async function startRepayment() {
  await page.goto(stand.url('/debts/1'))
  await page.locator('[data-test="debt-pay"]').click()
  await dialog().waitFor()
  await inDialog('repayment-type').click()
  await page.locator('.v-overlay--active .v-list-item', { hasText: 'Наличные' }).first().click()
  await retype(inDialog('repayment-amount').locator('input'), '1000')
}


describe('a repayment whose answer is lost', () => {
  it('stored, its answer lost and the read-back lost too: nothing pressed repays twice, and "check again" shows it taken', async () => {
    await startRepayment()
    await stand.failNext({ path: '/v1/debts/1/pay', method: 'POST', afterWork: true, noAnswer: true })
    // The debt's payments are read just before the send; every read-back after it is lost but the one "check again" makes.
    await passOnlyWhenChecked(page, 'GET', '/v1/debts/1')
    await inDialog('repayment-pay').click()

    // No answer: it may still land, and the dialog says so with the time left.
    await eventually(() => inDialog('change-unsettled-text').innerText()).toMatch(MAY_LAND)
    expect(await repaymentsOfDebt(1)).toEqual([1000])
    // Pay and the fields are locked; only cancel, with nothing on its way, closes it (Escape does not).
    expect(await inDialog('repayment-pay').isDisabled()).toBe(true)
    // (The lane reads back on its own meanwhile: cancel waits while such a read is on its way.)
    await eventually(() => inDialog('repayment-cancel').isDisabled()).toBe(false)
    expect(await inDialog('repayment-amount').locator('input').isDisabled()).toBe(true)
    await inDialog('repayment-pay').click({ force: true })
    await page.keyboard.press('Escape')
    await page.keyboard.press('Enter')
    expect(await dialog().isVisible()).toBe(true)
    expect(await paysSent(1)).toBe(1)

    // The service answers again.
    await inDialog('change-check-again').click()
    await eventually(() => toast().innerText()).toBe('Платёж принят')
    await dialog().waitFor({ state: 'hidden' })
    await eventually(async () => flat(await page.locator('[data-test="debt-payments"] tbody').innerText())).toContain('+1 000 сум Наличные')
    expect(await repaymentsOfDebt(1)).toEqual([1000])
    expect(await paysSent(1)).toBe(1)
    expect(flat(await page.locator('[data-test="debt-remaining"]').innerText())).toBe('49 000 сум')
  })

  it('left not known when the page is reloaded, is read back on the way in and never offered again', async () => {
    await startRepayment()
    await stand.failNext({ path: '/v1/debts/1/pay', method: 'POST', afterWork: true, status: 500 })
    await failAfter(page, stand, { path: '/v1/debts/1', method: 'GET', status: 503 })
    await inDialog('repayment-pay').click()
    await eventually(() => inDialog('change-unsettled-text').innerText()).toBe(NOT_KNOWN)

    await page.reload()
    await eventually(() => toast().innerText()).toBe('Платёж принят')
    await eventually(async () => flat(await page.locator('[data-test="debt-remaining"]').innerText())).toBe('49 000 сум')
    expect(await dialog().isVisible()).toBe(false)
    expect(await repaymentsOfDebt(1)).toEqual([1000])
    expect(await paysSent(1)).toBe(1)
  })

  it('left not known, and still not known on the way back: the dialog comes back locked, with "check again"', async () => {
    await startRepayment()
    await stand.failNext({ path: '/v1/debts/1/pay', method: 'POST', afterWork: true, noAnswer: true })
    // After the mark, every read of the debt is lost (the list's dialog reads it back first) but the one "check again" makes.
    await passOnlyWhenChecked(page, 'GET', '/v1/debts/1')
    await inDialog('repayment-pay').click()
    await eventually(() => inDialog('change-unsettled-text').innerText()).toMatch(MAY_LAND)

    // From the list, through the row of the same debt.
    await page.goto(stand.url('/debts'))
    await page.locator('[data-test="debts-table"] tbody tr', { hasText: 'Азиз' }).locator('[data-test="debt-pay"]').click()
    await eventually(() => inDialog('change-unsettled-text').innerText()).toMatch(MAY_LAND)
    expect(await inDialog('repayment-pay').isDisabled()).toBe(true)
    await inDialog('change-check-again').click()
    await eventually(() => toast().innerText()).toBe('Платёж принят')
    await dialog().waitFor({ state: 'hidden' })
    expect(await repaymentsOfDebt(1)).toEqual([1000])
    expect(await paysSent(1)).toBe(1)
  })

  it('lost before the service took it: waited out, the read-back at the deadline finds no repayment, and pay may be pressed again', async () => {
    await startRepayment()
    await stand.failNext({ path: '/v1/debts/1/pay', method: 'POST', noAnswer: true })
    await inDialog('repayment-pay').click()
    // It may still land: not called missing, and nothing sends it again, until the minute is over.
    await eventually(() => inDialog('change-unsettled-text').innerText()).toMatch(MAY_LAND)
    expect(await inDialog('repayment-pay').isDisabled()).toBe(true)
    await inDialog('repayment-pay').click({ force: true })
    await page.keyboard.press('Enter')
    expect(await paysSent(1)).toBe(1)
    await page.clock.fastForward(SETTLING_MS)
    await eventually(() => inDialog('repayment-pay').isDisabled()).toBe(false)
    expect(await inDialog('change-unsettled').count()).toBe(0)
    expect(await repaymentsOfDebt(1)).toEqual([])
    await inDialog('repayment-pay').click()
    await eventually(() => toast().innerText()).toBe('Платёж принят')
    expect(await repaymentsOfDebt(1)).toEqual([1000])
    expect(await paysSent(1)).toBe(2)
  })
})

describe('a client correction whose answer is lost', () => {
  it('stored with its answer lost is sent once more by "check again" (the same correction), then saved', async () => {
    await page.goto(stand.url('/debts/2'))
    await page.locator('[data-test="client-edit"]').click()
    const client = page.locator('[data-test="client-dialog"]')
    await client.waitFor()
    await retype(client.locator('[data-test="client-name"] input'), 'Дилноза Каримова')
    await stand.failNext({ path: '/v1/clients/2', method: 'PUT', afterWork: true, noAnswer: true })
    // Sent again at once to check it, and on its own meanwhile: lost on the way, until "check again" sends it.
    const again = await passOnlyWhenChecked(page, 'PUT', '/v1/clients/2')
    await client.locator('[data-test="client-save"]').click()
    await eventually(() => client.locator('[data-test="change-unsettled-text"]').innerText()).toMatch(MAY_LAND)
    expect(await client.locator('[data-test="client-cancel"]').isDisabled()).toBe(true)
    expect(await client.locator('[data-test="client-name"] input').isDisabled()).toBe(true)
    await client.locator('[data-test="change-check-again"]').click()
    await eventually(() => toast().innerText()).toBe('Клиент успешно обновлён')
    await eventually(() => page.locator('[data-test="client-card-name"]').innerText()).toBe('Дилноза Каримова')
    // The service got the lost one and the one "check again" sent; every send was the same correction.
    const sent = (await stand.requestsTo('PUT', '/v1/clients/2')).map((r) => r.body)
    expect(sent).toHaveLength(2)
    expect(again.bodies().length).toBeGreaterThanOrEqual(2)
    expect(new Set([...sent, ...again.bodies()].map((body) => JSON.stringify(body))).size).toBe(1)
  })
})
