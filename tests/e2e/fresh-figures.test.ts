// Every figure a screen shows after a change is the service's figure after it, and an empty state
// stands only on an answer with nothing in it: not before the first answer, also not after the
// language switch's reload.
import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { eventually, retype, useStand } from './harness'

const stand = useStand({ page: 'file' })
const page = stand.page

const flat = (text: string) => text.replace(/\s+/g, ' ').trim()
const money = (n: number) => new Intl.NumberFormat('ru-RU').format(n).replace(/\s/g, ' ')
const service = async (path: string) => stand.callService('GET', path)

async function choose(field: string, option: string) {
  await page.locator(`[data-test="${field}"]`).click()
  await page.locator('.v-overlay--active .v-list-item', { hasText: option }).first().click()
}

/** Picks a language from the header's menu; signed in, the page reloads. */
async function switchLanguage(on: Page, code: string) {
  await on.locator('[data-test="language-switcher"]').click()
  const entry = on.locator(`[data-test="language-${code}"]`)
  await entry.waitFor()
  const reloaded = on.waitForEvent('load')
  await entry.click()
  await reloaded
}

describe('figures read again after a change', () => {
  it('the debts summary follows a repayment taken from the list, without leaving the page', async () => {
    await page.goto(stand.url('/debts'))
    const figure = async (key: string) => flat(await page.locator(`[data-test="debt-stat-${key}"] [data-test="debt-stat-value"]`).innerText())
    await eventually(() => figure('total')).toBe('210 000 сум')
    await page.locator('[data-test="debts-table"] tbody tr', { hasText: 'Азиз' }).locator('[data-test="debt-pay"]').click()
    const dialog = page.locator('[data-test="repayment-dialog"]')
    await dialog.waitFor()
    await retype(dialog.locator('[data-test="repayment-amount"] input'), '20000')
    await choose('repayment-type', 'Наличные')
    await dialog.locator('[data-test="repayment-pay"]').click()
    await dialog.waitFor({ state: 'hidden' })

    await eventually(() => figure('total')).toBe('190 000 сум')
    const stats = (await service('/v1/debts/stats')).data
    expect([await figure('total'), await figure('active'), await figure('debtors'), await figure('partial')]).toEqual([
      `${money(Number(stats.total_debt))} сум`,
      String(stats.debts_count),
      String(stats.total_clients),
      `${money(Number(stats.by_status.partial.amount))} сум`,
    ])
  })

  /** The balance card as the service's balance would write it, in Russian. */
  async function expectedCard() {
    const { balance } = await service('/v1/cashbox/balance')
    const sum = (type: string, sign: string) => {
      const value = Number(balance.total[type])
      return value === 0 ? '0' : `${sign}${money(value)}`
    }
    return {
      total: `${money(Number(balance.total.balance))} сум`,
      sums: [`Приход ${sum('income', '+')}`, `Расход ${sum('expense', '-')}`, `Инкассация ${sum('encashment', '-')}`],
      types: balance.by_payment_type.map((entry: { name: string; balance: string }) => `${entry.name} ${money(Number(entry.balance))}`),
    }
  }
  async function shownCard() {
    return {
      total: flat(await page.locator('[data-test="cashbox-total"]').innerText()),
      sums: await Promise.all(['income', 'expense', 'encashment'].map(async (type) => flat(await page.locator(`[data-test="cashbox-sum-${type}"]`).innerText()))),
      types: (await page.locator('[data-test="cashbox-type-balance"]').allInnerTexts()).map(flat),
    }
  }

  it('the cash box shows the service\'s balances, in total and per type, after an expense and after a collection', async () => {
    await page.goto(stand.url('/cashbox'))
    const before = await expectedCard()
    await eventually(shownCard).toEqual(before)

    await page.locator('[data-test="cashbox-expense"]').click()
    const dialog = page.locator('[data-test="expense-dialog"]')
    await dialog.waitFor()
    await choose('expense-type', 'Наличные')
    await dialog.locator('[data-test="expense-amount"] input').pressSequentially('12500')
    await dialog.locator('[data-test="expense-comment"] textarea').pressSequentially('Салфетки')
    await dialog.locator('[data-test="expense-save"]').click()
    await dialog.waitFor({ state: 'hidden' })
    const afterExpense = await expectedCard()
    expect(afterExpense.total).not.toBe(before.total)
    await eventually(shownCard).toEqual(afterExpense)

    await page.locator('[data-test="cashbox-collect"]').click()
    await page.locator('[data-test="confirm-ok"]').click()
    await page.locator('[data-test="confirm-ok"]').waitFor({ state: 'hidden' })
    const afterCollection = await expectedCard()
    expect(afterCollection.total).toBe('0 сум')
    await eventually(shownCard).toEqual(afterCollection)
  })
})

describe('no empty state before the first answer after the language switch', () => {
  const NO_DATA = "Ma'lumot yo'q"

  // [page, its list request, what shows that its other answers have come, the list, its empty state, what the answer brings]
  it.each([
    ['/sales/create', /\/api\/v1\/products\?/, '[data-test="product-search"]', '.counter-page__products', 'product-empty', '[data-test="product-card"]'],
    ['/products', /\/api\/v1\/products\?/, '[data-test="products-search"]', '[data-test="products-table"]', 'products-empty', '[data-test="products-table"] tbody tr:not(.v-data-table-rows-loading):not(.v-data-table-rows-no-data)'],
    ['/debts', /\/api\/v1\/debts\?/, '[data-test="debt-stats"]', '[data-test="debts-table"]', 'debts-empty', '[data-test="debt-pay"]'],
    ['/cashbox', /\/api\/v1\/cashbox\?/, '[data-test="cashbox-type-balance"]', '[data-test="cashbox-table"]', 'cashbox-empty', '[data-test="cashbox-table"] tbody tr:not(.v-data-table-rows-loading):not(.v-data-table-rows-no-data)'],
    ['/users', /\/api\/v1\/users\?/, '[data-test="users-search"]', '[data-test="users-table"]', 'users-empty', '[data-test^="user-active-"]'],
    ['/roles', /\/api\/v1\/roles\?/, '[data-test="roles-search"]', '[data-test="roles-table"]', 'roles-empty', '[data-test="roles-table"] tbody tr:not(.v-data-table-rows-loading):not(.v-data-table-rows-no-data)'],
    ['/extras', /\/api\/v1\/extras(\?|$)/, '[data-test="extras-table"]', '[data-test="extras-table"]', 'extras-empty', '[data-test="extras-table"] tbody tr:not(.v-data-table-rows-loading):not(.v-data-table-rows-no-data)'],
    ['/sales', /\/api\/v1\/sales\?/, '[data-test="sales-table"]', '[data-test="sales-table"]', 'sales-empty', '[data-test="sales-table"] tbody tr:not(.v-data-table-rows-loading):not(.v-data-table-rows-no-data)'],
    ['/rooms', /\/api\/v1\/rooms(\?|$)/, '[data-test="rooms-table"]', '[data-test="rooms-table"]', 'rooms-empty', '[data-test="rooms-table"] tbody tr:not(.v-data-table-rows-loading):not(.v-data-table-rows-no-data)'],
    ['/room-orders', /\/api\/v1\/room-orders(\?|$)/, '[data-test="rooms-loading"]', 'main', 'rooms-empty', '[data-test="room-board"]'],
  ])('%s', async (address, request, ready, list, empty, answered) => {
    await page.goto(stand.url(address))
    await page.locator(answered).first().waitFor()
    const release = await stand.holdAnswer(request)
    const asked = page.waitForRequest(request)
    await switchLanguage(page, 'uz_latin')
    await asked
    await page.locator(ready).first().waitFor()
    await page.locator(list).first().waitFor()
    expect(await page.locator(`[data-test="${empty}"]`).count()).toBe(0)
    expect(await page.locator(list).first().innerText()).not.toContain(NO_DATA)
    await release()
    await page.locator(answered).first().waitFor()
    expect(await page.locator(`[data-test="${empty}"]`).count()).toBe(0)
  })
})

describe('the role in the chosen language', () => {
  it('the sidebar names the signed-in user\'s role in each language chosen, and the stored user follows', async () => {
    const manager = await stand.open({ user: 'manager' })
    const roles = manager.locator('[data-test="sidebar-roles"]')
    expect(await roles.innerText()).toBe('Менеджер')
    for (const [code, name] of [
      ['uz_latin', 'Menejer'],
      ['uz_cyrillic', 'Менежер'],
      ['ru', 'Менеджер'],
    ]) {
      await switchLanguage(manager, code)
      await eventually(() => roles.innerText()).toBe(name)
      const stored = await manager.evaluate(() => JSON.parse(localStorage.getItem('user') ?? 'null'))
      expect(stored.roles.map((role: { translated_name: string }) => role.translated_name)).toEqual([name])
    }
  })
})
