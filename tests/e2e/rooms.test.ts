import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { eventually, useStand, type SeededUser } from './harness'

const stand = useStand({ page: 'none' })

const rows = (page: Page) => page.locator('[data-test="rooms-table"] tbody tr')
const roomSwitch = (page: Page, id: number) => page.locator(`[data-test="room-active-${id}"] input`)
const toggleRequests = () => stand.requestsTo('PATCH', /^\/v1\/rooms\//)

async function openAs(user: SeededUser) {
  const page = await stand.open({ user })
  await page.goto(stand.url('/rooms'))
  await eventually(() => rows(page).count()).toBe(5)
  return page
}

describe('rooms administration', () => {
  it('lists every room in the service order on one page, with their stored state', async () => {
    const page = await openAs('admin')
    const names = await rows(page).locator('td:nth-child(2)').allInnerTexts()
    expect(names).toEqual(['Зал 1', 'Зал 2', 'VIP комната', 'Терраса', 'Кабинка 5'])
    expect(await page.locator('[data-test="rooms-table"] .v-data-table-footer').count()).toBe(0)
    const states = await Promise.all([1, 2, 3, 4, 5].map((id) => roomSwitch(page, id).isChecked()))
    expect(states).toEqual([true, true, true, true, false])
  })

  it('flips a room with the service, and a refused flip leaves the switch where it was', async () => {
    const page = await openAs('admin')
    const before = (await toggleRequests()).length

    await stand.failNext({ path: '/v1/rooms/2/toggle-active', status: 403, body: { message: 'Нет прав' } })
    await roomSwitch(page, 2).click()
    await eventually(async () => (await toggleRequests()).length).toBe(before + 1)
    await page.locator('[data-test="toast"]', { hasText: 'Нет прав' }).waitFor()
    expect(await roomSwitch(page, 2).isChecked()).toBe(true)

    await roomSwitch(page, 2).click()
    await eventually(() => roomSwitch(page, 2).isChecked()).toBe(false)
    const sent = await toggleRequests()
    expect(sent.map((r) => r.path).slice(before)).toEqual(['/api/v1/rooms/2/toggle-active', '/api/v1/rooms/2/toggle-active'])

    // Taken back into use, as the next opening of the page shows.
    await roomSwitch(page, 2).click()
    await eventually(() => roomSwitch(page, 2).isChecked()).toBe(true)
    await page.reload()
    await eventually(() => roomSwitch(page, 2).isChecked()).toBe(true)
  })

  it('shows the switches disabled without the right to change rooms, and a click sends nothing', async () => {
    const page = await openAs('manager')
    const before = (await toggleRequests()).length
    for (const id of [1, 5]) {
      await expect(roomSwitch(page, id).isDisabled()).resolves.toBe(true)
      await roomSwitch(page, id).click({ force: true })
    }
    await page.waitForTimeout(500)
    expect((await toggleRequests()).length).toBe(before)
    expect(await roomSwitch(page, 1).isChecked()).toBe(true)
  })

  it('keeps the table, not the empty block, when the first load fails', async () => {
    const page = await stand.open()
    await stand.failNext({ path: '/v1/rooms', method: 'GET', status: 500 })
    await page.goto(stand.url('/rooms'))
    await page.locator('[data-test="rooms-table"]', { hasText: 'Нет данных' }).waitFor()
    expect(await page.locator('[data-test="rooms-empty"]').count()).toBe(0)
  })
})
