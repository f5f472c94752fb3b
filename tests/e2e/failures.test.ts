import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { SEEDED, signIn, startStand, type Stand, eventually } from './harness'

let stand: Stand
let page: Page

beforeAll(async () => {
  stand = await startStand()
  page = await stand.newPage()
  await signIn(page, stand, SEEDED.admin.username, SEEDED.admin.password)
})
afterAll(async () => {
  await stand?.close()
})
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
