import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { SEEDED, eventually, retype, useStand } from './harness'

// Each case from the seed, in a browser of its own.
const stand = useStand({ page: 'none', reset: true })
// A stand whose service a case stops.
const own = useStand({ page: 'none' })

const menuPaths = (page: Page) =>
  page.locator('[data-test="sidebar"] [data-test^="menu-"]').evaluateAll((items) => items.map((item) => item.getAttribute('data-test')))
const storage = (page: Page) =>
  page.evaluate(() => ['auth_token', 'user', 'token_expires_at'].map((key) => localStorage.getItem(key)))

describe('signing in', () => {
  it('lands user 1 on the dashboard with every card and the whole menu', async () => {
    const page = await stand.open({ user: 'admin' })
    await eventually(() => page.locator('[data-test="dashboard-count"]').allInnerTexts()).toEqual(['3', '3', '12'])
    expect(await page.locator('[data-test="dashboard-user"]').innerText()).toBe(SEEDED.admin.name)
    expect(await page.locator('[data-test="header-initials"]').innerText()).toBe('AA')
    expect(await menuPaths(page)).toHaveLength(12)
    expect(await page.locator('.menu-active').count()).toBe(1)
    expect((await storage(page)).every(Boolean)).toBe(true)
    const counts = (await stand.requests()).filter((r) => r.method === 'GET' && r.path !== '/api/v1/auth/me')
    expect(counts.map((r) => `${r.path}${r.query}`).sort()).toEqual(['/api/v1/products?per_page=1', '/api/v1/roles?per_page=1', '/api/v1/users?per_page=1'])
    expect(counts.every((r) => r.headers.authorization?.startsWith('Bearer '))).toBe(true)
  })

  it('shows the cashier only the permitted menu and the empty dashboard, asking for no counts', async () => {
    const page = await stand.open({ user: 'cashier' })
    await page.locator('[data-test="dashboard-empty"]').waitFor()
    expect(await page.locator('[data-test="dashboard-empty"]').innerText()).toContain('Нет данных')
    expect(await menuPaths(page)).toEqual(['menu-/', 'menu-/sales'])
    expect((await stand.requests()).filter((r) => r.method === 'GET')).toEqual([])
  })

  it('counts only what the manager may see', async () => {
    const page = await stand.open({ user: 'manager' })
    await eventually(() => page.locator('[data-test^="dashboard-card-"]').evaluateAll((cards) => cards.map((c) => c.getAttribute('data-test')))).toEqual([
      'dashboard-card-products',
    ])
    await eventually(() => page.locator('[data-test="dashboard-count"]').allInnerTexts()).toEqual(['12'])
    const gets = (await stand.requests()).filter((r) => r.method === 'GET')
    expect(gets.map((r) => `${r.path}${r.query}`)).toEqual(['/api/v1/products?per_page=1'])
  })

  it('opens with the username field focused, so typing and Enter sign in without a click', async () => {
    const page = await stand.open({ user: null })
    await page.goto(stand.url('/login'))
    await eventually(() => page.evaluate(() => document.activeElement?.closest('[data-test]')?.getAttribute('data-test'))).toBe('login-username')
    await page.keyboard.type(SEEDED.admin.username)
    await page.keyboard.press('Tab')
    expect(await page.evaluate(() => document.activeElement?.closest('[data-test]')?.getAttribute('data-test'))).toBe('login-password')
    await page.keyboard.type(SEEDED.admin.password)
    await page.keyboard.press('Enter')
    await page.locator('[data-test="dashboard-user"]').waitFor()
    expect(await page.locator('[data-test="dashboard-user"]').innerText()).toBe(SEEDED.admin.name)
  })

  it('posts once however often Enter is pressed while the answer is on its way', async () => {
    const page = await stand.open({ user: null })
    await page.goto(stand.url('/login'))
    const release = await stand.holdAnswer(/\/api\/v1\/auth\/login$/, page)
    await page.locator('[data-test="login-username"] input').pressSequentially(SEEDED.admin.username)
    const password = page.locator('[data-test="login-password"] input')
    await password.pressSequentially(SEEDED.admin.password)
    await password.press('Enter')
    await eventually(async () => (await page.locator('[data-test="login-submit"]').textContent())?.trim()).toBe('Выполняется вход...')
    await password.press('Enter')
    await password.press('Enter')
    await release()
    await page.locator('[data-test="dashboard-user"]').waitFor()
    expect(await stand.requestsTo('POST', '/v1/auth/login')).toHaveLength(1)
  })

  it('shows the alert for a wrong password and keeps nobody signed in', async () => {
    const page = await stand.open({ user: null })
    await page.goto(stand.url('/login'))
    const submit = page.locator('[data-test="login-submit"]')
    expect(await submit.isDisabled()).toBe(true)
    await retype(page.locator('[data-test="login-username"] input'), 'admin')
    expect(await submit.isDisabled()).toBe(true)
    await retype(page.locator('[data-test="login-password"] input'), ' ')
    expect(await submit.isDisabled()).toBe(false)
    await page.locator('[data-test="login-password"] input').press('Enter')
    await page.locator('[data-test="login-error"]').waitFor()
    expect(await page.locator('[data-test="login-error"]').innerText()).toContain('Неверный логин или пароль')
    // The alert, and one toast that says it once: the service repeats its message as the field's text.
    await expect.poll(() => page.locator('[data-test="toast"]').innerText()).toBe('Неверный логин или пароль')
    expect(await page.locator('[data-test="toast"]').count()).toBe(1)
    expect(page.url()).toBe(stand.url('/login'))
    expect(await storage(page)).toEqual([null, null, null])
    const [login] = await stand.requestsTo('POST', '/v1/auth/login')
    expect(login?.body).toEqual({ username: 'admin', password: ' ' })
    expect(login?.headers.authorization).toBeNull()
  })
})

describe('the route guard', () => {
  it('sends visitors without a token to the sign-in page', async () => {
    const page = await stand.open({ user: null })
    for (const address of ['/users', '/', '/no/such/page']) {
      await page.goto(stand.url(address))
      await page.waitForURL(stand.url('/login'))
    }
  })

  it('sends a signed-in user away from the sign-in page and unknown addresses', async () => {
    const page = await stand.open({ user: 'cashier' })
    for (const address of ['/login', '/no/such/page']) {
      await page.goto(stand.url(address))
      await page.waitForURL(stand.url('/'))
      await page.locator('[data-test="dashboard-user"]').waitFor()
    }
  })

  it('drops an expired sign-in found in storage', async () => {
    const page = await stand.open({ user: null })
    await page.goto(stand.url('/login'))
    await page.evaluate(() => {
      localStorage.setItem('auth_token', 'old')
      localStorage.setItem('user', JSON.stringify({ id: 1, name: 'Admin', permissions: [], roles: [] }))
      localStorage.setItem('token_expires_at', '2020-01-01T00:00:00Z')
    })
    await page.goto(stand.url('/'))
    await page.waitForURL(stand.url('/login'))
    expect(await storage(page)).toEqual([null, null, null])
  })

  it('fetches the user when only the token was stored', async () => {
    const page = await stand.open({ user: 'admin' })
    await page.evaluate(() => localStorage.removeItem('user'))
    await page.reload()
    await eventually(() => page.locator('[data-test="sidebar-user"]').innerText()).toBe(SEEDED.admin.name)
    expect((await stand.requests()).some((r) => r.path === '/api/v1/auth/me')).toBe(true)
  })
})

describe('signing out', () => {
  it('asks first, then clears the sign-in and keeps the language', async () => {
    const page = await stand.open({ user: 'admin' })
    await page.evaluate(() => localStorage.setItem('locale', 'ru'))
    await page.locator('[data-test="account-menu"]').click()
    await page.locator('[data-test="account-logout"]').click()
    await page.locator('[data-test="signout-cancel"]').click()
    expect(page.url()).toBe(stand.url('/'))
    await page.locator('[data-test="account-menu"]').click()
    await page.locator('[data-test="account-logout"]').click()
    await page.locator('[data-test="signout-confirm"]').click()
    await page.waitForURL(stand.url('/login'))
    expect(await storage(page)).toEqual([null, null, null])
    expect(await page.evaluate(() => localStorage.getItem('locale'))).toBe('ru')
    expect((await stand.requests()).some((r) => r.path === '/api/v1/auth/logout')).toBe(true)
  })

  it('works with the service down', async () => {
    const page = await own.open()
    await own.stopService()
    await page.locator('[data-test="account-menu"]').click()
    await page.locator('[data-test="account-logout"]').click()
    await page.locator('[data-test="signout-confirm"]').click()
    await page.waitForURL(own.url('/login'))
    expect(await storage(page)).toEqual([null, null, null])
    await eventually(() => page.locator('[data-test="toast"]').innerText()).toBe('Не удалось подключиться к серверу')
  })
})
