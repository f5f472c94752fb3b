import { describe, expect, it } from 'vitest'
import type { Locator } from 'playwright-core'
import { eventually, queryOf, retype, useStand } from './harness'

// The seed: Азиз owes 50 000 of a takeaway (nothing repaid); Дилноза owes 160 000 of a room bill
// of which she has repaid 40 000.
const stand = useStand({ page: 'file' })
const page = stand.page

const flat = (text: string) => text.replace(/\s+/g, ' ').trim()
const rows = () => page.locator('[data-test="debts-table"] tbody tr')
const row = (text: string) => rows().filter({ hasText: text })
const toast = () => page.locator('[data-test="toast"]')

async function listQueries() {
  return (await stand.requestsTo('GET', '/v1/debts')).map(queryOf)
}
const lastListQuery = async () => (await listQueries()).at(-1)

/** The list's request count once the page has stopped asking (longer than the search debounce). */
const settledListCount = () => stand.settledCount(async () => (await listQueries()).length)

/** Empties a field as a person does: select everything, then Backspace. */
async function emptyField(field: Locator) {
  await field.click()
  await field.press('Control+A')
  await field.press('Backspace')
}

async function choose(field: string, option: string) {
  await page.locator(`[data-test="${field}"]`).click()
  await page.locator('.v-overlay--active .v-list-item', { hasText: option }).first().click()
}

/** More small debts of Азиз, so that the list has more than one page. */
async function addDebts(count: number) {
  const token = await stand.adminToken()
  const sale = { sale_type: 'takeaway', items: [{ product_id: 4, quantity: 1 }], extras: [], payments: [], discount: 0, debt: { client_id: 1 } }
  for (let i = 0; i < count; i++) await stand.callService('POST', '/v1/sales', sale, { token })
}

describe('debt list', () => {
  it('opens with the four summary figures and the first page, newest first', async () => {
    await page.goto(stand.url('/debts'))
    await eventually(() => rows().count()).toBe(2)
    // The list takes no sort: the service's own order is newest first.
    expect(await listQueries()).toEqual([{ page: '1', per_page: '15' }])
    const figure = async (key: string) => flat(await page.locator(`[data-test="debt-stat-${key}"]`).innerText())
    expect(await figure('total')).toBe('210 000 сум Общий долг')
    expect(await figure('active')).toBe('2 Активные долги')
    expect(await figure('debtors')).toBe('2 Должники')
    expect(await figure('partial')).toBe('160 000 сум Частично оплачено')
    expect(flat(await row('Дилноза').innerText())).toContain('200 000 сум 40 000 сум 160 000 сум Частично оплачен')
  })

  it('filters by status from page 1 and lists all again once the status is cleared', async () => {
    await choose('debts-status', 'Частично')
    await eventually(async () => (await lastListQuery())?.status).toBe('partial')
    await eventually(() => rows().count()).toBe(1)
    await page.locator('[data-test="debts-status"] .mdi-close-circle').click()
    await eventually(async () => 'status' in ((await lastListQuery()) ?? {})).toBe(false)
    await eventually(() => rows().count()).toBe(2)
  })

  it('searches by client once the typing rests, and sends no search once it is cleared', async () => {
    const count = await settledListCount()
    await page.locator('[data-test="debts-search"] input').pressSequentially('Азиз', { delay: 40 })
    await eventually(async () => (await listQueries()).length).toBe(count + 1)
    expect(await lastListQuery()).toMatchObject({ page: '1', search: 'Азиз' })
    await eventually(() => rows().count()).toBe(1)
    await page.locator('[data-test="debts-search"] .mdi-close-circle').click()
    await eventually(async () => 'search' in ((await lastListQuery()) ?? {})).toBe(false)
    await eventually(() => rows().count()).toBe(2)
  })

  it('shows the empty state only after an answer with nothing in it', async () => {
    await retype(page.locator('[data-test="debts-search"] input'), 'никого нет')
    await page.locator('[data-test="debts-empty"]').waitFor()
    expect(await page.locator('[data-test="debts-table"]').count()).toBe(0)
    await retype(page.locator('[data-test="debts-search"] input'), '')
    await page.locator('[data-test="debts-table"]').waitFor()
  })

  it('takes a repayment from the row without opening the debt, never above what is owed', async () => {
    await page.locator('[data-test="debt-pay"]').first().waitFor()
    await row('Азиз').locator('[data-test="debt-pay"]').click()
    const dialog = page.locator('[data-test="repayment-dialog"]')
    await dialog.waitFor()
    expect(page.url()).toBe(stand.url('/debts'))
    const amount = dialog.locator('[data-test="repayment-amount"] input')
    expect(await amount.inputValue()).toBe('50000')
    const pay = dialog.locator('[data-test="repayment-pay"]')
    // No payment type yet.
    expect(await pay.isDisabled()).toBe(true)
    await choose('repayment-type', 'Наличные')
    expect(await pay.isDisabled()).toBe(false)
    await retype(amount, '50001')
    expect(await pay.isDisabled()).toBe(true)
    await retype(amount, '0')
    expect(await pay.isDisabled()).toBe(true)
    await retype(amount, '20000')
    const count = await settledListCount()
    await pay.click()
    await eventually(() => toast().innerText()).toBe('Платёж принят')
    await dialog.waitFor({ state: 'hidden' })
    await eventually(async () => (await listQueries()).length).toBe(count + 1)
    const [sent] = (await stand.requestsTo('POST', '/v1/debts/1/pay')).map((r) => r.body)
    expect(sent).toEqual({ amount: 20000, payment_type_id: 1 })
    await eventually(async () => flat(await row('Азиз').innerText())).toContain('20 000 сум 30 000 сум Частично оплачен')
  })

  it('returns to page 1 when the status changes on a later page', async () => {
    await addDebts(20)
    await page.reload()
    await eventually(() => rows().count()).toBe(15)
    await page.locator('.v-data-table-footer button[aria-label*="Next"], .v-pagination__next button').first().click()
    await eventually(async () => (await lastListQuery())?.page).toBe('2')
    await choose('debts-status', 'Не оплачен')
    await eventually(async () => (await lastListQuery())?.status).toBe('pending')
    expect((await lastListQuery())?.page).toBe('1')
  })

  it('sends no sort when a sort column is picked: the list takes none', async () => {
    await page.locator('[data-test="debts-table"] thead th', { hasText: 'Остаток' }).first().click()
    await settledListCount()
    for (const query of await listQueries()) expect(Object.keys(query)).not.toContain('sort')
    await eventually(() => rows().count()).toBeGreaterThan(0)
  })
})

describe('debt view', () => {
  it('opens from its row with the client, the repayments and the sale', async () => {
    await page.goto(stand.url('/debts'))
    await retype(page.locator('[data-test="debts-search"] input'), 'Дилноза')
    await eventually(() => rows().count()).toBe(1)
    await row('Дилноза').click()
    await page.waitForURL(stand.url('/debts/2'))
    await page.locator('[data-test="debt-status-card"]').waitFor()
    expect(await page.locator('[data-test="debt-status"]').innerText()).toBe('Частично оплачен')
    expect(await page.locator('[data-test="debt-share"]').innerText()).toBe('Оплачено 20%')
    const links = page.locator('[data-test="client-phone-link"]')
    expect(await links.evaluateAll((all) => all.map((a) => a.getAttribute('href')))).toEqual(['tel:+998935557788', 'tel:+998712345678'])
    expect(await page.locator('[data-test="client-card-notes"]').innerText()).toContain('Постоянный гость')
    expect(flat(await page.locator('[data-test="debt-payments"] tbody').innerText())).toContain('+40 000 сум Наличные - Kamola Karimova')
    expect(await page.locator('[data-test="debt-sale-receipt"]').innerText()).toMatch(/^R-\d{6}$/)
    expect(flat(await page.locator('[data-test="debt-sale-items"] tbody').innerText())).toContain('Плов')
  })

  it('keeps the dialog and its values when a repayment fails', async () => {
    await page.locator('[data-test="debt-pay"]').click()
    const dialog = page.locator('[data-test="repayment-dialog"]')
    await dialog.waitFor()
    expect(await dialog.locator('[data-test="repayment-amount"] input').inputValue()).toBe('160000')
    await choose('repayment-type', 'Перевод')
    await retype(dialog.locator('[data-test="repayment-notes"] input'), 'остаток')
    await stand.failNext({ path: '/v1/debts/2/pay', status: 500 })
    await dialog.locator('[data-test="repayment-pay"]').click()
    await eventually(() => stand.consoleErrors.some((line) => line.startsWith('Pay debt error:'))).toBe(true)
    expect(await dialog.isVisible()).toBe(true)
    expect(await dialog.locator('[data-test="repayment-notes"] input').inputValue()).toBe('остаток')
    expect(flat(await page.locator('[data-test="debt-remaining"]').innerText())).toBe('160 000 сум')
  })

  it('settles the debt: the pay button goes, the settling date comes', async () => {
    const dialog = page.locator('[data-test="repayment-dialog"]')
    await dialog.locator('[data-test="repayment-pay"]').click()
    await eventually(() => toast().innerText()).toBe('Платёж принят')
    await eventually(() => page.locator('[data-test="debt-status"]').innerText()).toBe('Оплачен')
    expect(await page.locator('[data-test="debt-pay"]').count()).toBe(0)
    await page.locator('[data-test="debt-paid-at"]').waitFor()
    expect(await page.locator('[data-test="debt-share"]').innerText()).toBe('Оплачено 100%')
    expect(flat(await page.locator('[data-test="debt-payments"] tbody').innerText())).toContain('+160 000 сум Перевод остаток Admin Adminov')
  })

  it('corrects the client; a name of blanks cannot be saved; an emptied second phone and notes are cleared', async () => {
    await page.locator('[data-test="client-edit"]').click()
    const dialog = page.locator('[data-test="client-dialog"]')
    await dialog.waitFor()
    const name = dialog.locator('[data-test="client-name"] input')
    expect(await name.inputValue()).toBe('Дилноза Юсупова')
    await emptyField(name)
    await name.pressSequentially('   ')
    // A name of blanks: save is disabled and the line beside it names the field.
    await eventually(() => dialog.locator('[data-test="client-save-reason"]').innerText()).toBe('Заполните: Имя')
    expect(await dialog.locator('[data-test="client-save"]').isDisabled()).toBe(true)
    expect(await stand.requestsTo('PUT', '/v1/clients/2')).toHaveLength(0)
    await emptyField(name)
    await name.pressSequentially('Дилноза Юсупова-Каримова')
    await emptyField(dialog.locator('[data-test="client-phone2"] input'))
    await emptyField(dialog.locator('[data-test="client-notes"] textarea'))
    await dialog.locator('[data-test="client-save"]').click()
    await eventually(() => toast().innerText()).toBe('Клиент успешно обновлён')
    await eventually(() => page.locator('[data-test="client-card-name"]').innerText()).toBe('Дилноза Юсупова-Каримова')
    expect(await page.locator('[data-test="client-phone-link"]').count()).toBe(1)
    expect(await page.locator('[data-test="client-card-notes"]').count()).toBe(0)
    const [sent] = (await stand.requestsTo('PUT', '/v1/clients/2')).map((r) => r.body)
    expect(sent).toEqual({ name: 'Дилноза Юсупова-Каримова', phone: '+998935557788', phone2: '', notes: '' })
  })

  it('links to the sale it came from', async () => {
    const debt = await stand.callService('GET', '/v1/debts/2')
    expect(await page.locator('[data-test="debt-view-sale"]').getAttribute('href')).toBe(`/sales/${debt.debt.sale.id}`)
  })

  it('never shows the last debt held in place of one that failed to load', async () => {
    await page.goto(stand.url('/debts/2'))
    await page.locator('[data-test="debt-status-card"]').waitFor()
    await stand.failNext({ path: '/v1/debts/1', status: 500 })
    await page.evaluate(() => {
      history.pushState({}, '', '/debts/1')
      dispatchEvent(new PopStateEvent('popstate'))
    })
    await eventually(() => toast().isVisible()).toBe(true)
    expect(await page.locator('[data-test="debt-status-card"]').count()).toBe(0)
    expect(await page.locator('[data-test="debt-pay"]').count()).toBe(0)
  })
})

describe('without the repayment and client rights', () => {
  it('shows no actions column, no pay button and no client pencil', async () => {
    const viewer = await stand.open({ user: 'manager' })
    await viewer.goto(stand.url('/debts'))
    await viewer.locator('[data-test="debts-table"] tbody tr').first().waitFor()
    await eventually(() => viewer.locator('[data-test="debts-table"] thead th').count()).toBe(7)
    expect(await viewer.locator('[data-test="debts-table"] thead', { hasText: 'Действия' }).count()).toBe(0)
    await viewer.goto(stand.url('/debts/1'))
    await viewer.locator('[data-test="debt-status-card"]').waitFor()
    expect(await viewer.locator('[data-test="debt-pay"]').count()).toBe(0)
    expect(await viewer.locator('[data-test="client-edit"]').count()).toBe(0)
    await viewer.close()
  })
})
