// The counter while its requests are on their way, and what it keeps between visits: what was
// sent is what the service holds and the kitchen cooks, a held sale always has a way out, and an
// unfinished cart stays until a sale, an emptied cart or sign-out.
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

/**
 * Holds the page's next request to `path` until released, then loses its answer: before the
 * service did the work (the request never reaches it) or after (the service did it; the page
 * hears nothing). Resolves once the request has been dealt with.
 */
async function holdAndLose(p: Page, path: RegExp, lost: 'before' | 'after'): Promise<() => Promise<void>> {
  let release: () => void = () => undefined
  const held = new Promise<void>((resolve) => (release = resolve))
  let dealt: () => void = () => undefined
  const done = new Promise<void>((resolve) => (dealt = resolve))
  await p.route(
    path,
    async (route) => {
      await held
      try {
        if (lost === 'after') {
          const target = new URL(route.request().url())
          await route.fetch({ url: `${stand.serviceUrl}${target.pathname}${target.search}` })
        }
        await route.abort('connectionfailed')
      } finally {
        dealt()
      }
    },
    { times: 1 },
  )
  return async () => {
    release()
    await done
  }
}

/** The id the service gives the next sale. */
async function nextSale(): Promise<{ id: number; receipt_number: string }> {
  const answer = await stand.callService('GET', '/v1/sales?per_page=1&sort=-id')
  const id = (answer.sales[0]?.id ?? 0) + 1
  return { id, receipt_number: `R-${String(id).padStart(6, '0')}` }
}

/**
 * A sale of one Плов saved unpaid that the counter holds for its payment, as it keeps one across
 * the reload: the cart it was made from, frozen; its kitchen ticket went when it was made.
 */
async function heldSale(p: Page) {
  const sale = await nextSale()
  const token = await stand.adminToken()
  await counter(p)
  await pick(p, PLOV)
  const made = (await stand.callService('POST', '/v1/sales', { sale_type: 'takeaway', items: [{ product_id: 1, quantity: 1 }], extras: [], payments: [], discount: 0 }, { token })).sale
  expect(made.id).toBe(sale.id)
  await p.evaluate((held) => {
    const kept = JSON.parse(sessionStorage.getItem('counter') ?? 'null')
    const cart = kept.draft
    // Its payment panel as the cashier confirmed it: all in cash.
    const panel = {
      rows: [{ payment_type_id: 1, amount: 45000 }],
      search: { form: { clientPhone: '', clientId: null, clientName: '', clientPhone2: '', clientNotes: '', debtNotes: '' }, foundClient: null, warning: null, notFound: false },
      notes: '',
    }
    sessionStorage.setItem('counter', JSON.stringify({ owner: kept.owner, draft: { form: cart.form, lines: [], extras: [] }, held: { sale: held, cart, panel } }))
    localStorage.setItem('kitchen_sent', JSON.stringify([held.id]))
  }, made)
  await p.reload()
  await at(p, 'held-sale').waitFor()
  return { sale, token }
}

/** The held sale paid in full: its completion's answer lost before or after the work. */
async function completionLost(p: Page, lost: 'before' | 'after') {
  const { sale, token } = await heldSale(p)
  await eventually(() => enabled(at(p, 'payment-confirm'))).toBe(true)
  const release = await holdAndLose(p, new RegExp(`/api/v1/sales/${sale.id}/complete-pending$`), lost)
  await at(p, 'payment-confirm').click()
  await pressMeanwhile(p)
  await release()
  return { sale, token }
}

/** As `completionLost` before the work: read back at once, not completed, the sale stays held for its retry. */
async function heldAfterLostCompletion(p: Page) {
  const held = await completionLost(p, 'before')
  // Not called not held while it may still land: twice the client's 30 s.
  await eventually(() => at(p, 'change-unsettled').count()).toBe(1)
  expect(await at(p, 'sale-error').count()).toBe(0)
  await p.clock.fastForward(60_000)
  await eventually(() => at(p, 'sale-error').count()).toBe(1)
  return held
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

describe('a held sale always has a way out', () => {
  it('lost before the work: the cart frozen as it was made, read back on entering, retried on the same sale', async () => {
    const { sale, token } = await heldAfterLostCompletion(p)
    // Nothing pressed meanwhile reached the cart; its payment can be taken again, or it can be left.
    expect(await shown(at(p, 'cart-line'))).toContain('1 порц.')
    expect(await enabled(at(p, 'line-plus'))).toBe(false)
    expect(await input(at(p, 'payment-amount')).inputValue()).toBe('45000')
    expect(await enabled(input(at(p, 'payment-amount')))).toBe(true)
    expect(await enabled(at(p, 'payment-confirm'))).toBe(true)
    expect(await enabled(at(p, 'leave-pending'))).toBe(true)

    await leaveByBack(p)
    const readsBefore = (await own('GET', `/v1/sales/${sale.id}`)).length
    await counter(p)
    await eventually(async () => (await own('GET', `/v1/sales/${sale.id}`)).length).toBe(readsBefore + 1)
    expect(await shown(at(p, 'held-sale'))).toContain(sale.receipt_number)
    await eventually(() => enabled(at(p, 'payment-confirm'))).toBe(true)
    await at(p, 'payment-confirm').click()
    await p.waitForURL(stand.url('/sales'))
    expect(await own('POST', '/v1/sales', token)).toHaveLength(0)
    // The lost completion never reached the service: the retry is the one it heard.
    expect((await own('POST', `/v1/sales/${sale.id}/complete-pending`)).map((r) => r.body)).toEqual([{ payments: [{ payment_type_id: 1, amount: 45000 }], discount: 0 }])
    expect((await stand.callService('GET', `/v1/sales/${sale.id}`, undefined, { token })).sale.status).toBe('completed')
    // Its ticket went when it was made.
    expect(await kitchenJobs(p)).toHaveLength(0)
  })

  it('lost after the work: read back at once, done; nothing is sent again', async () => {
    const { sale, token } = await completionLost(p, 'after')
    await p.waitForURL(stand.url('/sales'))
    await eventually(() => shown(at(p, 'toast'))).toContain('Продажа завершена')
    expect((await stand.callService('GET', `/v1/sales/${sale.id}`, undefined, { token })).sale.status).toBe('completed')
    expect(await own('POST', '/v1/sales', token)).toHaveLength(0)
    expect(await own('POST', `/v1/sales/${sale.id}/complete-pending`)).toHaveLength(1)
    expect(await kitchenJobs(p)).toHaveLength(0)
    await counter(p)
    expect(await at(p, 'cart-empty').count()).toBe(1)
  })

  it('left pending: the counter is free, and the sale waits in the sale list', async () => {
    const { sale, token } = await heldAfterLostCompletion(p)
    await at(p, 'leave-pending').click()
    await eventually(() => shown(at(p, 'toast'))).toContain(`Продажа ${sale.receipt_number} оставлена неоплаченной`)
    expect(await at(p, 'held-sale').count()).toBe(0)
    expect(await at(p, 'cart-empty').count()).toBe(1)
    expect(await enabled(at(p, 'product-card'))).toBe(true)
    expect((await stand.callService('GET', `/v1/sales/${sale.id}`, undefined, { token })).sale.status).toBe('pending')
    await pick(p, BREAD)
    await at(p, 'create-order').click()
    await p.waitForURL(stand.url('/sales'))
    const posts = await own('POST', '/v1/sales', token)
    expect(posts.map((post) => (post.body as { items: unknown }).items)).toEqual([[{ product_id: 6, quantity: 1 }]])
  })

  it.each([
    {
      name: 'completed elsewhere: the counter starts afresh',
      meanwhile: ['complete-pending', { payments: [{ payment_type_id: 1, amount: 45000 }], discount: 0 }] as const,
      toast: 'уже завершена',
      lines: 0,
    },
    { name: 'cancelled elsewhere: its cart is the cashier\'s again', meanwhile: ['cancel', undefined] as const, toast: 'отменена', lines: 1 },
  ])('$name', async ({ meanwhile, toast, lines }) => {
    const { sale, token } = await heldAfterLostCompletion(p)
    await stand.callService('POST', `/v1/sales/${sale.id}/${meanwhile[0]}`, meanwhile[1], { token })
    await leaveByBack(p)
    await counter(p)
    await eventually(() => shown(at(p, 'toast'))).toContain(toast)
    expect(await at(p, 'held-sale').count()).toBe(0)
    expect(await at(p, 'cart-line').count()).toBe(lines)
    expect(await enabled(at(p, 'product-card'))).toBe(true)
    if (lines) await eventually(() => enabled(at(p, 'line-plus'))).toBe(true)
    // Nothing more was asked of that sale by the counter than reading it back.
    expect(await own('POST', `/v1/sales/${sale.id}/complete-pending`, token)).toHaveLength(0)
    expect(await own('POST', '/v1/sales', token)).toHaveLength(0)
  })

  it('sign-out ends the hold: the next user finds the counter free, the sale still pending', async () => {
    const { sale, token } = await heldAfterLostCompletion(p)
    await at(p, 'account-menu').click()
    await at(p, 'account-logout').click()
    await at(p, 'signout-confirm').click()
    await p.waitForURL(stand.url('/login'))
    await stand.signIn('manager')
    const readsBefore = (await own('GET', `/v1/sales/${sale.id}`)).length
    await counter(p)
    expect(await at(p, 'cart-empty').count()).toBe(1)
    expect(await at(p, 'held-sale').count()).toBe(0)
    expect(await enabled(at(p, 'product-card'))).toBe(true)
    expect(await own('GET', `/v1/sales/${sale.id}`)).toHaveLength(readsBefore)
    expect((await stand.callService('GET', `/v1/sales/${sale.id}`, undefined, { token })).sale.status).toBe('pending')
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
