import { describe, expect, it } from 'vitest'
import { useStand } from './harness'

const soon = { timeout: 10_000 }
const STATS = /\/api\/v1\/sales\/stats\/products/

const stand = useStand({ page: 'file', user: 'manager' })
const page = stand.page

const statsDates = async () => (await stand.requestsTo('GET', '/v1/sales/stats/products')).map((r) => new URLSearchParams(r.query).get('date'))
const tashkentToday = () => new Date().toLocaleDateString('sv-SE', { timeZone: 'Asia/Tashkent' })
const cells = (column: number) => page.locator('[data-test="stats-table"] tbody tr').evaluateAll(
  (trs, n) => trs.map((tr) => (tr.children[n] as HTMLElement).innerText.trim().replace(/\s+/g, ' ')),
  column,
)
const text = (test: string) => page.locator(`[data-test="${test}"]`).innerText()

describe('product sales statistics', () => {
  it('writes the day rows, counts and totals, and numbers rows in the order shown', async () => {
    await page.route(STATS, (route) =>
      route.fulfill({
        json: {
          success: true,
          products: [
            { name: 'Шашлык', quantity: 999, unit: 'g', unit_label: 'шт', revenue: '179820.00' },
            { name: 'Самса', quantity: 12, unit: 'pcs', unit_label: 'шт', revenue: '108000.00' },
            { name: 'Казан-кабоб', quantity: 1000, unit: 'g', unit_label: 'шт', revenue: '1600000.00' },
          ],
        },
      }),
    )
    await page.goto(stand.url('/stats/products'))
    await expect.poll(() => cells(1), soon).toEqual(['Шашлык', 'Самса', 'Казан-кабоб'])
    expect(await cells(2)).toEqual(['999 g', '12 шт', '1.00 kg'])
    expect(await cells(3)).toEqual(['179\u00a0820 сум', '108\u00a0000 сум', '1\u00a0600\u00a0000 сум'].map((s) => s.replace(/\u00a0/g, ' ')))
    expect(await text('stats-count')).toBe('3')
    expect((await text('stats-revenue')).replace(/\s+/g, ' ')).toBe('1 887 820 сум')
    expect((await text('stats-total')).replace(/\s+/g, ' ')).toBe('1 887 820 сум')
    expect(await text('stats-showing')).toBe('Показано: 3 товаров')

    // Revenue arrives as text: sorting must go by amount, and "#" follows the new order.
    const revenue = page.locator('[data-test="stats-table"] thead th', { hasText: 'Выручка' })
    await revenue.click()
    await expect.poll(() => cells(1), soon).toEqual(['Самса', 'Шашлык', 'Казан-кабоб'])
    expect(await cells(0)).toEqual(['1', '2', '3'])
    await revenue.click()
    await expect.poll(() => cells(1), soon).toEqual(['Казан-кабоб', 'Шашлык', 'Самса'])
    expect(await cells(0)).toEqual(['1', '2', '3'])
    await page.unroute(STATS)
  })

  it('asks for today in Tashkent, and for a day picked in the calendar at once', async () => {
    const before = (await statsDates()).length
    await page.goto(stand.url('/stats/products'))
    await expect.poll(async () => (await statsDates()).slice(before), soon).toEqual([tashkentToday()])
    expect(await page.locator('[data-test="stats-date"] input').inputValue()).toBe(tashkentToday())

    const [year, month, day] = tashkentToday().split('-')
    const picked = day === '01' ? '02' : '01'
    await page.locator('[data-test="stats-date"]').click()
    await page.locator('[data-test="stats-picker"] .v-date-picker-month__day:not(.v-date-picker-month__day--adjacent) button', { hasText: new RegExp(`^${Number(picked)}$`) }).click()
    const wanted = `${year}-${month}-${picked}`
    await expect.poll(async () => (await statsDates()).at(-1), soon).toBe(wanted)
    expect(await page.locator('[data-test="stats-date"] input').inputValue()).toBe(wanted)
    await expect.poll(() => page.locator('[data-test="stats-picker"]').isVisible(), soon).toBe(false)
  })

  it('shows the empty block with zero counts when the load fails', async () => {
    await stand.failNext({ path: '/v1/sales/stats/products', status: 500, body: { success: false, message: 'Сбой' } })
    await page.goto(stand.url('/stats/products'))
    await page.locator('[data-test="stats-empty"]').waitFor(soon)
    expect(await text('stats-count')).toBe('0')
    expect((await text('stats-revenue')).replace(/\s+/g, ' ')).toBe('0 сум')
  })

  it('opened at half past midnight in Tashkent asks for the Tashkent day', async () => {
    const other = await stand.open({ user: null })
    await other.clock.setFixedTime(new Date('2026-03-09T19:30:00Z'))
    await stand.signIn('manager', other)
    const before = (await statsDates()).length
    await other.goto(stand.url('/stats/products'))
    await expect.poll(async () => (await statsDates()).slice(before), soon).toEqual(['2026-03-10'])
  })

  it('opens its calendar and sorts its rows in the Uzbek languages too', async () => {
    const other = await stand.open({ user: null })
    const failures: string[] = []
    other.on('pageerror', (error) => failures.push(error.message))
    other.on('console', (message) => {
      if (message.type() === 'error') failures.push(message.text())
    })
    await other.route(STATS, (route) =>
      route.fulfill({
        json: {
          success: true,
          products: [
            { name: 'Somsa', quantity: 12, unit: 'pcs', unit_label: 'dona', revenue: '108000.00' },
            { name: 'Choy', quantity: 3, unit: 'pcs', unit_label: 'dona', revenue: '9000.00' },
          ],
        },
      }),
    )
    const names = () => other.locator('[data-test="stats-table"] tbody tr td:nth-child(2)').allInnerTexts()
    await stand.signIn('manager', other)
    for (const code of ['uz_latin', 'uz_cyrillic']) {
      await other.evaluate((c) => localStorage.setItem('locale', c), code)
      await other.goto(stand.url('/stats/products'))
      await other.locator('[data-test="stats-date"]').click()
      await other.locator('[data-test="stats-picker"] .v-date-picker-month__day').first().waitFor(soon)
      await other.keyboard.press('Escape')
      await expect.poll(async () => (await names()).map((n) => n.trim()), soon).toEqual(['Somsa', 'Choy'])
      await other.locator('[data-test="stats-table"] thead th').nth(1).click()
      await expect.poll(async () => (await names()).map((n) => n.trim()), soon).toEqual(['Choy', 'Somsa'])
    }
    expect(failures).toEqual([])
  })
})
