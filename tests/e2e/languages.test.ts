import { mkdirSync } from 'node:fs'
import path from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { ARTIFACTS_DIR, SEEDED, signIn, startStand, type Stand } from './harness'

let stand: Stand
const SHOTS = path.join(ARTIFACTS_DIR, 'screenshots')

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true })
  stand = await startStand()
})
afterAll(async () => {
  await stand?.close()
})

const LANGUAGES = [
  { code: 'ru', title: 'Русский', login: 'Вход в систему', home: 'Главная' },
  { code: 'uz_latin', title: "O'zbek", login: 'Tizimga kirish', home: 'Bosh sahifa' },
  { code: 'uz_cyrillic', title: 'Ўзбек', login: 'Тизимга кириш', home: 'Бош саҳифа' },
] as const

async function choose(page: Page, code: string): Promise<void> {
  await page.locator('[data-test="language-switcher"]').click()
  await page.locator(`[data-test="language-${code}"]`).click()
}

const marked = (page: Page) => page.evaluate(() => (window as unknown as { __marker?: number }).__marker === 1)
const mark = (page: Page) => page.evaluate(() => ((window as unknown as { __marker?: number }).__marker = 1))

describe('languages', () => {
  it('starts in Russian and sends "ru" while nothing is stored', async () => {
    await stand.reset()
    const page = await stand.newPage()
    await page.goto(stand.url('/login'))
    expect(await page.locator('h1').innerText()).toBe('Вход в систему')
    expect(await page.locator('[data-test="language-switcher"]').textContent()).toContain('Русский')
    expect(await page.evaluate(() => localStorage.getItem('locale'))).toBeNull()
    await signIn(page, stand, SEEDED.admin.username, SEEDED.admin.password)
    expect((await stand.requests()).every((r) => r.headers['accept-language'] === 'ru')).toBe(true)
  })

  it('switches in place when signed out, and the sign-in request follows', async () => {
    await stand.reset()
    const page = await stand.newPage()
    await page.goto(stand.url('/login'))
    await mark(page)
    await choose(page, 'uz_cyrillic')
    await expect.poll(() => page.locator('h1').innerText()).toBe('Тизимга кириш')
    expect(await marked(page)).toBe(true)
    expect(await page.evaluate(() => localStorage.getItem('locale'))).toBe('uz_cyrillic')
    await signIn(page, stand, SEEDED.admin.username, SEEDED.admin.password)
    const login = (await stand.requests()).find((r) => r.path === '/api/v1/auth/login')
    expect(login?.headers['accept-language']).toBe('uz_cyrillic')
    expect(await page.locator('[data-test="menu-/"]').innerText()).toBe('Бош саҳифа')
  })

  it('reloads when signed in, stays signed in, and asks the service in the new language', async () => {
    await stand.reset()
    const page = await stand.newPage()
    await signIn(page, stand, SEEDED.admin.username, SEEDED.admin.password)
    await mark(page)
    await stand.reset()
    const reloaded = page.waitForEvent('load')
    await choose(page, 'uz_latin')
    await reloaded
    await page.locator('[data-test="dashboard-user"]').waitFor()
    expect(await marked(page)).toBe(false)
    expect(await page.locator('[data-test="menu-/"]').innerText()).toBe('Bosh sahifa')
    await expect.poll(async () => (await stand.requests()).length).toBeGreaterThan(0)
    expect((await stand.requests()).map((r) => r.headers['accept-language'])).toContain('uz_latin')
    expect((await stand.requests()).every((r) => r.headers['accept-language'] === 'uz_latin')).toBe(true)
    // The active language again: still a reload.
    const again = page.waitForEvent('load')
    await mark(page)
    await choose(page, 'uz_latin')
    await again
    expect(await marked(page)).toBe(false)
  })

  it.each(LANGUAGES)('keeps screenshots of the sign-in page and the dashboard in $code', async ({ code, title, login, home }) => {
    const page = await stand.newPage()
    await page.goto(stand.url('/login'))
    await page.evaluate((c) => localStorage.setItem('locale', c), code)
    await page.reload()
    await expect.poll(() => page.locator('h1').innerText()).toBe(login)
    expect(await page.locator('[data-test="language-switcher"]').textContent()).toContain(title)
    await page.evaluate(() => document.fonts.ready)
    await page.screenshot({ path: path.join(SHOTS, `login-${code}.png`) })
    await signIn(page, stand, SEEDED.admin.username, SEEDED.admin.password)
    expect(await page.locator('[data-test="menu-/"]').innerText()).toBe(home)
    await expect.poll(() => page.locator('[data-test="dashboard-count"]').count()).toBe(3)
    await page.waitForTimeout(800)
    await page.screenshot({ path: path.join(SHOTS, `dashboard-${code}.png`) })
  })
})
