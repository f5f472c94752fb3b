import { describe, expect, it } from 'vitest'
import { prints, retype, useStand, type RecordedRequest } from './harness'

// Seeded catalogue (ru names): Плов 45000 (kitchen), Шашлык из баранины 180000/kg (kitchen), Лепёшка 5000.
const PLOV = 'Плов'
const SHASHLIK = 'Шашлык из баранины'
const NON = 'Лепёшка'

// The machine is shared: give the page time to answer.
const soon = { timeout: 10_000 }

// The page's clock, so that the minute a request without an answer may still land is a jump.
const stand = useStand({ page: 'file', user: 'cashier', prints: true, clock: true })
const page = stand.page
// Requests before this index belong to earlier tests.
let mark = 0

/** A fresh counter page: a full load starts the recorded prints anew, and the cart an earlier test left is dropped. */
async function openCounter() {
  mark = (await stand.requests()).length
  await page.evaluate(() => sessionStorage.clear())
  await page.goto(stand.url('/sales/create'))
  await page.locator('[data-test="product-card"]').first().waitFor()
}

const requestsNow = async () => (await stand.requests()).slice(mark)

async function pick(name: string, quantity?: string) {
  await page.locator('[data-test="product-card"]', { hasText: name }).first().click()
  const input = page.locator('[data-test="quantity-input"] input')
  await input.waitFor()
  if (quantity !== undefined) await retype(input, quantity)
  await page.locator('[data-test="quantity-add"]').click()
  await page.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
}

async function chooseOption(field: string, option: string, nth = 0) {
  await page.locator(`[data-test="${field}"]`).nth(nth).click()
  await page.locator('.v-overlay--active .v-list-item', { hasText: option }).first().click()
}

const amount = (nth: number) => page.locator('[data-test="payment-amount"] input').nth(nth)
const confirmButton = () => page.locator('[data-test="payment-confirm"]')

async function salePosts(): Promise<RecordedRequest[]> {
  return (await requestsNow()).filter((r) => r.method === 'POST' && r.path === '/api/v1/sales')
}

/** The completions the page sent: a sale paid now is one create, completed after it only when the service left it pending. */
async function completions(): Promise<RecordedRequest[]> {
  return (await requestsNow()).filter((r) => r.method === 'POST' && /^\/api\/v1\/sales\/\d+\/complete(-pending)?$/.test(r.path))
}

/** How many sales the service holds. */
const salesHeld = async (): Promise<number> => (await stand.callService('GET', '/v1/sales?per_page=1')).meta.pagination.total

/** The service leaves the page's next sale pending, paid as it was sent, as it may (its create then goes to the control door). */
async function nextSaleLeftPending() {
  await page.route(
    /\/api\/v1\/sales$/,
    async (route) => {
      const response = await route.fetch({ url: `${stand.serviceUrl}/__control/pending-sale` })
      await route.fulfill({ response })
    },
    { times: 1 },
  )
}

/** The id the service gives the next sale. */
async function nextSaleId(): Promise<number> {
  const answer = await stand.callService('GET', '/v1/sales?per_page=1&sort=-id')
  return (answer.sales[0]?.id ?? 0) + 1
}

async function typePhone(phone: string) {
  await page.locator('[data-test="debt-phone"] input').pressSequentially(phone)
}

describe('counter sale', () => {
  it('takeaway paid in full in two payment types sends numbers, completes and lands in the list', async () => {
    await openCounter()
    await pick(PLOV)
    // By the piece the toast names pieces, whatever unit the product has.
    await expect.poll(() => page.locator('[data-test="toast"]').innerText(), soon).toBe('Плов (1 шт)')
    await pick(NON, '2')
    await expect.poll(() => page.locator('[data-test="cart-total"]').innerText(), soon).toContain('55\u00a0000')
    await page.locator('[data-test="pay-now"]').click()
    await expect.poll(() => amount(0).inputValue(), soon).toBe('55000')
    await retype(amount(0), '30000')
    await page.locator('[data-test="payment-add"]').click()
    await expect.poll(() => amount(1).inputValue(), soon).toBe('25000')
    await expect(confirmButton()).toBeDisabledSoon()
    await chooseOption('payment-type', 'Карта', 1)
    await confirmButton().click()
    await page.waitForURL(stand.url('/sales'))

    const posts = await salePosts()
    expect(posts.map((post) => post.body)).toEqual([
      {
        sale_type: 'takeaway',
        items: [
          { product_id: 1, quantity: 1 },
          { product_id: 6, quantity: 2 },
        ],
        extras: [],
        payments: [
          { payment_type_id: 1, amount: 30000 },
          { payment_type_id: 2, amount: 25000 },
        ],
        discount: 0,
      },
    ])
    // Paid in full, the service completed it from its create: nothing follows it.
    expect(await completions()).toEqual([])
    const sale = (await stand.callService('GET', '/v1/sales?per_page=1&sort=-id')).sales[0]
    expect([sale.status, sale.total, sale.payments.map((p: { amount: string }) => p.amount)]).toEqual(['completed', '55000.00', ['30000.00', '25000.00']])
    // The prices were read again after the last line went in, just before the create.
    const own = await requestsNow()
    const reads = own.map((r, i) => (r.method === 'GET' && r.path === '/api/v1/products' ? i : -1)).filter((i) => i >= 0)
    expect(reads).toHaveLength(2)
    expect(reads[1]).toBeLessThan(own.findIndex((r) => r.method === 'POST' && r.path === '/api/v1/sales'))
    await page.locator('[data-test="sales-table"] tbody tr').first().waitFor()
  })

  it('delivery packs the address and phone into the notes; the kitchen ticket carries them', async () => {
    await openCounter()
    await pick(PLOV)
    await page.locator('[data-test="type-delivery"]').click()
    await expect(page.locator('[data-test="create-order"]')).toBeDisabledSoon()
    await retype(page.locator('[data-test="delivery-address"] input'), '   ')
    await expect(page.locator('[data-test="create-order"]')).toBeDisabledSoon()
    await retype(page.locator('[data-test="delivery-address"] input'), 'ул. Навои, д. 5')
    await retype(page.locator('[data-test="delivery-phone"] input'), '+998 90 765 43 21')
    await retype(page.locator('[data-test="notes"] textarea').first(), 'Без лука')
    await page.locator('[data-test="create-order"]').click()
    await page.waitForURL(stand.url('/sales'))

    const [post] = await salePosts()
    expect(post.body).toEqual({
      sale_type: 'delivery',
      items: [{ product_id: 1, quantity: 1 }],
      extras: [],
      payments: [],
      discount: 0,
      notes: 'Адрес: ул. Навои, д. 5. Тел: +998 90 765 43 21\nБез лука',
    })
    const kitchen = (await prints(page)).filter((c) => c.cmd === 'print_kitchen')
    expect(kitchen).toHaveLength(1)
    expect(kitchen[0].args.options.copies).toBe(1)
    expect(kitchen[0].args.options.text).toContain('#B#Manzil: ул. Навои, д. 5\n#B#Tel: +998 90 765 43 21')
    expect(kitchen[0].args.options.text).toContain('#B#Izoh: Без лука')
  })

  it('sells a weighed product by the gram: the field shows what is typed, Enter stores it, Tab keeps the old weight', async () => {
    await openCounter()
    await pick(SHASHLIK, '350')
    const grams = page.locator('[data-test="line-grams"] input')
    const total = () => page.locator('[data-test="line-total"]').innerText()
    await expect.poll(() => grams.inputValue(), soon).toBe('350')
    await expect.poll(total, soon).toBe('63\u00a0000')
    // Emptied, the field stays empty: nothing is put in for the cashier to type after.
    await grams.click()
    await grams.press('End')
    for (let i = 0; i < 3; i++) await grams.press('Backspace')
    expect(await grams.inputValue()).toBe('')
    await grams.pressSequentially('500')
    expect(await grams.inputValue()).toBe('500')
    await grams.press('Enter')
    await expect.poll(total, soon).toBe('90\u00a0000')
    await retype(grams, '200')
    await grams.press('Tab')
    await expect.poll(() => grams.inputValue(), soon).toBe('500')
    // An emptied field is never stored: Enter keeps the weight.
    await retype(grams, '')
    await grams.press('Enter')
    await expect.poll(() => grams.inputValue(), soon).toBe('500')
    await page.locator('[data-test="create-order"]').click()
    await page.waitForURL(stand.url('/sales'))
    const [post] = await salePosts()
    expect(post.body).toMatchObject({ items: [{ product_id: 2, quantity: 500 }], payments: [] })
  })

  it('leaves the rest as debt of a new client', async () => {
    await openCounter()
    await pick(PLOV)
    await page.locator('[data-test="pay-now"]').click()
    await retype(amount(0), '20000')
    await page.locator('[data-test="debt-form"]').waitFor()
    await expect.poll(() => page.locator('[data-test="debt-alert"]').allInnerTexts().then((t) => t.join(' ')), soon).toContain('25\u00a0000')
    await expect(confirmButton()).toBeDisabledSoon()
    await typePhone('+998 97 000 11 22')
    await page.locator('[data-test="debt-not-found"]').waitFor()
    await retype(page.locator('[data-test="debt-name"] input'), '  Otabek  ')
    await retype(page.locator('[data-test="debt-notes"] textarea').first(), 'до пятницы')
    await confirmButton().click()
    await page.waitForURL(stand.url('/sales'))
    expect((await salePosts()).map((post) => post.body)).toEqual([
      {
        sale_type: 'takeaway',
        items: [{ product_id: 1, quantity: 1 }],
        extras: [],
        payments: [{ payment_type_id: 1, amount: 20000 }],
        discount: 0,
        debt: { client_name: 'Otabek', client_phone: '+998 97 000 11 22', notes: 'до пятницы' },
      },
    ])
    // In debt mode no completion is ever sent: the service completed it with the debt.
    expect(await completions()).toEqual([])
    const sale = (await stand.callService('GET', '/v1/sales?per_page=1&sort=-id&include=debt.client')).sales[0]
    expect(sale.status).toBe('completed')
    const debt = (await stand.callService('GET', `/v1/sales/${sale.id}?include=debt.client`)).sale.debt
    expect([debt.amount, debt.client.name, debt.notes]).toEqual(['25000.00', 'Otabek', 'до пятницы'])
  })

  it('leaves the rest as debt of a client found by phone', async () => {
    await openCounter()
    await pick(PLOV)
    await page.locator('[data-test="pay-now"]').click()
    await retype(amount(0), '5000')
    await typePhone('901234500')
    await expect.poll(() => page.locator('[data-test="debt-client"]').allInnerTexts().then((t) => t.join(' ')), soon).toContain('Азиз Каримов')
    await confirmButton().click()
    await page.waitForURL(stand.url('/sales'))
    const [post] = await salePosts()
    expect(post.body).toMatchObject({ payments: [{ payment_type_id: 1, amount: 5000 }], discount: 0, debt: { client_id: 1 } })
    expect(await completions()).toEqual([])
  })

  // Plov: 45 000 due. Each row below holds money that would count as paid but never be sent.
  it.each([
    {
      name: 'money but no payment type',
      block: async () => {
        await retype(amount(0), '40000')
        await page.locator('[data-test="payment-add"]').click()
        await expect.poll(() => amount(1).inputValue(), soon).toBe('5000')
      },
      fix: () => chooseOption('payment-type', 'Перевод', 1),
      payments: [{ payment_type_id: 1, amount: 40000 }, { payment_type_id: 3, amount: 5000 }],
    },
    {
      name: 'an amount below 0',
      block: async () => {
        await retype(amount(0), '55000')
        await page.locator('[data-test="payment-add"]').click()
        await chooseOption('payment-type', 'Карта', 1)
        await retype(amount(1), '-10000')
        // Taken back, it is not counted: the field says why.
        await expect.poll(() => page.locator('[data-test="payment-amount"]').nth(1).locator('.v-messages__message').innerText(), soon).toBe('Не может быть меньше 0')
        await expect.poll(() => page.locator('[data-test="payment-paid"]').innerText(), soon).toContain('55\u00a0000')
      },
      fix: async () => {
        await retype(amount(0), '35000')
        await retype(amount(1), '10000')
      },
      payments: [{ payment_type_id: 1, amount: 35000 }, { payment_type_id: 2, amount: 10000 }],
    },
  ])('keeps the confirmation disabled while a row holds $name', async ({ block, fix, payments }) => {
    await openCounter()
    await pick(PLOV)
    await page.locator('[data-test="pay-now"]').click()
    await block()
    await expect(confirmButton()).toBeDisabledSoon()
    await fix()
    await expect(confirmButton()).toBeEnabledSoon()
    await confirmButton().click()
    await page.waitForURL(stand.url('/sales'))
    const [post] = await salePosts()
    expect((post.body as { payments: unknown }).payments).toEqual(payments)
    expect(await completions()).toEqual([])
  })

  it.each([
    ['saving unpaid', async () => page.locator('[data-test="create-order"]').click()],
    ['paying', async () => {
      await page.locator('[data-test="pay-now"]').click()
      await confirmButton().click()
    }],
  ])('a refused sale, %s, shows the service\'s message and keeps the cart', async (_, save) => {
    await openCounter()
    await pick(NON)
    await stand.failNext({ path: '/v1/sales', method: 'POST', status: 200, body: { success: false, message: 'Smena yopiq' } })
    await save()
    await expect.poll(async () => (await salePosts()).length, soon).toBe(1)
    await expect.poll(() => page.locator('[data-test="toast"]').innerText(), soon).toBe('Smena yopiq')
    expect(page.url()).toBe(stand.url('/sales/create'))
    expect(await page.locator('[data-test="cart-line"]').count()).toBe(1)
  })

  it('a sale the service leaves pending is completed with its id and no body, then cooked', async () => {
    await openCounter()
    await pick(PLOV)
    const id = await nextSaleId()
    await nextSaleLeftPending()
    await page.locator('[data-test="pay-now"]').click()
    await confirmButton().click()
    await page.waitForURL(stand.url('/sales'))
    expect((await completions()).map((r) => [r.path, r.body ?? null])).toEqual([[`/api/v1/sales/${id}/complete`, null]])
    expect((await stand.callService('GET', `/v1/sales/${id}`)).sale.status).toBe('completed')
    const kitchen = (await prints(page)).filter((c) => c.cmd === 'print_kitchen')
    expect(kitchen.map((c) => c.args.options.text.includes(`#C##BIG#ID: ${id}`))).toEqual([true])
  })

  // The sale made pending with its payments; its completion fails. The sale is the service's: its
  // cart is never posted again, and its view is where it is settled.
  it.each([
    { name: 'refused', failure: { status: 422, body: { message: 'Kassa yopiq' } }, reason: 'Kassa yopiq' },
    { name: 'broken before the work', failure: { status: 500, body: { message: 'Kassa band' } }, reason: 'Произошла ошибка' },
    { name: 'without an answer, before the work', failure: { noAnswer: true }, reason: 'Произошла ошибка' },
  ])('a completion $name leaves the sale pending, named, and its cart is never posted again', async ({ failure, reason }) => {
    await openCounter()
    await pick(PLOV)
    const id = await nextSaleId()
    const before = await salesHeld()
    await nextSaleLeftPending()
    await stand.failNext({ path: `/v1/sales/${id}/complete`, method: 'POST', ...failure })
    await page.locator('[data-test="pay-now"]').click()
    await confirmButton().click()
    if ('noAnswer' in failure) {
      // It may still land: it waits in the strip, never called not done, until twice the client's 30 s have passed.
      await expect.poll(() => page.locator('[data-test="counter-strip"]').count(), soon).toBe(1)
      expect(await page.locator('[data-test="sale-error"]').count()).toBe(0)
      await page.clock.fastForward(60_000)
    }
    await expect
      .poll(() => page.locator('[data-test="sale-error"]').allInnerTexts().then((t) => t.join(' ')), soon)
      .toBe(`Продажа R-${String(id).padStart(6, '0')} создана с оплатой, но не завершена (${reason}). Завершите её в просмотре продажи.`)
    expect(page.url()).toBe(stand.url('/sales/create'))
    expect(await page.locator('[data-test="cart-empty"]').count()).toBe(1)
    await expect(page.locator('[data-test="pay-now"]')).toBeDisabledSoon()
    const sale = (await stand.callService('GET', `/v1/sales/${id}`)).sale
    expect([sale.status, sale.payments.map((p: { amount: string }) => p.amount)]).toEqual(['pending', ['45000.00']])
    expect(await salesHeld()).toBe(before + 1)
    expect(await salePosts()).toEqual([])
    // Paid for: the kitchen cooks it, once.
    const kitchen = (await prints(page)).filter((c) => c.cmd === 'print_kitchen')
    expect(kitchen.map((c) => c.args.options.text.includes(`#C##BIG#ID: ${id}`))).toEqual([true])
  })

  // Plov costs 45 000 on the counter; the service changes it to 50 000.
  it('a price changed before the confirmation stops it with both figures; nothing is posted until it is confirmed again', async () => {
    await openCounter()
    await pick(PLOV)
    const token = await stand.adminToken()
    await stand.callService('PUT', '/v1/products/1', { price: 50000 }, { token })
    try {
      await page.locator('[data-test="pay-now"]').click()
      await confirmButton().click()
      await expect
        .poll(() => page.locator('[data-test="cart-notice"]').innerText(), soon)
        .toBe('Оплата не проведена, ничего не отправлено: Плов: было 45\u00a0000 сум, теперь 50\u00a0000 сум. Новая сумма — 50\u00a0000 сум вместо 45\u00a0000 сум: проверьте корзину и подтвердите оплату ещё раз.')
      expect(await salePosts()).toEqual([])
      await expect.poll(() => page.locator('[data-test="cart-total"]').innerText(), soon).toContain('50\u00a0000')
      await expect.poll(() => amount(0).inputValue(), soon).toBe('50000')
      await confirmButton().click()
      await page.waitForURL(stand.url('/sales'))
      expect((await salePosts()).map((post) => (post.body as { payments: unknown }).payments)).toEqual([[{ payment_type_id: 1, amount: 50000 }]])
      expect(await completions()).toEqual([])
    } finally {
      await stand.callService('PUT', '/v1/products/1', { price: 45000 }, { token })
    }
  })

  it('a price changed between that read and the post: the sale stays as the service made it, both totals shown, nothing sent after', async () => {
    await openCounter()
    await pick(PLOV)
    const token = await stand.adminToken()
    const id = await nextSaleId()
    // The service takes the new price the moment the prices have been read again.
    await page.route(
      /\/api\/v1\/products\?/,
      async (route) => {
        const target = new URL(route.request().url())
        const response = await route.fetch({ url: `${stand.serviceUrl}${target.pathname}${target.search}` })
        await stand.callService('PUT', '/v1/products/1', { price: 50000 }, { token })
        await route.fulfill({ response })
      },
      { times: 1 },
    )
    try {
      await page.locator('[data-test="pay-now"]').click()
      await confirmButton().click()
      await page.waitForURL(stand.url('/sales'))
      await expect
        .poll(() => page.locator('[data-test="toast"]').innerText(), soon)
        .toBe(`Продажа R-${String(id).padStart(6, '0')} создана с оплатой, но сервис записал 50\u00a0000 сум, а в корзине было 45\u00a0000 сум: цена изменилась. Больше ничего не отправлено: проверьте продажу в её просмотре.`)
      expect(await salePosts()).toHaveLength(1)
      expect(await completions()).toEqual([])
      const sale = (await stand.callService('GET', `/v1/sales/${id}`)).sale
      expect([sale.status, sale.total, sale.payments.map((p: { amount: string }) => p.amount)]).toEqual(['pending', '50000.00', ['45000.00']])
      // Back at the counter: the cart went into that sale, nothing is left to send again.
      await page.goto(stand.url('/sales/create'))
      await page.locator('[data-test="cart-empty"]').waitFor()
      expect(await salePosts()).toHaveLength(1)
    } finally {
      await stand.callService('PUT', '/v1/products/1', { price: 45000 }, { token })
    }
  })

  it('prints the unsaved cart as a receipt', async () => {
    await openCounter()
    await pick(SHASHLIK, '250')
    await page.locator('[data-test="print-cart"]').click()
    await expect.poll(async () => (await prints(page)).filter((c) => c.cmd === 'print_receipt').length, soon).toBe(1)
    const [receipt] = (await prints(page)).filter((c) => c.cmd === 'print_receipt')
    expect(receipt.args.options.copies).toBe(1)
    expect(receipt.args.options.text).toMatch(/^#J##B#Чек:\t#B#\d{8}-\d{6}$/m)
    expect(receipt.args.options.text).toContain('#J##B#Кассир:\t#B#Kamola Karimova')
    expect(receipt.args.options.text).toContain('#J#  250 г x 180\u00a0000/кг\t45\u00a0000 сўм')
  })
})

// Playwright's own expect is not in use here; poll the enabled state instead.
declare module 'vitest' {
  interface Assertion {
    toBeDisabledSoon(): Promise<void>
    toBeEnabledSoon(): Promise<void>
  }
}
expect.extend({
  async toBeDisabledSoon(locator: import('playwright-core').Locator) {
    return waitEnabled(locator, false)
  },
  async toBeEnabledSoon(locator: import('playwright-core').Locator) {
    return waitEnabled(locator, true)
  },
})

async function waitEnabled(locator: import('playwright-core').Locator, enabled: boolean) {
  const deadline = Date.now() + 5000
  let now = !enabled
  while (Date.now() < deadline) {
    now = await locator.first().isEnabled()
    if (now === enabled) break
    await new Promise((r) => setTimeout(r, 50))
  }
  return { pass: now === enabled, message: () => `expected the element to be ${enabled ? 'enabled' : 'disabled'}` }
}
