import { describe, expect, it, vi } from 'vitest'
import type { Locator, Page } from 'playwright-core'
import { eventually, prints, retype, useStand, type RecordedRequest, type SeededUser } from './harness'

// What the cashier types, key by key, is what the service records, or the field says why not.
// Seed: Плов 45 000 (kitchen, id 1), Шашлык из баранины 180 000 a kilogram (id 2), Лепёшка 5 000 (id 6);
// room 2 is occupied; Азиз owes 50 000; cash holds money.
const NBSP = '\u00a0'
const PLOV = 'Плов'
const SHASHLIK = 'Шашлык из баранины'
const BREAD = 'Лепёшка'
const MESSAGES = {
  tooFine: 'Не больше трёх знаков после запятой',
  negative: 'Не может быть меньше 0',
  notANumber: 'Введите число',
  notWhole: 'Введите целое число',
  belowOne: 'Не меньше 1',
  tooLarge: `Не больше 1${NBSP}000${NBSP}000`,
}

vi.setConfig({ testTimeout: 120_000 })

// A fresh restaurant for each test; the test opens its browser, signed in inside the program.
const stand = useStand({ page: 'none', user: 'cashier', prints: true, reset: true })

const at = (p: Page, test: string) => p.locator(`[data-test="${test}"]`)
const input = (field: Locator) => field.locator('input')
const message = (field: Locator) => field.locator('.v-messages__message').allInnerTexts().then((all) => all.join(' | '))
const shown = (locator: Locator) => locator.innerText().then((text) => text.replace(/[ \t\r\n]+/g, ' ').trim())
const changes = async (path: string): Promise<RecordedRequest[]> =>
  (await stand.requests()).filter((r) => r.method !== 'GET' && r.path === `/api${path}`)

/** The create of the newest sale: pay now sends its payments with it. */
async function lastCreate(): Promise<RecordedRequest> {
  const creates = await changes('/v1/sales')
  return creates[creates.length - 1]
}

/** Completions of any sale the page sent. */
const completionsSent = async () => (await stand.requests()).filter((r) => r.method === 'POST' && /^\/api\/v1\/sales\/\d+\/complete(-pending)?$/.test(r.path))

/** The counter, entered from the sale list as the cashier does. */
async function counter(p: Page) {
  if (!p.url().endsWith('/sales')) await p.goto(stand.url('/sales'))
  await at(p, 'sales-create').click()
  await p.waitForURL(stand.url('/sales/create'))
  await at(p, 'product-card').first().waitFor()
}

async function pick(p: Page, name: string, quantity?: string) {
  await at(p, 'product-card').filter({ hasText: name }).first().click()
  const field = input(at(p, 'quantity-input'))
  await field.waitFor()
  if (quantity !== undefined) await retype(field, quantity)
  await at(p, 'quantity-add').click()
  await at(p, 'quantity-dialog').waitFor({ state: 'detached' })
}

async function choose(p: Page, field: Locator, option: string) {
  await field.click()
  await p.locator('.v-overlay--active .v-list-item', { hasText: option }).first().click()
}

/** A sale saved unpaid: it waits for its completion. */
async function pendingSale(items: Array<{ product_id: number; quantity: number }>) {
  const answer = await stand.callService('POST', '/v1/sales', { sale_type: 'takeaway', items, extras: [], payments: [], discount: 0 })
  return answer.sale as { id: number }
}

async function openSale(p: Page, id: number) {
  await p.goto(stand.url(`/sales/${id}`))
  await at(p, 'sale-info').waitFor()
}

describe('a due of 0 records no payment', () => {
  it('the counter: a discount typed up to the total hides the row that held it, and the sale goes without one', async () => {
    const p = await stand.open()
    await counter(p)
    await pick(p, SHASHLIK, '100')
    await at(p, 'pay-now').click()
    await eventually(() => input(at(p, 'payment-amount')).inputValue()).toBe('18000')
    const discount = input(at(p, 'discount'))
    await discount.click()
    for (const key of '18000') {
      await discount.press(key)
      // The lone row follows the due at every key.
      await eventually(async () => {
        const due = await shown(at(p, 'cart-total'))
        return due === '0 сум' || (await input(at(p, 'payment-amount')).inputValue()) === due.replace(/\D/g, '')
      }).toBe(true)
    }
    await eventually(() => shown(at(p, 'cart-total'))).toBe('0 сум')
    expect(await at(p, 'payment-row').count()).toBe(0)
    await at(p, 'payment-confirm').click()
    await p.waitForURL(stand.url('/sales'))
    const [post] = await changes('/v1/sales')
    expect(post.body).toMatchObject({ items: [{ product_id: 2, quantity: 100 }], payments: [], discount: 18000 })
    expect(post.body).not.toHaveProperty('debt')
  })

  it('the completion dialog: two rows, then a discount of the whole sale, completes it with no payment', async () => {
    const p = await stand.open()
    const sale = await pendingSale([{ product_id: 1, quantity: 1 }, { product_id: 6, quantity: 1 }])
    await openSale(p, sale.id)
    await at(p, 'sale-complete').click()
    const amount = (n: number) => input(at(p, 'payment-amount').nth(n))
    await retype(amount(0), '30000')
    await at(p, 'payment-add').click()
    await eventually(() => amount(1).inputValue()).toBe('20000')
    await choose(p, at(p, 'payment-type').nth(1), 'Карта')
    await retype(input(at(p, 'completion-discount')), '50000')
    await eventually(() => shown(at(p, 'completion-total'))).toBe('0 сум')
    expect(await at(p, 'payment-row').count()).toBe(0)
    await at(p, 'payment-confirm').click()
    await eventually(() => shown(at(p, 'sale-status'))).toBe('Завершена')
    const [complete] = await changes(`/v1/sales/${sale.id}/complete-pending`)
    expect(complete.body).toEqual({ payments: [], discount: 50000 })
  })
})

describe('money has the precision it is shown with', () => {
  type Case = { name: string; open: (p: Page) => Promise<{ field: Locator; confirm: Locator }>; typed?: string; user?: SeededUser }
  const counterRow = async (p: Page) => {
    await counter(p)
    await pick(p, PLOV)
    await at(p, 'pay-now').click()
    return { field: at(p, 'payment-amount'), confirm: at(p, 'payment-confirm') }
  }
  const cases: Case[] = [
    { name: 'a counter row of the total and a little', open: counterRow, typed: '45000.0004' },
    { name: 'a counter row of almost nothing', open: counterRow, typed: '0.0004' },
    {
      name: 'the counter discount',
      open: async (p) => {
        await counter(p)
        await pick(p, PLOV)
        return { field: at(p, 'discount'), confirm: at(p, 'create-order') }
      },
    },
    {
      name: 'a completion row',
      open: async (p) => {
        const sale = await pendingSale([{ product_id: 1, quantity: 1 }])
        await openSale(p, sale.id)
        await at(p, 'sale-complete').click()
        return { field: at(p, 'payment-amount'), confirm: at(p, 'payment-confirm') }
      },
      typed: '45000.0004',
    },
    {
      name: 'a repayment',
      open: async (p) => {
        await p.goto(stand.url('/debts'))
        await at(p, 'debts-table').locator('tbody tr').filter({ hasText: 'Азиз' }).locator('[data-test="debt-pay"]').click()
        await choose(p, at(p, 'repayment-type'), 'Наличные')
        return { field: at(p, 'repayment-amount'), confirm: at(p, 'repayment-pay') }
      },
      typed: '20000.0004',
      user: 'admin',
    },
    {
      name: 'an expense',
      open: async (p) => {
        await p.goto(stand.url('/cashbox'))
        await at(p, 'cashbox-expense').click()
        await choose(p, at(p, 'expense-type'), 'Наличные')
        await retype(at(p, 'expense-comment').locator('textarea'), 'Хлеб')
        return { field: at(p, 'expense-amount'), confirm: at(p, 'expense-save') }
      },
      typed: '15000.0004',
      user: 'admin',
    },
  ]

  it.each(cases)('$name finer than three decimals shows why, blocks and is never sent', async ({ open, typed = '0.0004', user }) => {
    const p = await stand.open({ user })
    const { field, confirm } = await open(p)
    const mark = (await stand.requests()).length
    await retype(input(field), typed)
    await eventually(() => message(field)).toBe(MESSAGES.tooFine)
    await eventually(() => confirm.isEnabled()).toBe(false)
    await input(field).press('Enter')
    await confirm.click({ force: true })
    await p.waitForTimeout(300)
    expect((await stand.requests()).slice(mark).filter((r) => r.method !== 'GET')).toEqual([])
  })

  it('paid, rest and debt are counted in thousandths: the debt recorded is the one shown', async () => {
    const p = await stand.open()
    await counter(p)
    await pick(p, PLOV)
    await at(p, 'pay-now').click()
    await retype(input(at(p, 'payment-amount')), '20000.125')
    await eventually(() => shown(at(p, 'payment-remaining'))).toBe(`Осталось: 24${NBSP}999,875 сум`)
    await eventually(() => shown(at(p, 'debt-alert'))).toContain(`24${NBSP}999,875`)
    await input(at(p, 'debt-phone')).pressSequentially('901234500')
    await eventually(() => shown(at(p, 'debt-client'))).toContain('Азиз Каримов')
    await at(p, 'payment-confirm').click()
    await p.waitForURL(stand.url('/sales'))
    // One create with the payment and the debtor confirmed; the service records the rest as debt.
    const [post] = await changes('/v1/sales')
    expect(post.body).toMatchObject({ payments: [{ payment_type_id: 1, amount: 20000.125 }], debt: { client_id: 1 } })
    expect(await completionsSent()).toEqual([])
    const sale = (await stand.callService('GET', '/v1/sales?per_page=1&sort=-id')).sales[0] as { id: number }
    const stored = (await stand.callService('GET', `/v1/sales/${sale.id}?include=debt`)).sale
    expect([stored.status, stored.debt.amount]).toEqual(['completed', '24999.875'])
  })
})

describe('discounts show what is used', () => {
  it('the counter: a discount that is no number or below 0 says so and blocks; one above the subtotal counts as the subtotal, keeps every key typed, and becomes the subtotal once left', async () => {
    const p = await stand.open()
    await counter(p)
    await pick(p, SHASHLIK, '100')
    const field = at(p, 'discount')
    await input(field).click()
    await input(field).press('-')
    await eventually(() => message(field)).toBe(MESSAGES.notANumber)
    await input(field).press('5')
    await eventually(() => message(field)).toBe(MESSAGES.negative)
    expect(await at(p, 'create-order').isEnabled()).toBe(false)
    expect(await at(p, 'pay-now').isEnabled()).toBe(false)
    expect(await shown(at(p, 'cart-total'))).toBe(`18${NBSP}000 сум`)

    await retype(input(field), '99999999')
    expect(await input(field).inputValue()).toBe('99999999')
    await eventually(() => message(field)).toBe(`Не больше 18${NBSP}000`)
    await eventually(() => shown(at(p, 'cart-total'))).toBe('0 сум')
    expect(await shown(at(p, 'totals'))).toContain(`Скидка: -18${NBSP}000 сум`)
    await input(field).press('Tab')
    await eventually(() => input(field).inputValue()).toBe('18000')
    await eventually(() => message(field)).toBe('')

    // While the field says so nothing saves: a discount is sent only as the field shows it.
    await retype(input(field), '20000')
    await eventually(() => message(field)).toBe(`Не больше 18${NBSP}000`)
    expect(await at(p, 'create-order').isEnabled()).toBe(false)
    expect(await at(p, 'pay-now').isEnabled()).toBe(false)
    expect(await changes('/v1/sales')).toHaveLength(0)
    await input(field).press('Tab')
    await eventually(() => input(field).inputValue()).toBe('18000')
    await at(p, 'create-order').click()
    await p.waitForURL(stand.url('/sales'))
    const [post] = await changes('/v1/sales')
    expect(post.body).toMatchObject({ discount: 18000, payments: [] })
  })

  it('the counter: a subtotal that drops below the discount while the field is left lowers it to the subtotal', async () => {
    const p = await stand.open()
    await counter(p)
    await pick(p, PLOV)
    await pick(p, PLOV)
    const field = at(p, 'discount')
    await retype(input(field), '60 000')
    await input(field).press('Tab')
    expect(await input(field).inputValue()).toBe('60 000')
    await eventually(() => shown(at(p, 'cart-total'))).toBe(`30${NBSP}000 сум`)
    await at(p, 'line-remove').first().click()
    await eventually(() => input(field).inputValue()).toBe('45000')
    await eventually(() => shown(at(p, 'cart-total'))).toBe('0 сум')
    expect(await message(field)).toBe('')
    await at(p, 'create-order').click()
    await p.waitForURL(stand.url('/sales'))
    expect((await changes('/v1/sales'))[0].body).toMatchObject({ items: [{ product_id: 1, quantity: 1 }], discount: 45000 })
  })

  it('the sale edit: a discount above the subtotal counts as the subtotal while typed, becomes it once left, and that is sent', async () => {
    const p = await stand.open()
    const sale = await pendingSale([{ product_id: 6, quantity: 2 }])
    await openSale(p, sale.id)
    await at(p, 'sale-edit').click()
    const field = at(p, 'edit-discount')
    await retype(input(field), '15000')
    expect(await input(field).inputValue()).toBe('15000')
    await eventually(() => message(field)).toBe(`Не больше 10${NBSP}000`)
    await eventually(() => shown(at(p, 'edit-total'))).toBe('0 сум')
    await input(field).press('Tab')
    await eventually(() => input(field).inputValue()).toBe('10000')
    await eventually(() => message(field)).toBe('')
    await at(p, 'edit-save').click()
    await eventually(async () => (await changes(`/v1/sales/${sale.id}`)).length).toBe(1)
    expect((await changes(`/v1/sales/${sale.id}`))[0].body).toMatchObject({ discount: 10000 })
  })

  it('the completion: a discount above the sale keeps every key typed and becomes the subtotal once left', async () => {
    const p = await stand.open()
    const sale = await pendingSale([{ product_id: 6, quantity: 2 }])
    await openSale(p, sale.id)
    await at(p, 'sale-complete').click()
    const field = at(p, 'completion-discount')
    await retype(input(field), '12 000')
    expect(await input(field).inputValue()).toBe('12 000')
    await eventually(() => message(field)).toBe(`Не больше 10${NBSP}000`)
    await eventually(() => shown(at(p, 'completion-total'))).toBe('0 сум')
    await input(field).press('Tab')
    await eventually(() => input(field).inputValue()).toBe('10000')
    await at(p, 'payment-confirm').click()
    await eventually(() => shown(at(p, 'sale-status'))).toBe('Завершена')
    expect((await changes(`/v1/sales/${sale.id}/complete-pending`))[0].body).toEqual({ payments: [], discount: 10000 })
  })

  it('the room checkout: a discount below 0 says so, and nothing is sent', async () => {
    const p = await stand.open({ user: 'admin' })
    await p.goto(stand.url('/room-orders'))
    await p.locator('[data-test="room-card"][data-room="2"]').click()
    await at(p, 'room-checkout').click()
    await choose(p, at(p, 'payment-type'), 'Наличные')
    await retype(input(at(p, 'payment-amount')), '347000')
    const field = at(p, 'checkout-discount')
    await retype(input(field), '-5000')
    await eventually(() => message(field)).toBe(MESSAGES.negative)
    await eventually(() => at(p, 'payment-confirm').isEnabled()).toBe(false)
    expect(await changes('/v1/room-orders/2/checkout')).toEqual([])
  })
})

describe('quantities are whole and bounded', () => {
  it.each([
    { typed: '0.5', shows: MESSAGES.notWhole },
    { typed: '0', shows: MESSAGES.belowOne },
    { typed: '1000001', shows: MESSAGES.tooLarge },
    // the comma is kept, not swallowed into 5
    { typed: '0,5', shows: MESSAGES.notWhole },
    { typed: '1e3', shows: MESSAGES.notANumber },
  ])('the counter\'s quantity dialog takes no $typed of a piece product', async ({ typed, shows }) => {
    const p = await stand.open()
    await counter(p)
    await at(p, 'product-card').filter({ hasText: PLOV }).first().click()
    const field = at(p, 'quantity-input')
    await retype(input(field), typed)
    await eventually(() => message(field)).toBe(shows)
    expect(await at(p, 'quantity-add').isEnabled()).toBe(false)
    await input(field).press('Enter')
    await p.waitForTimeout(300)
    expect(await at(p, 'quantity-dialog').count()).toBe(1)
    await input(field).press('Escape')
    await at(p, 'quantity-dialog').waitFor({ state: 'detached' })
    expect(await at(p, 'cart-line').count()).toBe(0)
  })

  it('the room\'s quantity dialog adds no half portion', async () => {
    const p = await stand.open({ user: 'admin' })
    await p.goto(stand.url('/room-orders'))
    await p.locator('[data-test="room-card"][data-room="2"]').click()
    await at(p, 'room-dialog').locator('[data-test="product-card"]').filter({ hasText: PLOV }).first().click()
    const field = at(p, 'quantity-input')
    await retype(input(field), '0.5')
    await eventually(() => message(field)).toBe(MESSAGES.notWhole)
    await input(field).press('Enter')
    await p.waitForTimeout(300)
    expect(await changes('/v1/room-orders/2/orders')).toEqual([])
  })

  it.each([
    { typed: '250.5', shows: MESSAGES.notWhole },
    { typed: '0,5', shows: MESSAGES.notWhole },
    { typed: '1000000000000', shows: MESSAGES.tooLarge },
  ])('a weighed line typed $typed and Enter keeps its weight and says why', async ({ typed, shows }) => {
    const p = await stand.open()
    await counter(p)
    await pick(p, SHASHLIK, '300')
    const field = at(p, 'line-grams')
    await retype(input(field), typed)
    await input(field).press('Enter')
    await eventually(() => message(field)).toBe(shows)
    // Left, the field shows the line's weight again; the sale carries that weight.
    await input(field).press('Tab')
    await eventually(() => input(field).inputValue()).toBe('300')
    await at(p, 'create-order').click()
    await p.waitForURL(stand.url('/sales'))
    expect((await changes('/v1/sales'))[0].body).toMatchObject({ items: [{ product_id: 2, quantity: 300 }] })
  })

  it('the sale edit stores no weight that is not whole', async () => {
    const p = await stand.open()
    const sale = await pendingSale([{ product_id: 2, quantity: 750 }])
    await openSale(p, sale.id)
    await at(p, 'sale-edit').click()
    const field = at(p, 'edit-dialog').locator('[data-test="line-grams"]')
    await retype(input(field), '500.5')
    await input(field).press('Enter')
    await eventually(() => message(field)).toBe(MESSAGES.notWhole)
    await input(field).press('Tab')
    await at(p, 'edit-save').click()
    await eventually(async () => (await changes(`/v1/sales/${sale.id}`)).length).toBe(1)
    expect((await changes(`/v1/sales/${sale.id}`))[0].body).toMatchObject({ items: [{ product_id: 2, quantity: 750 }] })
  })
})

describe('amounts typed as the screen writes them', () => {
  it.each([
    { typed: '0,5', total: `44${NBSP}999,5 сум`, sent: 0.5 },
    { typed: '1 000', total: `44${NBSP}000 сум`, sent: 1000 },
    { typed: `1${NBSP}000,5`, total: `43${NBSP}999,5 сум`, sent: 1000.5 },
    { typed: '1000.5', total: `43${NBSP}999,5 сум`, sent: 1000.5 },
  ])('the counter discount $typed counts, stays as typed once left, and is sent', async ({ typed, total, sent }) => {
    const p = await stand.open()
    await counter(p)
    await pick(p, PLOV)
    const field = at(p, 'discount')
    await retype(input(field), typed)
    await eventually(() => shown(at(p, 'cart-total'))).toBe(total)
    expect(await message(field)).toBe('')
    await input(field).press('Tab')
    expect(await input(field).inputValue()).toBe(typed)
    await at(p, 'create-order').click()
    await p.waitForURL(stand.url('/sales'))
    expect((await changes('/v1/sales'))[0].body).toMatchObject({ discount: sent, payments: [] })
  })

  it.each([
    { name: 'a thousand, and the rest in a second row', discount: '', rows: ['1 000', '4 000'], payments: [1000, 4000], discountSent: 0 },
    { name: 'half a sum off, the rest in one row', discount: '0,5', rows: ['4 999,5'], payments: [4999.5], discountSent: 0.5 },
    { name: 'two rows with decimal commas', discount: '', rows: ['2 499,5', '2 500,5'], payments: [2499.5, 2500.5], discountSent: 0 },
  ])('counter payment rows: $name', async ({ discount, rows, payments, discountSent }) => {
    const p = await stand.open()
    await counter(p)
    await pick(p, BREAD)
    if (discount) await retype(input(at(p, 'discount')), discount)
    await at(p, 'pay-now').click()
    const amount = (n: number) => input(at(p, 'payment-amount').nth(n))
    for (const [index, text] of rows.entries()) {
      if (index > 0) {
        await at(p, 'payment-add').click()
        await choose(p, at(p, 'payment-type').nth(index), 'Карта')
      }
      await retype(amount(index), text)
      expect(await amount(index).inputValue()).toBe(text)
      expect(await message(at(p, 'payment-amount').nth(index))).toBe('')
    }
    await eventually(() => at(p, 'payment-confirm').isEnabled()).toBe(true)
    await at(p, 'payment-confirm').click()
    await p.waitForURL(stand.url('/sales'))
    // One create with the discount and the payments as typed.
    const [post] = await changes('/v1/sales')
    expect(post.body).toMatchObject({ payments: payments.map((sum, index) => ({ payment_type_id: index + 1, amount: sum })), discount: discountSent })
    expect(post.body).not.toHaveProperty('debt')
    expect(await completionsSent()).toEqual([])
  })

  it('a total copied from the screen, currency word and all, pasted into a row pays it', async () => {
    const p = await stand.open()
    await counter(p)
    await pick(p, PLOV)
    await retype(input(at(p, 'discount')), '0,5')
    await at(p, 'pay-now').click()
    const copied = await at(p, 'cart-total').innerText()
    expect(copied).toBe(`44${NBSP}999,5 сум`)
    const row = input(at(p, 'payment-amount'))
    await retype(row, '')
    await p.keyboard.insertText(copied)
    expect(await row.inputValue()).toBe(copied)
    expect(await message(at(p, 'payment-amount'))).toBe('')
    await eventually(() => at(p, 'payment-confirm').isEnabled()).toBe(true)
    await at(p, 'payment-confirm').click()
    await p.waitForURL(stand.url('/sales'))
    expect((await lastCreate()).body).toMatchObject({ payments: [{ payment_type_id: 1, amount: 44999.5 }], discount: 0.5 })
    expect(await completionsSent()).toEqual([])
  })

  // Each acts as the person does and names the request it leads to.
  type FieldCase = { name: string; user?: SeededUser; act: (p: Page) => Promise<string>; sent: Record<string, unknown> }
  const fieldCases: FieldCase[] = [
    {
      name: 'a repayment of "20 000,5"',
      user: 'admin',
      act: async (p) => {
        await p.goto(stand.url('/debts'))
        await at(p, 'debts-table').locator('tbody tr').filter({ hasText: 'Азиз' }).locator('[data-test="debt-pay"]').click()
        await choose(p, at(p, 'repayment-type'), 'Наличные')
        await retype(input(at(p, 'repayment-amount')), '20 000,5')
        await at(p, 'repayment-pay').click()
        return '/v1/debts/1/pay'
      },
      sent: { amount: 20000.5, payment_type_id: 1 },
    },
    {
      name: 'an expense of "15 000,5"',
      user: 'admin',
      act: async (p) => {
        await p.goto(stand.url('/cashbox'))
        await at(p, 'cashbox-expense').click()
        await choose(p, at(p, 'expense-type'), 'Наличные')
        await retype(input(at(p, 'expense-amount')), '15 000,5')
        await retype(at(p, 'expense-comment').locator('textarea'), 'Хлеб')
        await at(p, 'expense-save').click()
        return '/v1/cashbox'
      },
      sent: { type: 'expense', payments: [{ payment_type_id: 1, amount: 15000.5 }] },
    },
    {
      name: 'a weighed line of "1 000" grams',
      act: async (p) => {
        await counter(p)
        await pick(p, SHASHLIK, '300')
        await retype(input(at(p, 'line-grams')), '1 000')
        await input(at(p, 'line-grams')).press('Enter')
        await eventually(() => input(at(p, 'line-grams')).inputValue()).toBe('1000')
        await at(p, 'create-order').click()
        return '/v1/sales'
      },
      sent: { items: [{ product_id: 2, quantity: 1000 }] },
    },
    {
      name: 'the quantity dialog\'s "1 000" grams',
      act: async (p) => {
        await counter(p)
        await pick(p, SHASHLIK, '1 000')
        await at(p, 'create-order').click()
        return '/v1/sales'
      },
      sent: { items: [{ product_id: 2, quantity: 1000 }] },
    },
    {
      name: 'an extra\'s price of "10 000,5"',
      act: async (p) => {
        await counter(p)
        await pick(p, PLOV)
        await at(p, 'extra-open').click()
        await at(p, 'extra-choice').click()
        await p.locator('.v-overlay--active .v-list-item', { hasText: 'Караоке' }).first().click()
        await retype(input(at(p, 'extra-price')), '10 000,5')
        await at(p, 'extra-add').click()
        await at(p, 'create-order').click()
        return '/v1/sales'
      },
      sent: { extras: [{ extra_id: 1, price: 10000.5 }] },
    },
    {
      name: 'a product\'s price of "47 000,5"',
      user: 'admin',
      act: async (p) => {
        await p.goto(stand.url('/products/1/edit'))
        await eventually(() => input(at(p, 'name-ru')).inputValue()).toBe(PLOV)
        await retype(input(at(p, 'product-price')), '47 000,5')
        await at(p, 'form-save').click()
        return '/v1/products/1'
      },
      sent: { price: 47000.5 },
    },
    {
      name: 'a completion\'s discount of "4 999,5" and its row of "40 000,5"',
      act: async (p) => {
        const sale = await pendingSale([{ product_id: 1, quantity: 1 }])
        await openSale(p, sale.id)
        await at(p, 'sale-complete').click()
        await retype(input(at(p, 'completion-discount')), '4 999,5')
        await eventually(() => input(at(p, 'payment-amount')).inputValue()).toBe('40000,5')
        await retype(input(at(p, 'payment-amount')), '40 000,5')
        await at(p, 'payment-confirm').click()
        return `/v1/sales/${sale.id}/complete-pending`
      },
      sent: { payments: [{ payment_type_id: 1, amount: 40000.5 }], discount: 4999.5 },
    },
    {
      name: 'a sale edit\'s discount of "2 500,5"',
      act: async (p) => {
        const sale = await pendingSale([{ product_id: 6, quantity: 2 }])
        await openSale(p, sale.id)
        await at(p, 'sale-edit').click()
        await retype(input(at(p, 'edit-discount')), '2 500,5')
        await eventually(() => shown(at(p, 'edit-total'))).toBe(`7${NBSP}499,5 сум`)
        await at(p, 'edit-save').click()
        return `/v1/sales/${sale.id}`
      },
      sent: { discount: 2500.5 },
    },
    {
      name: 'a room checkout\'s discount of "7 000,5" and its row of "339 999,5"',
      user: 'admin',
      act: async (p) => {
        await p.goto(stand.url('/room-orders'))
        await p.locator('[data-test="room-card"][data-room="2"]').click()
        await at(p, 'room-checkout').click()
        await retype(input(at(p, 'checkout-discount')), '7 000,5')
        await choose(p, at(p, 'payment-type'), 'Наличные')
        await retype(input(at(p, 'payment-amount')), '339 999,5')
        await at(p, 'payment-confirm').click()
        return '/v1/room-orders/2/checkout'
      },
      sent: { payments: [{ payment_type_id: 1, amount: 339999.5 }], discount: 7000.5 },
    },
  ]

  it.each(fieldCases)('$name is taken as meant and sent', async ({ user, act, sent }) => {
    const p = await stand.open({ user })
    const path = await act(p)
    await eventually(async () => (await changes(path)).length).toBe(1)
    expect((await changes(path))[0].body).toMatchObject(sent)
  })
})

describe('a paid sale the service left pending survives leaving the counter', () => {
  it('its completion broken: back to the list and to the counter again, the counter is free and the sale waits with its payment; one sale, one kitchen ticket', async () => {
    const p = await stand.open()
    const made = { id: ((await stand.callService('GET', '/v1/sales?per_page=1&sort=-id')).sales[0]?.id ?? 0) + 1 }
    // The service leaves the sale pending, paid as sent, as it may; its completion breaks before the service takes it.
    await p.route(/\/api\/v1\/sales$/, async (route) => route.fulfill({ response: await route.fetch({ url: `${stand.serviceUrl}/__control/pending-sale` }) }), { times: 1 })
    await stand.failNext({ path: `/v1/sales/${made.id}/complete`, method: 'POST', status: 500, body: { message: 'Kassa band' } })
    await counter(p)
    await pick(p, PLOV)
    await at(p, 'pay-now').click()
    await at(p, 'payment-confirm').click()
    await eventually(() => shown(at(p, 'sale-error'))).toContain(`Продажа R-${String(made.id).padStart(6, '0')} создана с оплатой, но не завершена`)
    expect(await at(p, 'held-sale').count()).toBe(0)

    // Назад, then the counter again.
    await p.locator('a', { hasText: 'Назад' }).first().click()
    await p.waitForURL(stand.url('/sales'))
    await counter(p)
    expect(await at(p, 'cart-empty').count()).toBe(1)
    expect(await at(p, 'held-sale').count()).toBe(0)
    await pick(p, BREAD)
    await at(p, 'create-order').click()
    await p.waitForURL(stand.url('/sales'))

    const sale = (await stand.callService('GET', `/v1/sales/${made.id}`)).sale
    expect([sale.status, sale.payments.map((payment: { amount: string }) => payment.amount)]).toEqual(['pending', ['45000.00']])
    expect((await changes('/v1/sales')).map((r) => (r.body as { items: unknown }).items)).toEqual([[{ product_id: 6, quantity: 1 }]])
    expect((await completionsSent()).map((r) => r.path)).toEqual([`/api/v1/sales/${made.id}/complete`])
    const kitchen = (await prints(p)).filter((call) => call.cmd === 'print_kitchen')
    expect(kitchen.filter((call) => call.args.options.text.includes(`ID: ${made.id}`))).toHaveLength(1)
  })
})
