import { mkdirSync } from 'node:fs'
import path from 'node:path'
import { beforeAll, describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { ARTIFACTS_DIR, eventually, useStand } from './harness'

// Each case from the seed, in a browser of its own, signed in by the case.
const stand = useStand({ user: null, reset: true })
const SHOTS = path.join(ARTIFACTS_DIR, 'screenshots')

beforeAll(() => {
  mkdirSync(SHOTS, { recursive: true })
})

const LANGUAGES = [
  { code: 'ru', title: 'Русский', login: 'Вход в систему', home: 'Главная' },
  { code: 'uz_latin', title: "O'zbek", login: 'Tizimga kirish', home: 'Bosh sahifa' },
  { code: 'uz_cyrillic', title: 'Ўзбек', login: 'Тизимга кириш', home: 'Бош саҳифа' },
] as const

async function choose(page: Page, code: string): Promise<void> {
  const entry = page.locator(`[data-test="language-${code}"]`)
  // On a loaded machine the first click can land while the header is still settling.
  for (let attempt = 1; ; attempt++) {
    await page.locator('[data-test="language-switcher"]').click()
    try {
      await entry.waitFor({ state: 'visible', timeout: 5_000 })
      break
    } catch (error) {
      if (attempt === 3) {
        await page.screenshot({ path: path.join(SHOTS, `failed-choose-${code}.png`) })
        throw error
      }
      await page.keyboard.press('Escape')
    }
  }
  await entry.click()
}

const marked = (page: Page) => page.evaluate(() => (window as unknown as { __marker?: number }).__marker === 1)
const mark = (page: Page) => page.evaluate(() => ((window as unknown as { __marker?: number }).__marker = 1))

/** Signed in, a choice reloads the page (the marker is gone) and the sign-in survives. */
async function chooseSignedIn(page: Page, code: string): Promise<void> {
  await mark(page)
  const reloaded = page.waitForEvent('load')
  await choose(page, code)
  await reloaded
  await page.locator('[data-test="dashboard-user"]').waitFor()
  expect(await marked(page)).toBe(false)
  expect(page.url()).toBe(stand.url('/'))
}

describe('languages', () => {
  it('starts in Russian and sends "ru" while nothing is stored', async () => {
    const page = stand.page
    await page.goto(stand.url('/login'))
    expect(await page.locator('h1').innerText()).toBe('Вход в систему')
    expect(await page.locator('[data-test="language-switcher"]').textContent()).toContain('Русский')
    expect(await page.evaluate(() => localStorage.getItem('locale'))).toBeNull()
    await stand.signIn()
    expect((await stand.requests()).every((r) => r.headers['accept-language'] === 'ru')).toBe(true)
  })

  it('switches in place when signed out, and the sign-in request follows', async () => {
    const page = stand.page
    await page.goto(stand.url('/login'))
    await mark(page)
    await choose(page, 'uz_cyrillic')
    await eventually(() => page.locator('h1').innerText()).toBe('Тизимга кириш')
    expect(await marked(page)).toBe(true)
    expect(await page.evaluate(() => localStorage.getItem('locale'))).toBe('uz_cyrillic')
    await stand.signIn()
    const [login] = await stand.requestsTo('POST', '/v1/auth/login')
    expect(login?.headers['accept-language']).toBe('uz_cyrillic')
    expect(await page.locator('[data-test="menu-/"]').innerText()).toBe('Бош саҳифа')
  })

  it('reloads when signed in, stays signed in, and asks the service in the new language', async () => {
    const page = stand.page
    await stand.signIn()
    await eventually(() => page.locator('[data-test="dashboard-count"]').count()).toBe(3)
    const before = (await stand.requests()).length
    const since = async () => (await stand.requests()).slice(before)
    await chooseSignedIn(page, 'uz_latin')
    expect(await page.locator('[data-test="menu-/"]').innerText()).toBe('Bosh sahifa')
    // The dashboard's three counts, and the signed-in user read again for its role names.
    await eventually(async () => (await since()).length).toBe(4)
    expect((await since()).map((r) => r.headers['accept-language'])).toEqual(['uz_latin', 'uz_latin', 'uz_latin', 'uz_latin'])
    expect((await since()).filter((r) => r.path === '/api/v1/auth/me')).toHaveLength(1)
    // The active language again: still a reload, still signed in.
    await chooseSignedIn(page, 'uz_latin')
  })

  it.each(LANGUAGES)('keeps screenshots of the sign-in page and the dashboard in $code', async ({ code, title, login, home }) => {
    const page = stand.page
    await page.goto(stand.url('/login'))
    await page.evaluate((c) => localStorage.setItem('locale', c), code)
    await page.reload()
    await eventually(() => page.locator('h1').innerText()).toBe(login)
    expect(await page.locator('[data-test="language-switcher"]').textContent()).toContain(title)
    await page.evaluate(() => document.fonts.ready)
    await page.screenshot({ path: path.join(SHOTS, `login-${code}.png`) })
    await stand.signIn()
    expect(await page.locator('[data-test="menu-/"]').innerText()).toBe(home)
    await eventually(() => page.locator('[data-test="dashboard-count"]').count()).toBe(3)
    await page.waitForTimeout(800)
    await page.screenshot({ path: path.join(SHOTS, `dashboard-${code}.png`) })
  })
})
