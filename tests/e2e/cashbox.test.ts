import { describe, expect, it } from 'vitest'
import { eventually, queryOf, retype, useStand } from './harness'

// The seed: cash (Наличные, expenses allowed) holds money, the card (Карта) holds money but may not pay
// expenses, the transfer (Перевод, expenses allowed) holds nothing.
const stand = useStand({ page: 'file' })
const page = stand.page

const today = () => new Date().toLocaleDateString('sv-SE', { timeZone: 'Asia/Tashkent' })
const ruDay = (day: string) => day.split('-').reverse().join('.')
const flat = (text: string) => text.replace(/\s+/g, ' ').trim()
const money = (n: number) => new Intl.NumberFormat('ru-RU').format(n).replace(/\s/g, ' ')
const rows = () => page.locator('[data-test="cashbox-table"] tbody tr')
const toast = () => page.locator('[data-test="toast"]')
const badge = () => page.locator('[data-test="cashbox-filter"] .v-badge__badge')

// The box's newest movement, read just before an expense or a collection is sent, is no list load.
const isMark = (query: Record<string, string>) => query.per_page === '1'

async function listQueries() {
  return (await stand.requestsTo('GET', '/v1/cashbox')).map(queryOf).filter((query) => !isMark(query))
}
const lastListQuery = async () => (await listQueries()).at(-1) ?? {}

const settledListCount = () => stand.settledCount(async () => (await listQueries()).length)

async function serviceBalance() {
  const body = await stand.callService('GET', '/v1/cashbox/balance')
  return body.balance as { total: Record<string, string>; by_payment_type: Array<{ payment_type_id: number; balance: string }> }
}
const cashOf = (balance: Awaited<ReturnType<typeof serviceBalance>>) => Number(balance.by_payment_type.find((e) => e.payment_type_id === 1)!.balance)

/** Opens the filter menu; a click that lands while another overlay is still fading is tried again. */
async function openFilterMenu() {
  const menu = page.locator('[data-test="cashbox-filter-menu"]')
  for (let attempt = 0; attempt < 3; attempt++) {
    if (await menu.isVisible()) return
    await page.locator('[data-test="cashbox-filter"]').click()
    const opened = await menu.waitFor({ state: 'visible', timeout: 5000 }).then(() => true, () => false)
    if (opened) return
  }
  throw new Error('the filter menu did not open')
}

/** A click outside closes it (Escape goes to a focused select first). */
async function closeFilterMenu() {
  await page.locator('h1').click()
  await page.locator('[data-test="cashbox-filter-menu"]').waitFor({ state: 'detached' })
}

async function choose(field: string, option: string) {
  await page.locator(`[data-test="${field}"]`).click()
  await page.locator('.v-overlay--active .v-list-item', { hasText: option }).first().click()
}

describe('cash box', () => {
  it("opens on today's movements, newest first, with the balance in total and per type", async () => {
    await page.goto(stand.url('/cashbox'))
    await rows().filter({ hasText: 'Хлеб для кухни' }).waitFor()
    await settledListCount()
    expect(await listQueries()).toEqual([
      { page: '1', per_page: '15', sort: '-id', 'filter[date_from]': today(), 'filter[date_to]': today(), include: 'user,sale,paymentType' },
    ])
    expect(await badge().innerText()).toBe('1')
    expect(await page.locator('[data-test="cashbox-filter"]').getAttribute('class')).toContain('text-primary')
    const balance = await serviceBalance()
    await eventually(async () => flat(await page.locator('[data-test="cashbox-total"]').innerText())).toBe(`${money(Number(balance.total.balance))} сум`)
    expect(flat(await page.locator('[data-test="cashbox-sum-income"]').innerText())).toBe(`Приход +${money(Number(balance.total.income))}`)
    expect(flat(await page.locator('[data-test="cashbox-sum-expense"]').innerText())).toBe(`Расход -${money(Number(balance.total.expense))}`)
    expect(flat(await page.locator('[data-test="cashbox-sum-encashment"]').innerText())).toBe('Инкассация 0')
    expect(await page.locator('[data-test="cashbox-type-balance"]').allInnerTexts()).toHaveLength(3)
    // The seeded expense: minus, red, with its comment and its maker.
    const expense = rows().filter({ hasText: 'Хлеб для кухни' })
    expect(flat(await expense.innerText())).toMatch(/Расход Наличные -30 000 сум .* сум Хлеб для кухни Admin Adminov/)
    await openFilterMenu()
    expect(await page.locator('[data-test="filter-dates"] input').inputValue()).toBe(ruDay(today()))
    await closeFilterMenu()
  })

  it('filters by type from page 1, and clearing drops the dates too', async () => {
    await openFilterMenu()
    await choose('filter-type', 'Расход')
    await eventually(async () => (await lastListQuery())['filter[type]']).toBe('expense')
    expect((await lastListQuery()).page).toBe('1')
    await eventually(() => rows().count()).toBe(1)
    expect(await badge().innerText()).toBe('2')
    const count = await settledListCount()
    await page.locator('[data-test="filter-clear"]').click()
    await eventually(async () => (await listQueries()).length).toBe(count + 1)
    const cleared = await lastListQuery()
    expect(['filter[type]', 'filter[date_from]', 'filter[date_to]'].filter((key) => key in cleared)).toEqual([])
    expect(await badge().count()).toBe(0)
  })

  it('takes a range picked in the calendar on apply, labelled by both ends', async () => {
    const [year, month] = today().split('-')
    const count = await settledListCount()
    await openFilterMenu()
    await page.locator('[data-test="filter-dates"]').click()
    const day = (n: string) =>
      page.locator('.v-date-picker-month__day:not(.v-date-picker-month__day--adjacent) button', { hasText: new RegExp(`^${n}$`) })
    await day('10').click()
    await day('12').click()
    expect(await page.locator('[data-test="filter-dates"] input').inputValue()).toBe(`10.${month}.${year} — 12.${month}.${year}`)
    expect((await listQueries()).length).toBe(count)
    await page.locator('[data-test="filter-apply"]').click()
    await eventually(async () => (await listQueries()).length).toBe(count + 1)
    const sent = await lastListQuery()
    expect([sent['filter[date_from]'], sent['filter[date_to]'], sent.page]).toEqual([`${year}-${month}-10`, `${year}-${month}-12`, '1'])
    // Back to every day, for the tests that follow.
    await page.locator('[data-test="filter-dates"] .mdi-close-circle').click()
    await eventually(async () => 'filter[date_from]' in (await lastListQuery())).toBe(false)
    await closeFilterMenu()
  })

  it('offers only expense types with money, and never more than a type holds', async () => {
    const cash = cashOf(await serviceBalance())
    await page.locator('[data-test="cashbox-expense"]').click()
    const dialog = page.locator('[data-test="expense-dialog"]')
    await dialog.waitFor()
    await dialog.locator('[data-test="expense-type"]').click()
    await eventually(async () => (await page.locator('.v-overlay--active .v-list-item').allInnerTexts()).map(flat)).toEqual([
      `Наличные — ${money(cash)} сум`,
    ])
    await page.locator('.v-overlay--active .v-list-item').first().click()
    // The only expense type with money is chosen: no second row.
    expect(await dialog.locator('[data-test="expense-add-row"]').count()).toBe(0)
    const save = dialog.locator('[data-test="expense-save"]')
    await retype(dialog.locator('[data-test="expense-comment"] textarea'), '   ')
    await retype(dialog.locator('[data-test="expense-amount"] input'), String(cash + 1))
    expect(flat(await dialog.locator('[data-test="expense-row-hint"]').innerText())).toBe(`Недостаточно средств. Доступно: ${money(cash)} сум`)
    expect(await save.isDisabled()).toBe(true)
    await retype(dialog.locator('[data-test="expense-amount"] input'), String(cash))
    expect(flat(await dialog.locator('[data-test="expense-row-hint"]').innerText())).toBe(`Доступно: ${money(cash)} сум`)
    // A comment of blanks still keeps it shut.
    expect(await save.isDisabled()).toBe(true)
    await retype(dialog.locator('[data-test="expense-comment"] textarea'), 'Хлеб')
    expect(await save.isDisabled()).toBe(false)
  })

  it('keeps the expense dialog and its rows when the expense fails', async () => {
    const dialog = page.locator('[data-test="expense-dialog"]')
    await retype(dialog.locator('[data-test="expense-amount"] input'), '15000')
    await stand.failNext({ path: '/v1/cashbox', method: 'POST', status: 500 })
    await dialog.locator('[data-test="expense-save"]').click()
    await eventually(() => stand.consoleErrors.some((line) => line.startsWith('Create expense error:'))).toBe(true)
    expect(await dialog.isVisible()).toBe(true)
    expect(await dialog.locator('[data-test="expense-amount"] input').inputValue()).toBe('15000')
    expect(await dialog.locator('[data-test="expense-comment"] textarea').inputValue()).toBe('Хлеб')
  })

  it('records the expense, reloads the list and shows the new balance', async () => {
    const before = await serviceBalance()
    const count = await settledListCount()
    await page.locator('[data-test="expense-save"]').click()
    await eventually(() => toast().innerText()).toBe('Расход добавлен')
    await page.locator('[data-test="expense-dialog"]').waitFor({ state: 'hidden' })
    await eventually(async () => (await listQueries()).length).toBe(count + 1)
    const posted = (await stand.requestsTo('POST', '/v1/cashbox')).map((r) => r.body)
    expect(posted.at(-1)).toEqual({ type: 'expense', payments: [{ payment_type_id: 1, amount: 15000 }], comment: 'Хлеб' })
    await eventually(async () => flat(await page.locator('[data-test="cashbox-total"]').innerText())).toBe(
      `${money(Number(before.total.balance) - 15000)} сум`,
    )
    expect(flat(await rows().first().innerText())).toContain('Расход Наличные -15 000 сум')
  })

  it('an expense answered with its movements in an unexpected shape is still made once: the dialog closes and the list reloads', async () => {
    await page.locator('[data-test="cashbox-expense"]').click()
    const dialog = page.locator('[data-test="expense-dialog"]')
    await dialog.waitFor()
    await choose('expense-type', 'Наличные')
    await dialog.locator('[data-test="expense-amount"] input').pressSequentially('5000')
    await dialog.locator('[data-test="expense-comment"] textarea').pressSequentially('Салфетки')
    const count = await settledListCount()
    const posts = () => stand.requestsTo('POST', '/v1/cashbox')
    const before = (await posts()).length
    await stand.failNext({ path: '/v1/cashbox', method: 'POST', status: 200, body: { success: true, cashbox: { id: 999, type: 'expense' }, message: 'Saved' } })
    await dialog.locator('[data-test="expense-save"]').click()
    await eventually(() => toast().innerText()).toBe('Расход добавлен')
    await dialog.waitFor({ state: 'hidden' })
    await eventually(async () => (await listQueries()).length).toBe(count + 1)
    expect((await posts()).slice(before).map((r) => r.body)).toEqual([{ type: 'expense', payments: [{ payment_type_id: 1, amount: 5000 }], comment: 'Салфетки' }])
  })

  it('a failed collection leaves the confirmation open and no longer busy', async () => {
    await page.locator('[data-test="cashbox-collect"]').click()
    await stand.failNext({ path: '/v1/cashbox/collect-all', status: 500 })
    await page.locator('[data-test="confirm-ok"]').click()
    await eventually(() => stand.consoleErrors.some((line) => line.startsWith('Collect all error:'))).toBe(true)
    await eventually(() => page.locator('[data-test="confirm-cancel"]').isDisabled()).toBe(false)
    expect(await page.locator('[data-test="confirm-ok"]').isVisible()).toBe(true)
  })

  it('collects the whole box, keeps the list as it was and then has nothing left to collect', async () => {
    const before = await serviceBalance()
    const collected = before.by_payment_type.reduce((sum, e) => sum + Math.max(0, Number(e.balance)), 0)
    await page.locator('[data-test="confirm-cancel"]').click()
    await page.locator('[data-test="confirm-ok"]').waitFor({ state: 'hidden' })
    await openFilterMenu()
    await choose('filter-type', 'Приход')
    await eventually(async () => (await lastListQuery())['filter[type]']).toBe('income')
    await closeFilterMenu()
    const count = await settledListCount()
    const kept = await lastListQuery()
    await page.locator('[data-test="cashbox-collect"]').click()
    await page.locator('[data-test="confirm-ok"]').click()
    await eventually(async () => flat(await toast().innerText())).toBe(`Инкассация проведена на сумму ${money(collected)} сум`)
    await eventually(async () => (await listQueries()).length).toBe(count + 1)
    expect(await lastListQuery()).toEqual(kept)
    await eventually(async () => flat(await page.locator('[data-test="cashbox-total"]').innerText())).toBe('0 сум')
    expect(flat(await page.locator('[data-test="cashbox-sum-encashment"]').innerText())).toBe(`Инкассация -${money(collected)}`)
    expect(await page.locator('[data-test="cashbox-collect"]').isDisabled()).toBe(true)
    // Nothing left for an expense either.
    await page.locator('[data-test="cashbox-expense"]').click()
    await page.locator('[data-test="expense-type"]').click()
    expect(await page.locator('.v-overlay--active .v-list-item', { hasText: 'Наличные' }).count()).toBe(0)
  })
})

describe('without the expense and collection rights', () => {
  it('shows the box and its movements but neither button', async () => {
    const viewer = await stand.open({ user: 'manager' })
    await viewer.goto(stand.url('/cashbox'))
    await viewer.locator('[data-test="cashbox-balance"]').waitFor()
    await viewer.locator('[data-test="cashbox-table"], [data-test="cashbox-empty"]').first().waitFor()
    expect(await viewer.locator('[data-test="cashbox-expense"]').count()).toBe(0)
    expect(await viewer.locator('[data-test="cashbox-collect"]').count()).toBe(0)
    await viewer.close()
  })
})
