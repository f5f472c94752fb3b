// What was sent is what is stored, cooked and shown: the sale view's edit and completion and the
// debt repayment, with the service's answer held back while the cashier keeps typing and clicking.
import { describe, expect, it } from 'vitest'
import type { Locator } from 'playwright-core'
import { eventually, prints, retype, useStand } from './harness'

// Seeded catalogue (ru names): Плов 45000 (kitchen, id 1), Лагман 32000 (kitchen, id 3), Лепёшка 5000 (id 6).
// The page's clock: a change without an answer is waited out by a jump, not a minute.
const stand = useStand({ page: 'file', user: 'admin', prints: true, clock: true })
const page = stand.page

async function pendingSale(items: { product_id: number; quantity: number }[]): Promise<{ id: number }> {
  const answer = await stand.callService('POST', '/v1/sales', { sale_type: 'takeaway', items, extras: [], payments: [], discount: 0 })
  return answer.sale
}

const bodiesTo = async (method: string, path: string) => (await stand.requestsTo(method, path)).map((r) => r.body)
const kitchenTickets = async () => (await prints(page)).filter((c) => c.cmd === 'print_kitchen').map((c) => c.args.options.text)
const toast = () => page.locator('[data-test="toast"]')

/** The next request to `path` reaches the service, which does the work; its answer never reaches the page. */
async function loseAnswerAfterWork(path: RegExp) {
  await page.route(
    path,
    async (route) => {
      const target = new URL(route.request().url())
      await route.fetch({ url: `${stand.serviceUrl}${target.pathname}${target.search}` })
      await route.abort('connectionfailed')
    },
    { times: 1 },
  )
}

/** Clicks and keys of a cashier who goes on working while the answer is on its way. */
async function pokeAt(field: Locator, keys: string) {
  await field.click({ force: true })
  await page.keyboard.type(keys)
}

async function openEdit(id: number) {
  await page.goto(stand.url(`/sales/${id}`))
  await page.locator('[data-test="sale-edit"]').click()
  const dialog = page.locator('[data-test="edit-dialog"]')
  await dialog.waitFor()
  return dialog
}

async function addProduct(dialog: Locator, name: string) {
  await dialog.locator('[data-test="product-card"]', { hasText: name }).click()
  await page.locator('[data-test="quantity-add"]').click()
  await page.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
}

describe('the sale edit while its save is on its way', () => {
  it('locks the grid, the lines, the discount and the notes; the kitchen gets the line that was sent, once', async () => {
    const sale = await pendingSale([{ product_id: 6, quantity: 1 }])
    const dialog = await openEdit(sale.id)
    await addProduct(dialog, 'Плов')
    const kitchenBefore = (await kitchenTickets()).length

    const release = await stand.holdAnswer(new RegExp(`/api/v1/sales/${sale.id}$`))
    await dialog.locator('[data-test="edit-save"]').click()
    const discount = dialog.locator('[data-test="edit-discount"] input')
    await eventually(() => discount.isDisabled()).toBe(true)
    const lagman = dialog.locator('[data-test="product-card"]', { hasText: 'Лагман' })
    for (const control of [
      lagman,
      dialog.locator('[data-test="line-plus"]').first(),
      dialog.locator('[data-test="line-remove"]').first(),
      dialog.locator('[data-test="edit-notes"] textarea').first(),
      dialog.locator('[data-test="edit-cancel"]'),
    ]) {
      expect(await control.isDisabled()).toBe(true)
    }
    // What a hurried cashier does meanwhile: click a card and a +, type into the notes and the
    // discount, press Enter and Escape.
    await lagman.click({ force: true })
    await dialog.locator('[data-test="line-plus"]').last().click({ force: true })
    await pokeAt(dialog.locator('[data-test="edit-notes"] textarea').first(), 'Manti x 4')
    await pokeAt(discount, '5000')
    await page.keyboard.press('Enter')
    await page.keyboard.press('Escape')
    expect(await page.locator('[data-test="quantity-dialog"]').count()).toBe(0)
    expect(await dialog.locator('[data-test="cart-line"]').count()).toBe(2)
    await release()

    await dialog.waitFor({ state: 'detached' })
    await eventually(() => toast().innerText()).toBe('Заказ обновлён')
    expect(await bodiesTo('PUT', `/v1/sales/${sale.id}`)).toEqual([
      { items: [{ product_id: 6, quantity: 1 }, { product_id: 1, quantity: 1 }], extras: [], discount: 0 },
    ])
    const tickets = (await kitchenTickets()).slice(kitchenBefore)
    expect(tickets).toHaveLength(1)
    expect(tickets[0]).toContain('#B#Плов x 1')
    expect(tickets[0]).not.toMatch(/Лагман|Manti/)
    await eventually(() => page.locator('[data-test="sale-items"]').innerText()).toContain('(2)')
    expect(await page.locator('[data-test="sale-notes"]').count()).toBe(0)
  })

  it.each([
    ['lost after the service stored it: read back, shown as saved, cooked once', true],
    ['lost before it reached the service: the dialog stays; the retry is cooked once', false],
  ])('an answer %s', async (_name, afterWork) => {
    const sale = await pendingSale([{ product_id: 6, quantity: 2 }])
    const dialog = await openEdit(sale.id)
    await addProduct(dialog, 'Лагман')
    const kitchenBefore = (await kitchenTickets()).length
    if (afterWork) await loseAnswerAfterWork(new RegExp(`/api/v1/sales/${sale.id}$`))
    else await stand.failNext({ path: `/v1/sales/${sale.id}`, method: 'PUT', noAnswer: true })
    await dialog.locator('[data-test="edit-save"]').click()
    if (!afterWork) {
      await eventually(async () => (await bodiesTo('PUT', `/v1/sales/${sale.id}`)).length).toBe(1)
      // No answer: it may still land, so it is waited out before the retry is offered.
      await eventually(() => dialog.locator('[data-test="change-unsettled-text"]').innerText()).toContain('осталось')
      expect(await dialog.locator('[data-test="edit-save"]').isDisabled()).toBe(true)
      await page.clock.fastForward(60_000)
      await eventually(() => dialog.locator('[data-test="edit-save"]').isEnabled()).toBe(true)
      expect(await dialog.locator('[data-test="cart-line"]').count()).toBe(2)
      expect((await kitchenTickets()).slice(kitchenBefore)).toEqual([])
      await dialog.locator('[data-test="edit-save"]').click()
    }
    await dialog.waitFor({ state: 'detached' })
    await eventually(() => page.locator('[data-test="sale-items"]').innerText()).toContain('(2)')
    const sent = await bodiesTo('PUT', `/v1/sales/${sale.id}`)
    expect(sent.at(-1)).toEqual({ items: [{ product_id: 6, quantity: 2 }, { product_id: 3, quantity: 1 }], extras: [], discount: 0 })
    expect(sent).toHaveLength(afterWork ? 1 : 2)
    const tickets = (await kitchenTickets()).slice(kitchenBefore)
    expect(tickets).toHaveLength(1)
    expect(tickets[0]).toContain('#B#Лагман x 1')
  })
})

describe('the completion while its request is on its way', () => {
  const amount = () => page.locator('[data-test="payment-amount"] input').first()

  it('locks the panel and the discount; what was confirmed is what is stored', async () => {
    const sale = await pendingSale([{ product_id: 1, quantity: 1 }])
    await page.goto(stand.url(`/sales/${sale.id}`))
    await page.locator('[data-test="sale-complete"]').click()
    await eventually(() => amount().inputValue()).toBe('45000')
    const release = await stand.holdAnswer(new RegExp(`/api/v1/sales/${sale.id}/complete-pending$`))
    await page.locator('[data-test="payment-confirm"]').click()
    const discount = page.locator('[data-test="completion-discount"] input')
    await eventually(() => discount.isDisabled()).toBe(true)
    expect([await amount().isDisabled(), await page.locator('[data-test="payment-add"]').isDisabled()]).toEqual([true, true])
    await pokeAt(amount(), '9')
    await pokeAt(discount, '5000')
    await page.keyboard.press('Enter')
    await page.keyboard.press('Escape')
    expect(await page.locator('[data-test="payment-split"]').isVisible()).toBe(true)
    await release()

    await eventually(() => page.locator('[data-test="sale-status"]').innerText()).toBe('Завершена')
    await eventually(() => toast().innerText()).toBe('Продажа завершена')
    expect(await bodiesTo('POST', `/v1/sales/${sale.id}/complete-pending`)).toEqual([{ payments: [{ payment_type_id: 1, amount: 45000 }], discount: 0 }])
    await page.locator('[data-test="payment-split"]').waitFor({ state: 'detached' })
    expect(await page.locator('[data-test="sale-payments-total"]').innerText()).toBe('45\u00a0000 сум')
  })

  it('an answer lost after the service completed the sale: read back, told once, the dialog lets go, the view shows it completed, nothing is sent twice', async () => {
    const sale = await pendingSale([{ product_id: 6, quantity: 3 }])
    await page.goto(stand.url(`/sales/${sale.id}`))
    await page.locator('[data-test="sale-complete"]').click()
    await eventually(() => amount().inputValue()).toBe('15000')
    await loseAnswerAfterWork(new RegExp(`/api/v1/sales/${sale.id}/complete-pending$`))
    await page.locator('[data-test="payment-confirm"]').click()
    await eventually(() => page.locator('[data-test="sale-status"]').innerText()).toBe('Завершена')
    await page.locator('[data-test="payment-split"]').waitFor({ state: 'detached' })
    expect(await bodiesTo('POST', `/v1/sales/${sale.id}/complete-pending`)).toHaveLength(1)
    expect(await page.locator('[data-test="sale-complete"]').count()).toBe(0)
    // The service holds the completion: it is told as done.
    await eventually(() => toast().innerText()).toBe('Продажа завершена')
  })
})

describe('a change of the sale whose outcome is not known', () => {
  const unsettled = (within: Locator) => within.locator('[data-test="change-unsettled"]')

  it('an edit stored, its answer and its read-back lost: the dialog says so and stays locked; "check again" finds it saved, cooked once', async () => {
    const sale = await pendingSale([{ product_id: 6, quantity: 1 }])
    const dialog = await openEdit(sale.id)
    await addProduct(dialog, 'Лагман')
    const kitchenBefore = (await kitchenTickets()).length
    await stand.failNext({ path: `/v1/sales/${sale.id}`, method: 'PUT', afterWork: true, status: 502 })
    await stand.failNext({ path: `/v1/sales/${sale.id}`, method: 'GET', noAnswer: true })
    await dialog.locator('[data-test="edit-save"]').click()
    await eventually(() => dialog.locator('[data-test="change-check-again"]').isEnabled()).toBe(true)
    // A gateway's 502 may stand in front of a request still on its way: the time it may land is shown.
    expect(await unsettled(dialog).innerText()).toMatch(/Изменение могло ещё не дойти до сервиса: ждём и проверяем, осталось \d+ с/)
    // Nothing sends it again, and the dialog cannot be closed to open it afresh.
    for (const test of ['edit-save', 'edit-cancel', 'edit-close']) expect(await dialog.locator(`[data-test="${test}"]`).isDisabled()).toBe(true)
    await page.keyboard.press('Escape')
    expect(await dialog.isVisible()).toBe(true)

    await dialog.locator('[data-test="change-check-again"]').click()
    await dialog.waitFor({ state: 'detached' })
    await eventually(() => toast().innerText()).toBe('Заказ обновлён')
    expect(await bodiesTo('PUT', `/v1/sales/${sale.id}`)).toHaveLength(1)
    const tickets = (await kitchenTickets()).slice(kitchenBefore)
    expect(tickets).toHaveLength(1)
    expect(tickets[0]).toContain('#B#Лагман x 1')
  })

  it('a completion not known when the view is left is read back on coming back, before anything is offered', async () => {
    const sale = await pendingSale([{ product_id: 1, quantity: 1 }])
    await page.goto(stand.url(`/sales/${sale.id}`))
    await page.locator('[data-test="sale-complete"]').click()
    await eventually(() => page.locator('[data-test="payment-amount"] input').first().inputValue()).toBe('45000')
    await stand.failNext({ path: `/v1/sales/${sale.id}/complete-pending`, method: 'POST', afterWork: true, noAnswer: true })
    await stand.failNext({ path: `/v1/sales/${sale.id}`, method: 'GET', status: 500 })
    await page.locator('[data-test="payment-confirm"]').click()
    const panel = page.locator('[data-test="payment-split"]')
    await eventually(() => panel.locator('[data-test="change-check-again"]').isEnabled()).toBe(true)
    // Its close icon and Escape do not let go of it.
    await page.keyboard.press('Escape')
    expect(await panel.isVisible()).toBe(true)

    await page.goto(stand.url('/sales'))
    await page.goto(stand.url(`/sales/${sale.id}`))
    await eventually(() => page.locator('[data-test="sale-status"]').innerText()).toBe('Завершена')
    await eventually(() => toast().innerText()).toBe('Продажа завершена')
    expect(await bodiesTo('POST', `/v1/sales/${sale.id}/complete-pending`)).toHaveLength(1)
    expect(await page.locator('[data-test="change-unsettled"]').count()).toBe(0)
  })

  it('a cancellation answered 500 after the work: read back, told as cancelled; the buttons wait meanwhile', async () => {
    const sale = await pendingSale([{ product_id: 6, quantity: 1 }])
    await page.goto(stand.url(`/sales/${sale.id}`))
    await page.locator('[data-test="sale-cancel"]').waitFor()
    await stand.failNext({ path: `/v1/sales/${sale.id}/cancel`, method: 'POST', afterWork: true, status: 500 })
    await stand.failNext({ path: `/v1/sales/${sale.id}`, method: 'GET', noAnswer: true })
    await page.locator('[data-test="sale-cancel"]').click()
    await page.locator('[data-test="confirm-ok"]').click()
    await eventually(() => page.locator('[data-test="change-check-again"]').isEnabled()).toBe(true)
    for (const test of ['sale-edit', 'sale-cancel', 'sale-complete']) expect(await page.locator(`[data-test="${test}"]`).isDisabled()).toBe(true)
    await page.locator('[data-test="change-check-again"]').click()
    await eventually(() => page.locator('[data-test="sale-status"]').innerText()).toBe('Отменена')
    await eventually(() => toast().innerText()).toBe('Продажа отменена')
    expect(await bodiesTo('POST', `/v1/sales/${sale.id}/cancel`)).toHaveLength(1)
  })
})

describe('what the edit stores is what the dialog showed', () => {
  it('a price changed on the service: the toast says so with both figures', async () => {
    const sale = await pendingSale([{ product_id: 6, quantity: 1 }])
    const dialog = await openEdit(sale.id)
    await addProduct(dialog, 'Плов')
    await eventually(async () => (await dialog.locator('[data-test="edit-total"]').innerText()).replace(/\s+/g, ' ')).toBe('50 000 сум')
    await stand.callService('PUT', '/v1/products/1', { price: 50000 })
    await dialog.locator('[data-test="edit-save"]').click()
    await dialog.waitFor({ state: 'detached' })
    const told = (await toast().innerText()).replace(/\s+/g, ' ')
    expect(told).toContain('55 000 сум')
    expect(told).toContain('50 000 сум')
    await eventually(async () => (await page.locator('[data-test="sale-total"]').innerText()).replace(/\s+/g, ' ')).toBe('55 000 сум')
    await stand.callService('PUT', '/v1/products/1', { price: 45000 })
  })

  it('a kitchen ticket that does not print says so, naming the kitchen and the printer\'s text; the edit is stored once', async () => {
    const failing = await stand.open({ user: null, prints: false })
    await failing.addInitScript(() => {
      ;(window as unknown as { __VELMORA_INTERNALS__: unknown }).__VELMORA_INTERNALS__ = {
        invoke: async (cmd: string) => {
          if (cmd === 'print_kitchen') throw 'Printer "Kitchen" is offline'
          return 'ok'
        },
      }
    })
    await stand.signIn('admin', failing)
    const sale = await pendingSale([{ product_id: 6, quantity: 1 }])
    await failing.goto(stand.url(`/sales/${sale.id}`))
    await failing.locator('[data-test="sale-edit"]').click()
    const dialog = failing.locator('[data-test="edit-dialog"]')
    await dialog.locator('[data-test="product-card"]', { hasText: 'Лагман' }).click()
    await failing.locator('[data-test="quantity-add"]').click()
    await failing.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
    await dialog.locator('[data-test="edit-save"]').click()
    await dialog.waitFor({ state: 'detached' })
    await eventually(() => failing.locator('[data-test="toast"]').innerText()).toBe('Чек на кухню не напечатан: Printer "Kitchen" is offline')
    expect(await bodiesTo('PUT', `/v1/sales/${sale.id}`)).toHaveLength(1)
  })
})

describe('the repayment while it is on its way', () => {
  it('locks its fields: the amount, type and notes that were confirmed are the ones paid and shown', async () => {
    await page.goto(stand.url('/debts/1'))
    await page.locator('[data-test="debt-pay"]').click()
    const dialog = page.locator('[data-test="repayment-dialog"]')
    await dialog.waitFor()
    const amount = dialog.locator('[data-test="repayment-amount"] input')
    const notes = dialog.locator('[data-test="repayment-notes"] input')
    await retype(amount, '20000')
    await dialog.locator('[data-test="repayment-type"]').click()
    await page.locator('.v-overlay--active .v-list-item', { hasText: 'Наличные' }).first().click()
    await retype(notes, 'первый')

    const release = await stand.holdAnswer(/\/api\/v1\/debts\/1\/pay$/)
    await dialog.locator('[data-test="repayment-pay"]').click()
    await eventually(() => amount.isDisabled()).toBe(true)
    expect([await notes.isDisabled(), await dialog.locator('[data-test="repayment-cancel"]').isDisabled()]).toEqual([true, true])
    await pokeAt(amount, '5')
    await pokeAt(notes, ' и второй')
    await page.keyboard.press('Enter')
    await release()

    await dialog.waitFor({ state: 'hidden' })
    await eventually(() => toast().innerText()).toBe('Платёж принят')
    expect(await bodiesTo('POST', '/v1/debts/1/pay')).toEqual([{ amount: 20000, payment_type_id: 1, notes: 'первый' }])
    await eventually(async () => (await page.locator('[data-test="debt-remaining"]').innerText()).replace(/\s+/g, ' ')).toBe('30 000 сум')
  })

  it('an answer lost after the service took it: read back, shown as taken, not sent again', async () => {
    await page.goto(stand.url('/debts/1'))
    await eventually(async () => (await page.locator('[data-test="debt-remaining"]').innerText()).replace(/\s+/g, ' ')).toBe('30 000 сум')
    await page.locator('[data-test="debt-pay"]').click()
    const dialog = page.locator('[data-test="repayment-dialog"]')
    await dialog.waitFor()
    await retype(dialog.locator('[data-test="repayment-amount"] input'), '10000')
    await dialog.locator('[data-test="repayment-type"]').click()
    await page.locator('.v-overlay--active .v-list-item', { hasText: 'Наличные' }).first().click()
    const before = (await bodiesTo('POST', '/v1/debts/1/pay')).length
    await loseAnswerAfterWork(/\/api\/v1\/debts\/1\/pay$/)
    await dialog.locator('[data-test="repayment-pay"]').click()
    await dialog.waitFor({ state: 'hidden' })
    await eventually(() => toast().innerText()).toBe('Платёж принят')
    expect((await bodiesTo('POST', '/v1/debts/1/pay')).slice(before)).toEqual([{ amount: 10000, payment_type_id: 1 }])
    await eventually(async () => (await page.locator('[data-test="debt-remaining"]').innerText()).replace(/\s+/g, ' ')).toBe('20 000 сум')
  })
})
