import { beforeAll, describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { SEEDED, eventually, prints, retype, useStand, type RecordedRequest } from './harness'

// Seeded catalogue (ru names): Плов 45000 (kitchen, id 1), Лагман 32000 (kitchen, id 3), Лепёшка 5000 (id 6).
const DELIVERY_NOTES = 'Адрес: ул. Навои, д. 5. Тел: +998 90 765 43 21\nБез лука'

const stand = useStand({ page: 'file', user: 'cashier', prints: true })
const page = stand.page

// The administrator's calls, straight to the service.
const api = (method: string, path: string, body?: unknown) => stand.callService(method, path, body)

type MadeSale = { id: number; receipt_number: string }

/** A sale saved unpaid, so it waits as pending. */
async function pendingSale(fields: Record<string, unknown> = {}): Promise<MadeSale> {
  const answer = await api('POST', '/v1/sales', {
    sale_type: 'takeaway',
    items: [{ product_id: 1, quantity: 1 }],
    extras: [],
    payments: [],
    discount: 0,
    ...fields,
  })
  return answer.sale
}

let mark = 0
const since = async () => (await stand.requests()).slice(mark)
const posted = async (path: string): Promise<RecordedRequest[]> =>
  (await since()).filter((r) => r.path === `/api${path}` && r.method !== 'GET')

async function openSale(p: Page, id: number) {
  mark = (await stand.requests()).length
  await p.goto(stand.url(`/sales/${id}`))
  await p.locator('[data-test="sale-info"]').waitFor()
}

const text = (p: Page, test: string) => p.locator(`[data-test="${test}"]`).first().innerText()
const actions = (p: Page) => p.locator('[data-test="sale-edit"], [data-test="sale-cancel"], [data-test="sale-complete"]')
const amount = (nth = 0) => page.locator('[data-test="payment-amount"] input').nth(nth)

describe('sale view', () => {
  it('opens from the sale list and completes the sale with the dialog discount', async () => {
    const sale = await pendingSale({ items: [{ product_id: 1, quantity: 1 }, { product_id: 6, quantity: 2 }] })
    await page.goto(stand.url('/sales'))
    await page.locator('[data-test="sales-table"] tbody tr', { hasText: sale.receipt_number }).click()
    await page.waitForURL(stand.url(`/sales/${sale.id}`))
    mark = (await stand.requests()).length
    await eventually(() => text(page, 'sale-receipt')).toBe(sale.receipt_number)
    expect(await text(page, 'sale-no-payments')).toBe('Ожидает оплаты')
    expect(await text(page, 'sale-items')).toContain('(2)')

    await page.locator('[data-test="sale-complete"]').click()
    await eventually(() => amount().inputValue()).toBe('55000')
    await retype(page.locator('[data-test="completion-discount"] input'), '5000')
    await eventually(() => amount().inputValue()).toBe('50000')
    // A row below 0 would show as paid what is never sent.
    await page.locator('[data-test="payment-add"]').click()
    await page.locator('[data-test="payment-type"]').nth(1).click()
    await page.locator('.v-overlay--active .v-list-item', { hasText: 'Карта' }).first().click()
    await retype(amount(1), '-10000')
    await eventually(() => page.locator('[data-test="payment-confirm"]').isEnabled()).toBe(false)
    await retype(amount(1), '')
    await eventually(() => page.locator('[data-test="payment-confirm"]').isEnabled()).toBe(true)
    await page.locator('[data-test="payment-confirm"]').click()

    await eventually(() => text(page, 'sale-status')).toBe('Завершена')
    const [complete] = await posted(`/v1/sales/${sale.id}/complete-pending`)
    expect(complete.body).toEqual({ payments: [{ payment_type_id: 1, amount: 50000 }], discount: 5000 })
    expect(await text(page, 'sale-payments-total')).toBe('50\u00a0000 сум')
    expect(await actions(page).count()).toBe(0)
  })

  it('keeps the completion dialog with its entries when the request fails, then leaves the rest as a found client\'s debt', async () => {
    const sale = await pendingSale()
    await openSale(page, sale.id)
    await page.locator('[data-test="sale-complete"]').click()
    await retype(amount(), '20000')
    await page.locator('[data-test="debt-phone"] input').pressSequentially('901234500')
    await eventually(() => text(page, 'debt-client')).toContain('Азиз Каримов')

    await stand.failNext({ path: `/v1/sales/${sale.id}/complete-pending`, status: 500, body: { success: false, message: 'Сервис недоступен' } })
    await page.locator('[data-test="payment-confirm"]').click()
    await eventually(async () => (await posted(`/v1/sales/${sale.id}/complete-pending`)).length).toBe(1)
    await eventually(async () => page.locator('[data-test="payment-confirm"]').isEnabled()).toBe(true)
    expect(await amount().inputValue()).toBe('20000')
    expect(await text(page, 'sale-status')).toBe('Ожидает')

    await page.locator('[data-test="payment-confirm"]').click()
    await page.locator('[data-test="sale-debt"]').waitFor()
    const [, retry] = await posted(`/v1/sales/${sale.id}/complete-pending`)
    expect(retry.body).toEqual({ payments: [{ payment_type_id: 1, amount: 20000 }], discount: 0, client_id: 1 })
    expect(await text(page, 'sale-debt-client')).toBe('Азиз Каримов')
    const { sale: stored } = await api('GET', `/v1/sales/${sale.id}?include=debt`)
    const debt = stored.debt
    expect(await page.locator('[data-test="sale-debt-link"]').getAttribute('href')).toBe(`/debts/${debt.id}`)
  })

  it('shows a room sale in full: room, fee, extras, two payments summed and the debt with its payments', async () => {
    const rooms = await api('GET', '/v1/sales?filter[sale_type]=room&per_page=50')
    const room = rooms.sales[0]
    await openSale(page, room.id)
    await page.locator('[data-test="sale-debt"]').waitFor()
    expect(await text(page, 'sale-info')).toContain('VIP комната')
    expect(await text(page, 'sale-totals')).toMatch(/Сервисный сбор \(15%\):\s*\+27\u00a0000 сум/)
    expect(await text(page, 'sale-extras')).toContain('Караоке')
    expect(await page.locator('[data-test="sale-payment"]').count()).toBe(1)
    const history = await text(page, 'sale-debt-payments')
    expect(history).toContain('+40\u00a0000 сум')
    expect(history).toContain(SEEDED.cashier.name)
    expect(await page.locator('[data-test="sale-debt"] a[href^="tel:"]').count()).toBe(2)

    const takeaways = await api('GET', '/v1/sales?filter[sale_type]=takeaway&sort=id&per_page=50')
    const twoPaid = takeaways.sales.find((s: { payments: unknown[] }) => s.payments.length === 2)
    await openSale(page, twoPaid.id)
    expect(await page.locator('[data-test="sale-payment"]').count()).toBe(2)
    expect(await text(page, 'sale-payments-total')).toBe('96\u00a0000 сум')
  })

  it('cancels a pending sale after the confirmation', async () => {
    const sale = await pendingSale()
    await openSale(page, sale.id)
    await page.locator('[data-test="sale-cancel"]').click()
    await eventually(() => page.locator('.v-overlay--active').innerText()).toContain(sale.receipt_number)
    expect(await posted(`/v1/sales/${sale.id}/cancel`)).toHaveLength(0)
    await page.locator('[data-test="confirm-ok"]').click()
    await eventually(() => text(page, 'sale-status')).toBe('Отменена')
    expect(await posted(`/v1/sales/${sale.id}/cancel`)).toHaveLength(1)
    expect(await actions(page).count()).toBe(0)
  })

  it('edits a delivery: the address comes back whole, only the new kitchen line goes to the kitchen, once', async () => {
    const sale = await pendingSale({ sale_type: 'delivery', items: [{ product_id: 3, quantity: 1 }], notes: DELIVERY_NOTES })
    await openSale(page, sale.id)
    await page.locator('[data-test="sale-edit"]').click()
    const dialog = page.locator('[data-test="edit-dialog"]')
    expect(await dialog.locator('[data-test="edit-address"] input').inputValue()).toBe('ул. Навои, д. 5')
    expect(await dialog.locator('[data-test="edit-phone"] input').inputValue()).toBe('+998 90 765 43 21')
    await dialog.locator('[data-test="line-plus"]').click()
    await dialog.locator('[data-test="product-card"]', { hasText: 'Плов' }).click()
    await page.locator('[data-test="quantity-add"]').click()
    await page.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
    await eventually(() => dialog.locator('[data-test="edit-total"]').innerText()).toBe('109\u00a0000 сум')
    await dialog.locator('[data-test="edit-save"]').click()
    await dialog.waitFor({ state: 'detached' })

    const [put] = await posted(`/v1/sales/${sale.id}`)
    expect(put.body).toEqual({
      items: [
        { product_id: 3, quantity: 2 },
        { product_id: 1, quantity: 1 },
      ],
      extras: [],
      discount: 0,
      notes: DELIVERY_NOTES,
    })
    await eventually(() => text(page, 'sale-items')).toContain('(2)')
    const kitchen = (await prints(page)).filter((c) => c.cmd === 'print_kitchen')
    expect(kitchen).toHaveLength(1)
    expect(kitchen[0].args.options.text).toContain('#B#Плов x 1')
    expect(kitchen[0].args.options.text).not.toContain('Лагман')
    expect(kitchen[0].args.options.text).toContain('#B#Manzil: ул. Навои, д. 5')

    await page.locator('[data-test="sale-print"]').click()
    await eventually(async () => (await prints(page)).filter((c) => c.cmd === 'print_receipt').length).toBe(1)
    const [receipt] = (await prints(page)).filter((c) => c.cmd === 'print_receipt')
    expect(receipt.args.options.text).toContain(`#B#${sale.receipt_number}`)
    expect((await prints(page)).filter((c) => c.cmd === 'print_kitchen')).toHaveLength(1)
  })

  it('stores what the edit dialog shows: a weight typed key by key, notes emptied', async () => {
    const sale = await pendingSale({ items: [{ product_id: 2, quantity: 350 }], notes: 'Без лука' })
    await openSale(page, sale.id)
    await page.locator('[data-test="sale-edit"]').click()
    const dialog = page.locator('[data-test="edit-dialog"]')
    const grams = dialog.locator('[data-test="line-grams"] input')
    await eventually(() => grams.inputValue()).toBe('350')
    await grams.click()
    await grams.press('End')
    for (let i = 0; i < 3; i++) await grams.press('Backspace')
    expect(await grams.inputValue()).toBe('')
    await grams.pressSequentially('500')
    await grams.press('Enter')
    await eventually(() => dialog.locator('[data-test="edit-total"]').innerText()).toBe('90\u00a0000 сум')
    await retype(dialog.locator('[data-test="edit-notes"] textarea').first(), '')
    await dialog.locator('[data-test="edit-save"]').click()
    await dialog.waitFor({ state: 'detached' })

    const [put] = await posted(`/v1/sales/${sale.id}`)
    expect(put.body).toEqual({ items: [{ product_id: 2, quantity: 500 }], extras: [], discount: 0, notes: null })
    const { sale: stored } = await api('GET', `/v1/sales/${sale.id}`)
    expect([stored.items[0].quantity, stored.notes]).toEqual([500, null])
    await eventually(() => page.locator('[data-test="sale-notes"]').count()).toBe(0)
  })

  it('treats a save the service refused as not saved: no kitchen ticket, no success, the edits stay', async () => {
    const sale = await pendingSale()
    await openSale(page, sale.id)
    const kitchenBefore = (await prints(page)).filter((c) => c.cmd === 'print_kitchen').length
    await page.locator('[data-test="sale-edit"]').click()
    const dialog = page.locator('[data-test="edit-dialog"]')
    await dialog.locator('[data-test="product-card"]', { hasText: 'Плов' }).click()
    await page.locator('[data-test="quantity-add"]').click()
    await page.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
    await stand.failNext({ path: `/v1/sales/${sale.id}`, method: 'PUT', status: 200, body: { success: false, message: 'Смена закрыта' } })
    await dialog.locator('[data-test="edit-save"]').click()
    await eventually(() => page.locator('[data-test="toast"]').innerText()).toBe('Смена закрыта')
    expect(await dialog.locator('[data-test="cart-line"]').count()).toBe(2)
    expect((await prints(page)).filter((c) => c.cmd === 'print_kitchen')).toHaveLength(kitchenBefore)
  })

  it('drops the edits when the dialog is closed', async () => {
    const sale = await pendingSale()
    await openSale(page, sale.id)
    await page.locator('[data-test="sale-edit"]').click()
    const dialog = page.locator('[data-test="edit-dialog"]')
    await dialog.locator('[data-test="line-remove"]').click()
    await dialog.locator('[data-test="edit-empty"]').waitFor()
    expect(await dialog.locator('[data-test="edit-save"]').isDisabled()).toBe(true)
    await dialog.locator('[data-test="edit-close"]').click()
    await dialog.waitFor({ state: 'detached' })
    await page.locator('[data-test="sale-edit"]').click()
    await eventually(() => page.locator('[data-test="edit-dialog"] [data-test="cart-line"]').count()).toBe(1)
    expect(await posted(`/v1/sales/${sale.id}`)).toHaveLength(0)
  })

  it('shows the spinner, never the sale seen before, until the next one has arrived', async () => {
    const [first, second] = [await pendingSale(), await pendingSale({ items: [{ product_id: 6, quantity: 1 }] })]
    await openSale(page, first.id)
    await eventually(() => text(page, 'sale-receipt')).toBe(first.receipt_number)
    let release = () => {}
    const held = new Promise<void>((resolve) => (release = resolve))
    const secondPath = `/api/v1/sales/${second.id}`
    const isSecond = (url: URL) => url.pathname === secondPath
    await page.route(isSecond, async (route) => {
      await held
      await route.fallback()
    })
    try {
      await page.getByRole('link', { name: 'Назад' }).click()
      await page.locator('[data-test="sales-table"] tbody tr', { hasText: second.receipt_number }).click()
      // Leaving the view asked for no sale of its own.
      expect((await since()).filter((r) => r.method === 'GET' && /\/v1\/sales\/\D/.test(r.path))).toEqual([])
      await page.waitForURL(stand.url(`/sales/${second.id}`))
      await page.locator('[data-test="sale-loading"]').waitFor()
      expect(await page.locator('[data-test="sale-info"]').count()).toBe(0)
      expect(await page.locator('[data-test="sale-receipt"]').count()).toBe(0)
    } finally {
      release()
    }
    await eventually(() => text(page, 'sale-receipt')).toBe(second.receipt_number)
    await page.unroute(isSecond)
  })

  it('shows noData when the sale cannot be loaded or the address names none', async () => {
    const sale = await pendingSale()
    await stand.failNext({ path: `/v1/sales/${sale.id}`, method: 'GET', status: 500 })
    await page.goto(stand.url(`/sales/${sale.id}`))
    await page.locator('[data-test="sale-missing"]').waitFor()
    expect(await page.locator('[data-test="sale-receipt"]').count()).toBe(0)

    await page.goto(stand.url('/sales/abc'))
    await page.locator('[data-test="sale-missing"]').waitFor()
  })
})

describe('sale view gates', () => {
  let viewer: Page

  beforeAll(async () => {
    // Outside the program: no print recorder on this page.
    viewer = await stand.open({ user: await stand.addUserWith('viewer', ['show-Sales']), prints: false })
  })

  it('offers completion but neither edit nor cancel without their rights, and no print outside the program', async () => {
    const sale = await pendingSale()
    await openSale(viewer, sale.id)
    await viewer.locator('[data-test="sale-complete"]').waitFor()
    expect(await viewer.locator('[data-test="sale-edit"]').count()).toBe(0)
    expect(await viewer.locator('[data-test="sale-cancel"]').count()).toBe(0)
    expect(await viewer.locator('[data-test="sale-print"]').count()).toBe(0)
  })

  it('offers no action on a completed sale, whatever the rights', async () => {
    const done = await api('GET', '/v1/sales?filter[status]=completed&per_page=1')
    await openSale(page, done.sales[0].id)
    await page.locator('[data-test="sale-print"]').waitFor()
    expect(await actions(page).count()).toBe(0)
  })
})
