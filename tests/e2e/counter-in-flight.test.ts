// The counter while its requests are on their way, and what it keeps between visits: what was
// sent is what the service holds and the kitchen cooks, and an unfinished cart stays until a sale,
// an emptied cart or sign-out.
import { describe, expect, it, vi } from 'vitest'
import type { Locator, Page } from 'playwright-core'
import { eventually, prints, retype, useStand, type RecordedRequest } from './harness'

// Seed (ru names): Плов 45 000 (kitchen, id 1), Самса 9 000 (kitchen, id 4), Лепёшка 5 000 (id 6);
// extras Караоке (id 1); payment types, the first "Наличные".
const PLOV = 'Плов'
const SOMSA = 'Самса'
const BREAD = 'Лепёшка'

vi.setConfig({ testTimeout: 120_000 })

// A fresh restaurant and a fresh browser for each test, the cashier signed in inside the program.
// The page's clock, so that the minute a request without an answer may still land is a jump.
const stand = useStand({ user: 'cashier', prints: true, reset: true, clock: true })
const p = stand.page

const at = (p: Page, test: string) => p.locator(`[data-test="${test}"]`)
const input = (field: Locator) => field.locator('input')
const shown = (locator: Locator) => locator.innerText().then((text) => text.replace(/[ \t\r\n]+/g, ' ').trim())
/** The requests to `path`, leaving out those sent with `token`. */
const own = async (method: string, path: string, token?: string): Promise<RecordedRequest[]> =>
  (await stand.requestsTo(method, path)).filter((r) => !token || r.headers.authorization !== `Bearer ${token}`)
const kitchenJobs = async (p: Page) => (await prints(p)).filter((call) => call.cmd === 'print_kitchen').map((call) => call.args.options.text)
const enabled = (locator: Locator) => locator.first().isEnabled()

/** The counter, entered from the sale list as the cashier does. */
async function counter(p: Page) {
  if (!p.url().endsWith('/sales')) {
    await at(p, 'menu-/sales').click()
    await p.waitForURL(stand.url('/sales'))
  }
  await at(p, 'sales-create').click()
  await p.waitForURL(stand.url('/sales/create'))
  await at(p, 'product-card').first().waitFor()
}

async function leaveByBack(p: Page) {
  await at(p, 'counter-back').click()
  await p.waitForURL(stand.url('/sales'))
}

async function pick(p: Page, name: string, quantity?: string) {
  await at(p, 'product-card').filter({ hasText: name }).first().click()
  const field = input(at(p, 'quantity-input'))
  await field.waitFor()
  if (quantity !== undefined) await retype(field, quantity)
  await at(p, 'quantity-add').click()
  await at(p, 'quantity-dialog').waitFor({ state: 'detached' })
}

/** While a request is on its way: a card clicked, + pressed, a product asked for from the keyboard. */
async function pressMeanwhile(p: Page) {
  await at(p, 'product-card').filter({ hasText: SOMSA }).first().click({ force: true })
  await at(p, 'line-plus').first().click({ force: true })
  const search = input(at(p, 'product-search'))
  await search.pressSequentially(SOMSA)
  await p.keyboard.press('Enter')
  await search.press('Control+a')
  await search.press('Backspace')
  expect(await enabled(at(p, 'line-plus'))).toBe(false)
  expect(await enabled(at(p, 'notes').locator('textarea'))).toBe(false)
  expect(await enabled(input(at(p, 'discount')))).toBe(false)
  expect(await at(p, 'quantity-dialog').count()).toBe(0)
}

describe('what was sent is what the service holds and the kitchen cooks', () => {
  it.each([
    {
      name: 'paid now',
      confirm: async (p: Page) => {
        await at(p, 'pay-now').click()
        await at(p, 'payment-confirm').click()
      },
      payments: [{ payment_type_id: 1, amount: 45000 }],
    },
    { name: 'saved unpaid', confirm: (p: Page) => at(p, 'create-order').click(), payments: [] },
  ])('$name: a card, + and Enter pressed while the create is on its way change nothing that was sent', async ({ confirm, payments }) => {
    await counter(p)
    await pick(p, PLOV)
    const release = await stand.holdAnswer(/\/api\/v1\/sales$/)
    await confirm(p)
    await pressMeanwhile(p)
    await release()
    await p.waitForURL(stand.url('/sales'))

    const posts = await own('POST', '/v1/sales')
    expect(posts).toHaveLength(1)
    expect(posts[0].body).toMatchObject({ items: [{ product_id: 1, quantity: 1 }], payments })
    // Paid now, the create carried the payment and the service completed it: nothing follows.
    expect(await stand.requestsTo('POST', /\/complete(-pending)?$/)).toEqual([])
    const jobs = await kitchenJobs(p)
    expect(jobs).toHaveLength(1)
    expect(jobs[0]).toContain('#B#Плов x 1')
    expect(jobs[0]).not.toContain(SOMSA)
    // The sale made the cart end: the counter starts afresh.
    await counter(p)
    expect(await at(p, 'cart-empty').count()).toBe(1)
  })
})

describe('an unfinished cart is kept', () => {
  /** What the cart shows, as the cashier reads it. */
  async function cart(p: Page) {
    return {
      lines: await at(p, 'cart-line').allInnerTexts().then((all) => all.map((text) => text.replace(/\s+/g, ' ').trim())),
      extras: await at(p, 'cart-extra').allInnerTexts().then((all) => all.map((text) => text.replace(/\s+/g, ' ').trim())),
      discount: await input(at(p, 'discount')).inputValue(),
      notes: await at(p, 'notes').locator('textarea').first().inputValue(),
      address: await input(at(p, 'delivery-address')).inputValue(),
      phone: await input(at(p, 'delivery-phone')).inputValue(),
    }
  }

  it('across Назад, the menu and the language switch\'s reload, until it is sold; then and at sign-out it ends', async () => {
    await counter(p)
    await pick(p, PLOV)
    await pick(p, BREAD, '3')
    await at(p, 'extra-open').click()
    await at(p, 'extra-choice').click()
    await p.locator('.v-overlay--active .v-list-item', { hasText: 'Караоке' }).first().click()
    await retype(input(at(p, 'extra-price')), '20000')
    await at(p, 'extra-add').click()
    await at(p, 'type-delivery').click()
    await retype(input(at(p, 'delivery-address')), 'ул. Навои, д. 5')
    await retype(input(at(p, 'delivery-phone')), '+998 90 765 43 21')
    await retype(input(at(p, 'discount')), '5000')
    await retype(at(p, 'notes').locator('textarea').first(), 'Без лука')
    const left = await cart(p)
    expect(left.lines).toHaveLength(2)
    expect(left.extras).toHaveLength(1)

    await leaveByBack(p)
    await counter(p)
    expect(await cart(p)).toEqual(left)

    await at(p, 'menu-/').click()
    await p.waitForURL(stand.url('/'))
    await counter(p)
    expect(await cart(p)).toEqual(left)

    // The language switch reloads the page; the cart comes back checked against the catalogue.
    await at(p, 'language-switcher').click()
    await at(p, 'language-uz_latin').click()
    await eventually(() => shown(p.locator('h1'))).toBe('Yangi sotuv')
    await at(p, 'product-card').first().waitFor()
    expect((await cart(p)).lines).toHaveLength(2)
    await eventually(() => enabled(at(p, 'create-order'))).toBe(true)
    await at(p, 'language-switcher').click()
    await at(p, 'language-ru').click()
    await eventually(() => shown(p.locator('h1'))).toBe('Новая продажа')
    await at(p, 'product-card').first().waitFor()
    expect(await cart(p)).toEqual(left)

    await at(p, 'create-order').click()
    await p.waitForURL(stand.url('/sales'))
    const [post] = await own('POST', '/v1/sales')
    expect(post.body).toEqual({
      sale_type: 'delivery',
      items: [{ product_id: 1, quantity: 1 }, { product_id: 6, quantity: 3 }],
      extras: [{ extra_id: 1, price: 20000 }],
      payments: [],
      discount: 5000,
      notes: 'Адрес: ул. Навои, д. 5. Тел: +998 90 765 43 21\nБез лука',
    })
    await counter(p)
    expect(await at(p, 'cart-empty').count()).toBe(1)

    // A new cart left at sign-out is gone for the next sign-in.
    await pick(p, SOMSA)
    await at(p, 'account-menu').click()
    await at(p, 'account-logout').click()
    await at(p, 'signout-confirm').click()
    await p.waitForURL(stand.url('/login'))
    await stand.signIn('cashier')
    await counter(p)
    expect(await at(p, 'cart-empty').count()).toBe(1)
  })

  it('a kept product taken off sale meanwhile is not sent: the cart says so', async () => {
    await counter(p)
    await pick(p, SOMSA, '2')
    await pick(p, BREAD)
    await leaveByBack(p)
    const token = await stand.adminToken()
    await stand.callService('PUT', '/v1/products/4', { is_sale: false }, { token })
    await counter(p)
    await eventually(() => shown(at(p, 'cart-notice'))).toContain(`Убраны из корзины, так как больше не продаются: ${SOMSA}.`)
    expect(await at(p, 'cart-line').count()).toBe(1)
    await at(p, 'create-order').click()
    await p.waitForURL(stand.url('/sales'))
    const [post] = await own('POST', '/v1/sales', token)
    expect((post.body as { items: unknown }).items).toEqual([{ product_id: 6, quantity: 1 }])
  })
})
