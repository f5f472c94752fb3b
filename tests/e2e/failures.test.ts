import { beforeAll, beforeEach, describe, expect, it } from 'vitest'
import type { Locator } from 'playwright-core'
import { consoleErrors, eventually, useStand } from './harness'

const stand = useStand({ page: 'file' })
const page = stand.page

beforeEach(async () => {
  await page.evaluate(() => localStorage.setItem('locale', 'ru'))
})

const toast = () => page.locator('[data-test="toast"]')
/** The dashboard asks for its counts on every visit: a reload makes the calls the failures hit. */
async function reloadDashboard(): Promise<void> {
  await page.goto(stand.url('/'))
}

describe('failed calls', () => {
  it('shows a 422 with its field texts on four lines for 6000 ms', async () => {
    await stand.failNext({ path: '/v1/users', status: 422, body: { message: 'M', errors: { 'name.ru': ['A'], price: ['B', 'C'] } } })
    await reloadDashboard()
    await toast().waitFor()
    const shownAt = Date.now()
    expect((await toast().innerText()).split('\n')).toEqual(['M', 'A', 'B', 'C'])
    expect(await page.locator('.app-toast .v-snackbar__wrapper').getAttribute('class')).toContain('bg-error')
    // The other counts still arrive; the failed one stays 0.
    await eventually(() => page.locator('[data-test="dashboard-count"]').allInnerTexts()).toEqual(['0', '3', '12'])
    await page.waitForTimeout(Math.max(0, 5000 - (Date.now() - shownAt)))
    expect(await toast().isVisible()).toBe(true)
    await toast().waitFor({ state: 'hidden', timeout: 4000 })
    expect(Date.now() - shownAt).toBeLessThan(8000)
  })

  it.each([
    ['a 429 as a warning', { status: 429, body: {} }, 'Слишком много запросов', 'bg-warning'],
    ['a 500 with the service text', { status: 500, body: { message: 'Database is down' } }, 'Database is down', 'bg-error'],
    ['no answer', { noAnswer: true }, 'Не удалось подключиться к серверу', 'bg-error'],
  ])('shows %s', async (_name, failure, text, colour) => {
    await stand.failNext({ path: '/v1/roles', ...failure })
    await reloadDashboard()
    await eventually(() => toast().innerText()).toBe(text)
    expect(await page.locator('.app-toast .v-snackbar__wrapper').getAttribute('class')).toContain(colour)
    await page.locator('[data-test="toast-close"]').click()
    await toast().waitFor({ state: 'hidden' })
  })

  it('ends the sign-in on a 401 and restarts at /login', async () => {
    await stand.failNext({ path: '/v1/products', status: 401, body: { message: 'Unauthenticated.' } })
    await reloadDashboard()
    await eventually(() => toast().innerText()).toBe('Сессия истекла. Войдите снова.')
    expect(await page.evaluate(() => ['auth_token', 'user', 'token_expires_at'].map((k) => localStorage.getItem(k)))).toEqual([null, null, null])
    expect(await page.evaluate(() => localStorage.getItem('locale'))).toBe('ru')
    await page.waitForURL(stand.url('/login'), { timeout: 5000 })
    await page.locator('[data-test="login-submit"]').waitFor()
  })
})

describe('saves the service refuses with success false', () => {
  const REFUSAL = 'Изменения отклонены сервисом'
  // The 401 above has ended the sign-in.
  beforeAll(() => stand.signIn())
  const input = (test: string) => page.locator(`[data-test="${test}"] input`)
  async function retype(field: Locator, text: string) {
    await field.click()
    await field.press('Control+A')
    await field.press('Backspace')
    await field.pressSequentially(text)
  }

  // [form, address, method and path of the save, error box, typing, the field that must keep what was typed, its text]
  it.each([
    ['a new user', '/users/create', 'POST', '/v1/users', 'user-form-error', async () => {
      await input('user-name').pressSequentially('Nodira Azimova')
      await input('user-username').pressSequentially('nodira')
      await input('user-password').pressSequentially('secret1')
      await input('user-password-confirmation').pressSequentially('secret1')
    }, 'user-username', 'nodira'],
    ['a new role', '/roles/create', 'POST', '/v1/roles', 'role-form-error', async () => {
      await input('role-name-ru').pressSequentially('Бухгалтер')
    }, 'role-name-ru', 'Бухгалтер'],
    ['a product edit', '/products/1/edit', 'PUT', '/v1/products/1', 'form-error', async () => {
      await eventually(() => input('name-ru').inputValue()).toBe('Плов')
      await retype(input('product-price'), '47000')
    }, 'product-price', '47000'],
    ['an extra edit', '/extras/1/edit', 'PUT', '/v1/extras/1', 'form-error', async () => {
      await eventually(() => input('name-ru').inputValue()).toBe('Караоке')
      await input('name-ru').press('End')
      await input('name-ru').pressSequentially(' VIP')
    }, 'name-ru', 'Караоке VIP'],
  ])('%s shows the message and keeps the form as typed', async (_, address, method, path, box, type, field, typed) => {
    await page.goto(stand.url(address))
    await type()
    await stand.failNext({ path, method, status: 200, body: { success: false, message: REFUSAL } })
    await input(field).press('Enter')
    await eventually(() => toast().innerText()).toBe(REFUSAL)
    expect(await page.locator(`[data-test="${box}"]`).innerText()).toContain(REFUSAL)
    expect(new URL(page.url()).pathname).toBe(address)
    expect(await input(field).inputValue()).toBe(typed)
    expect(await stand.requestsTo(method, path)).toHaveLength(1)
    await page.locator('[data-test="toast-close"]').click()
  })
})

describe('row actions the service refuses with success false', () => {
  const REFUSAL = 'Действие отклонено сервисом'
  const checked = (selector: string) => page.locator(`${selector} input`).isChecked()

  // [action, address, method and path, what the action does, what must be as it was afterwards]
  it.each([
    ['deleting a user', '/users', 'DELETE', '/v1/users/3', async () => {
      await page.locator('[data-test="user-delete-3"]').click()
      await page.locator('[data-test="confirm-ok"]').click()
    }, () => page.locator('[data-test="user-delete-3"]').count(), 1],
    ['switching a user off', '/users', 'PATCH', '/v1/users/3/toggle-active', async () => {
      await page.locator('[data-test="user-active-3"] input').click()
    }, () => checked('[data-test="user-active-3"]'), true],
    ['switching a product off', '/products', 'PUT', '/v1/products/1', async () => {
      await page.locator('tr', { hasText: 'Плов' }).locator('[data-test="toggle-is_active"] input').click()
    }, () => checked('tr:has-text("Плов") [data-test="toggle-is_active"]'), true],
    ['taking a room out of use', '/rooms', 'PATCH', '/v1/rooms/2/toggle-active', async () => {
      await page.locator('[data-test="room-active-2"] input').click()
    }, () => checked('[data-test="room-active-2"]'), true],
    ['opening a room', '/room-orders', 'POST', '/v1/room-orders/1/open', async () => {
      await page.locator('[data-test="room-card"][data-room="1"]').click()
      await page.locator('[data-test="room-action-open"]').click()
      await page.locator('[data-test="room-note-confirm"]').filter({ visible: true }).click()
    }, () => page.locator('[data-test="room-dialog"]').count(), 0],
  ])('%s shows the message and changes nothing', async (_, address, method, path, act, state, unchanged) => {
    await page.goto(stand.url(address))
    const before = (await stand.requestsTo(method, path)).length
    await stand.failNext({ path, method, status: 200, body: { success: false, message: REFUSAL } })
    await act()
    await eventually(() => toast().innerText()).toBe(REFUSAL)
    expect(await state()).toBe(unchanged)
    expect(await stand.requestsTo(method, path)).toHaveLength(before + 1)
    await page.locator('[data-test="toast-close"]').click()
  })
})

describe('failure lines on the console', () => {
  let lines: string[] = []
  beforeAll(() => {
    lines = consoleErrors(page)
  })

  // [what fails, page, what the user does there, method and path that fail, the page's label]
  it.each([
    ['a product flag', '/products', async () => {
      await page.locator('[data-test="products-table"] tbody tr', { hasText: 'Плов' }).locator('[data-test="toggle-is_sale"] input').click()
    }, 'PUT', '/v1/products/1', 'Toggle is_sale error:'],
    ['an extra flag', '/extras', async () => {
      await page.locator('[data-test="extras-table"] tbody tr', { hasText: 'Караоке' }).locator('[data-test="toggle-is_active"] input').click()
    }, 'PUT', '/v1/extras/1', 'Toggle is_active error:'],
    ['an extra that cannot be opened', '/extras/2/edit', async () => undefined, 'GET', '/v1/extras/2', 'Load extra error:'],
    ['a product that cannot be opened', '/products/2/edit', async () => undefined, 'GET', '/v1/products/2', 'Load product error:'],
    ['the day statistics', '/stats/products', async () => undefined, 'GET', '/v1/sales/stats/products', 'Load product stats error:'],
  ])('%s: the label, the status and the service text, never the token or the request', async (_, address, act, method, path, label) => {
    await stand.failNext({ path, method, status: 500, body: { message: 'Сбой сервиса' } })
    await page.goto(stand.url(address))
    if (method !== 'GET') await page.locator('[data-test$="-table"] tbody tr').first().waitFor()
    await act()
    await eventually(() => lines.filter((line) => line.startsWith(label))).toEqual([`${label} 500 Сбой сервиса`])
    const token = await page.evaluate(() => localStorage.getItem('auth_token'))
    expect(token).toBeTruthy()
    expect(lines.filter((line) => line.includes(token!) || /bearer|authorization/i.test(line))).toEqual([])
    lines.length = 0
  })
})

