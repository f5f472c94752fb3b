import { describe, expect, it } from 'vitest'
import { consoleErrors, queryOf, retype, useStand } from './harness'

// The machine is shared: give the page time to answer.
const soon = { timeout: 10_000 }

const stand = useStand({ page: 'file' })
const page = stand.page

async function listRequests() {
  return (await stand.requestsTo('GET', '/v1/telegram/logs')).map(queryOf)
}

async function lastListRequest() {
  return (await listRequests()).at(-1)!
}

const settledListCount = () => stand.settledCount(async () => (await listRequests()).length)
const clearRequests = () => stand.requestsTo('POST', '/v1/telegram/logs/clear')

const rows = () => page.locator('[data-test="telegram-table"] tbody tr')
const toast = () => page.locator('[data-test="toast"]')
const header = (text: string) => page.locator('[data-test="telegram-table"] thead th', { hasText: text }).first()

/** Types the days key by key into an emptied field. */
async function retypeDays(text: string) {
  const field = page.locator('[data-test="telegram-clear-days"] input')
  await field.click()
  await field.press('Control+A')
  await field.press('Backspace')
  if (text) await field.pressSequentially(text)
}

async function chooseResult(option: string) {
  await page.locator('[data-test="telegram-success"]').click()
  await page.locator('.v-overlay--active .v-list-item', { hasText: option }).first().click()
}

describe('telegram log list', () => {
  it('opens on page 1 of 15, newest first, with the user included and no filters', async () => {
    await page.locator('[data-test="menu-/telegram/logs"]').click()
    await expect.poll(async () => rows().count(), soon).toBe(15)
    expect(await listRequests()).toEqual([{ page: '1', per_page: '15', sort: '-created_at', include: 'user' }])
    const first = rows().first()
    expect(await first.locator('td').nth(0).innerText()).toBe('1')
    expect(await first.locator('td').nth(1).innerText()).toBe('sendMessage')
    expect(await first.locator('td').nth(5).innerText()).toBe('250ms')
    expect(await first.locator('td').nth(6).innerText()).toBe('Kamola Karimova')
    // Entry 4 was sent by the system itself and took 1.5 s.
    const system = rows().nth(3)
    expect(await system.locator('td').nth(5).innerText()).toBe('1.50s')
    expect(await system.locator('td').nth(6).innerText()).toBe('Система')
    // Entry 6 got no answer: no status.
    expect(await rows().nth(5).locator('td').nth(3).innerText()).toBe('-')
    expect(await page.locator('[data-test="telegram-clear-open"]').isVisible()).toBe(true)
  })

  it('pages through the server and sorts by duration, back to newest first when the sort is removed', async () => {
    await page.locator('.v-data-table-footer button[aria-label*="Next"], .v-pagination__next button').first().click()
    await expect.poll(async () => (await lastListRequest()).page, soon).toBe('2')
    await expect.poll(async () => rows().count(), soon).toBe(22 - 15)
    await header('Длительность').click()
    await expect.poll(async () => (await lastListRequest()).sort, soon).toBe('duration')
    await header('Длительность').click()
    await expect.poll(async () => (await lastListRequest()).sort, soon).toBe('-duration')
    await header('Длительность').click()
    await expect.poll(async () => (await lastListRequest()).sort, soon).toBe('-created_at')
  })

  it('searches by method once the typing rests, from page 1, and drops the filter when the field is emptied', async () => {
    const count = await settledListCount()
    await page.locator('[data-test="telegram-search"] input').pressSequentially('sendDoc', { delay: 50 })
    await expect.poll(async () => (await listRequests()).length, soon).toBe(count + 1)
    expect(await lastListRequest()).toMatchObject({ page: '1', 'filter[endpoint]': 'sendDoc' })
    await expect.poll(async () => rows().count(), soon).toBe(2)
    expect(await settledListCount()).toBe(count + 1)

    await retype(page.locator('[data-test="telegram-search"] input'), '')
    await expect.poll(async () => (await listRequests()).length, soon).toBe(count + 2)
    expect(await lastListRequest()).not.toHaveProperty(['filter[endpoint]'])
  })

  it('filters failed calls with 0 and drops the parameter when the select is cleared', async () => {
    await settledListCount()
    await chooseResult('С ошибкой')
    await expect.poll(async () => (await lastListRequest())['filter[success]'], soon).toBe('0')
    await expect.poll(async () => rows().count(), soon).toBe(6)
    const count = await settledListCount()
    await page.locator('[data-test="telegram-success"] .v-field__clearable .v-icon').click()
    await expect.poll(async () => (await listRequests()).length, soon).toBe(count + 1)
    expect(await lastListRequest()).not.toHaveProperty(['filter[success]'])
  })

  it('shows the empty state after an answer with nothing in it', async () => {
    await retype(page.locator('[data-test="telegram-search"] input'), 'no-such-method')
    await page.locator('[data-test="telegram-empty"]').waitFor(soon)
    expect(await page.locator('[data-test="telegram-table"]').count()).toBe(0)
    await retype(page.locator('[data-test="telegram-search"] input'), '')
    await page.locator('[data-test="telegram-table"]').waitFor(soon)
    await expect.poll(async () => rows().count(), soon).toBe(15)
  })

  it('opens an entry from its row', async () => {
    await rows().nth(2).click()
    await page.waitForURL(stand.url('/telegram/logs/3'), soon)
    await page.locator('[data-test="telegram-view-title"]', { hasText: '#3' }).waitFor(soon)
    await page.locator('[data-test="telegram-back"]').click()
    await page.waitForURL(stand.url('/telegram/logs'), soon)
    await expect.poll(async () => rows().count(), soon).toBe(15)
  })
})

describe('clearing old entries', () => {
  it('a clearing left without an answer keeps its dialog open, saying so, and is sent again only by "check again"', async () => {
    await settledListCount()
    const dialog = page.locator('[data-test="telegram-clear-dialog"]')
    await page.locator('[data-test="telegram-clear-open"]').click()
    // The clearing and its check (the same clearing, sent again) both break; the next check is refused.
    await stand.failNext({ path: '/v1/telegram/logs/clear', method: 'POST', status: 500, body: {} })
    await stand.failNext({ path: '/v1/telegram/logs/clear', method: 'POST', status: 500, body: {} })
    await stand.failNext({ path: '/v1/telegram/logs/clear', method: 'POST', status: 403, body: { message: 'Очистка запрещена' } })
    await page.locator('[data-test="telegram-clear-confirm"]').click()
    await expect.poll(() => toast().innerText(), soon).toBe('Внутренняя ошибка сервера')
    await expect.poll(() => dialog.locator('[data-test="change-unsettled-text"]').innerText(), soon).toContain('Не удалось узнать, записал ли сервис')
    expect(await page.locator('[data-test="telegram-clear-cancel"]').isDisabled()).toBe(true)
    expect(await page.locator('[data-test="telegram-clear-confirm"]').isDisabled()).toBe(true)
    await page.keyboard.press('Escape')
    expect(await dialog.isVisible()).toBe(true)
    expect(await clearRequests()).toHaveLength(2)
    await dialog.locator('[data-test="change-check-again"]').click()
    await expect.poll(() => toast().innerText(), soon).toBe('Очистка запрещена')
    await dialog.waitFor({ state: 'hidden', ...soon })
    expect(await clearRequests()).toHaveLength(3)
    expect(await rows().count()).toBe(15)
  })

  it('a refused clearing shows the service message, closes the dialog and keeps the rows', async () => {
    await settledListCount()
    await page.locator('[data-test="telegram-clear-open"]').click()
    await stand.failNext({ path: '/v1/telegram/logs/clear', method: 'POST', status: 200, body: { success: false, message: 'Очистка запрещена' } })
    await page.locator('[data-test="telegram-clear-confirm"]').click()
    await expect.poll(() => toast().innerText(), soon).toBe('Очистка запрещена')
    await page.locator('[data-test="telegram-clear-dialog"]').waitFor({ state: 'hidden', ...soon })
    expect(await rows().count()).toBe(15)
  })

  it('clears the entries older than the days entered and reloads the list as the page shows it', async () => {
    await chooseResult('Успешные')
    await expect.poll(async () => rows().count(), soon).toBe(15)
    const count = await settledListCount()
    await page.locator('[data-test="telegram-clear-open"]').click()
    // The days entered before stay between openings.
    expect(await page.locator('[data-test="telegram-clear-days"] input').inputValue()).toBe('30')
    await retypeDays('40')
    await page.locator('[data-test="telegram-clear-confirm"]').click()
    await expect.poll(() => toast().innerText(), soon).toBe('Deleted 3 log entries older than 40 days')
    await page.locator('[data-test="telegram-clear-dialog"]').waitFor({ state: 'hidden', ...soon })
    const clear = await clearRequests()
    // Before it: the clearing left without an answer (sent, checked twice) and the refused one.
    expect(clear.map((r) => r.query)).toEqual(['?days=30', '?days=30', '?days=30', '?days=30', '?days=40'])
    await expect.poll(async () => (await listRequests()).length, soon).toBe(count + 1)
    expect(await lastListRequest()).toEqual({ page: '1', per_page: '15', sort: '-created_at', 'filter[success]': '1', include: 'user' })
    await expect.poll(async () => rows().count(), soon).toBe(14)

    await page.locator('[data-test="telegram-clear-open"]').click()
    expect(await page.locator('[data-test="telegram-clear-days"] input').inputValue()).toBe('40')
    await page.locator('[data-test="telegram-clear-cancel"]').click()
    await page.locator('[data-test="telegram-clear-dialog"]').waitFor({ state: 'hidden', ...soon })
  })
})

describe('the days of a clearing', () => {
  const days = () => page.locator('[data-test="telegram-clear-days"] input')
  const confirm = () => page.locator('[data-test="telegram-clear-confirm"]')

  it('take only a whole number of at least 1: anything else keeps the button disabled with a field message and sends nothing', async () => {
    await page.goto(stand.url('/telegram/logs'))
    await rows().first().waitFor(soon)
    await settledListCount()
    const sent = (await clearRequests()).length
    await page.locator('[data-test="telegram-clear-open"]').click()
    for (const typed of ['', '0', '-3', '1.5', '00']) {
      await retypeDays(typed)
      expect({ typed, value: await days().inputValue(), disabled: await confirm().isDisabled() }).toEqual({ typed, value: typed, disabled: true })
      expect(await page.locator('[data-test="telegram-clear-dialog"]').innerText()).toContain('Введите целое число дней, не меньше 1')
    }
    // Letters do not get into the number field: it stays empty.
    await retypeDays('abc')
    expect([await days().inputValue(), await confirm().isDisabled()]).toEqual(['', true])
    expect(await clearRequests()).toHaveLength(sent)

    await retypeDays('7')
    expect(await confirm().isDisabled()).toBe(false)
    expect(await page.locator('[data-test="telegram-clear-dialog"]').innerText()).not.toContain('Введите целое число')
    await confirm().click()
    await expect.poll(() => toast().innerText(), soon).toMatch(/^Deleted \d+ log entries older than 7 days$/)
    expect((await clearRequests()).slice(sent).map((r) => r.query)).toEqual(['?days=7'])
  })

  it('a clearing whose reload fails still reports the clearing, and the reload failure apart', async () => {
    const errors = consoleErrors(page)
    await settledListCount()
    await page.locator('[data-test="telegram-clear-open"]').click()
    await retypeDays('1')
    await stand.failNext({ path: '/v1/telegram/logs', method: 'GET', status: 503, body: { message: 'Журнал занят' } })
    await confirm().click()
    await expect.poll(() => toast().innerText(), soon).toMatch(/^Deleted \d+ log entries older than 1 days$/)
    await page.locator('[data-test="telegram-clear-dialog"]').waitFor({ state: 'hidden', ...soon })
    expect(errors.filter((line) => /telegram logs error/.test(line))).toEqual(['Reload telegram logs error: 503 Журнал занят'])
  })
})

describe('who may see the log', () => {
  it('a reader without the right to clear sees the list without the clearing button', async () => {
    const reader = await stand.addUserWith('logreader', ['view-Telegram-Logs'])
    const readerPage = await stand.open({ user: reader })
    await readerPage.locator('[data-test="menu-/telegram/logs"]').click()
    await readerPage.locator('[data-test="telegram-table"] tbody tr').first().waitFor(soon)
    expect(await readerPage.locator('[data-test="telegram-clear-open"]').count()).toBe(0)
  })

  it('without the right to read, the menu entry is hidden and neither page opens', async () => {
    const managerPage = await stand.open({ user: 'manager' })
    expect(await managerPage.locator('[data-test="menu-/telegram/logs"]').count()).toBe(0)
    for (const address of ['/telegram/logs', '/telegram/logs/1']) {
      await managerPage.goto(stand.url(address))
      await managerPage.waitForURL(stand.url('/'), soon)
      await managerPage.locator('[data-test="dashboard-user"]').waitFor(soon)
    }
    const token = await managerPage.evaluate(() => localStorage.getItem('auth_token'))
    const asked = (await stand.requests()).filter((r) => r.path.startsWith('/api/v1/telegram/') && r.headers.authorization === `Bearer ${token}`)
    expect(asked).toEqual([])
  })
})
