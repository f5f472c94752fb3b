import { describe, expect, it } from 'vitest'
import { retype, useStand } from './harness'

// The machine is shared: give the page time to answer.
const soon = { timeout: 10_000 }

const stand = useStand({ page: 'file', user: 'manager', prepare: () => addSales(20) })
const page = stand.page

const today = () => new Date().toLocaleDateString('sv-SE', { timeZone: 'Asia/Tashkent' })

async function listRequests() {
  return (await stand.requestsTo('GET', '/v1/sales')).map((r) => new URLSearchParams(r.query))
}

const settledListCount = () => stand.settledCount(async () => (await listRequests()).length)

async function lastListRequest() {
  const all = await listRequests()
  return all[all.length - 1]
}

/** Twenty more takeaway sales today, so the list has a second page. */
async function addSales(count: number) {
  const token = await stand.adminToken()
  const sale = { sale_type: 'takeaway', items: [{ product_id: 6, quantity: 1 }], extras: [], payments: [{ payment_type_id: 1, amount: 5000 }], discount: 0 }
  for (let i = 0; i < count; i++) await stand.callService('POST', '/v1/sales', sale, { token })
}

const rows = () => page.locator('[data-test="sales-table"] tbody tr')

async function chooseOption(field: string, option: string) {
  await page.locator(`[data-test="${field}"]`).click()
  await page.locator('.v-overlay--active .v-list-item', { hasText: option }).first().click()
}

describe('sale list', () => {
  it('opens on today in Tashkent, newest first, 15 rows', async () => {
    await page.goto(stand.url('/sales'))
    await expect.poll(async () => rows().count(), soon).toBe(15)
    const first = (await listRequests())[0]
    expect(Object.fromEntries(first)).toMatchObject({
      page: '1',
      per_page: '15',
      sort: '-id',
      'filter[date_from]': today(),
      'filter[date_to]': today(),
      include: 'room,payments.paymentType,user',
    })
    expect((await listRequests()).length).toBe(1)
    expect(await page.locator('.v-badge__badge').innerText()).toBe('1')
  })

  it('pages through the server and sorts by the room column', async () => {
    await page.locator('.v-data-table-footer button[aria-label*="Next"], .v-pagination__next button').first().click()
    await expect.poll(async () => (await lastListRequest()).get('page'), soon).toBe('2')
    await expect.poll(async () => rows().count(), soon).toBe(26 - 15)
    await page.locator('[data-test="sales-table"] thead th', { hasText: 'Комната' }).first().click()
    await expect.poll(async () => (await lastListRequest()).get('sort'), soon).toBe('room.name')
  })

  it('filters by status from page 1 and clears every filter, the dates too', async () => {
    await page.locator('[data-test="sales-filter"]').click()
    await chooseOption('filter-status', 'Отменена')
    await expect.poll(async () => (await lastListRequest()).get('filter[status]'), soon).toBe('cancelled')
    expect((await lastListRequest()).get('page')).toBe('1')
    await expect.poll(async () => rows().count(), soon).toBe(1)
    expect(await page.locator('.v-badge__badge').innerText()).toBe('2')

    const count = await settledListCount()
    await page.locator('[data-test="filter-clear"]').click()
    await expect.poll(async () => (await listRequests()).length, soon).toBe(count + 1)
    const cleared = await lastListRequest()
    expect(cleared.has('filter[status]')).toBe(false)
    expect(cleared.has('filter[date_from]')).toBe(false)
    expect(cleared.has('filter[date_to]')).toBe(false)
  })

  it('searches by receipt number once the typing rests', async () => {
    const count = await settledListCount()
    const receipt = (await rows().first().locator('td').first().innerText()).trim()
    await page.locator('[data-test="sales-search"] input').pressSequentially(receipt, { delay: 50 })
    // A loaded machine may hold a key past the debounce, so only what follows the rest is fixed.
    await expect.poll(async () => (await lastListRequest()).get('filter[receipt_number]'), soon).toBe(receipt)
    const rested = (await listRequests()).length
    expect(rested).toBeGreaterThan(count)
    expect(rested).toBeLessThanOrEqual(count + receipt.length)
    await page.waitForTimeout(500)
    expect((await listRequests()).length).toBe(rested)
    await expect.poll(async () => rows().count(), soon).toBe(1)
  })

  it('shows the empty state only after an answer with nothing in it', async () => {
    await retype(page.locator('[data-test="sales-search"] input'), 'no-such-receipt')
    await page.locator('[data-test="sales-empty"]').waitFor()
    expect(await page.locator('[data-test="sales-table"]').count()).toBe(0)
  })

  it('keeps the sort when the table comes back after the empty state', async () => {
    await retype(page.locator('[data-test="sales-search"] input'), '')
    await expect.poll(async () => (await lastListRequest()).has('filter[receipt_number]'), soon).toBe(false)
    await page.locator('[data-test="sales-table"]').waitFor()
    await settledListCount()
    expect((await lastListRequest()).get('sort')).toBe('room.name')
  })

  it('takes a range picked in the calendar on apply, labelled by both ends', async () => {
    const [year, month] = today().split('-')
    const count = await settledListCount()
    await page.locator('[data-test="sales-filter"]').click()
    await page.locator('[data-test="filter-dates"]').click()
    const day = (n: string) =>
      page.locator('.v-date-picker-month__day:not(.v-date-picker-month__day--adjacent) button', { hasText: new RegExp(`^${n}$`) })
    await day('10').click()
    await day('12').click()
    // Picking alone asks nothing; the label follows at once.
    expect(await page.locator('[data-test="filter-dates"] input').inputValue()).toBe(`10.${month}.${year} — 12.${month}.${year}`)
    expect((await listRequests()).length).toBe(count)
    await page.locator('[data-test="filter-apply"]').click()
    await expect.poll(async () => (await listRequests()).length, soon).toBe(count + 1)
    const sent = await lastListRequest()
    expect([sent.get('filter[date_from]'), sent.get('filter[date_to]'), sent.get('page')]).toEqual([`${year}-${month}-10`, `${year}-${month}-12`, '1'])
  })
})
