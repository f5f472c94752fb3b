// The update entries of the account menu and the sidebar's version, in Chromium. There is no
// native shell here: either none at all (an ordinary browser), or a stand-in of the internal
// bridge object that records each call and answers when the test says so.
import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { SEEDED, eventually, useStand } from './harness'

// Each case from the seed, in a browser of its own.
const stand = useStand({ page: 'none', reset: true })

type Answer = { ok: boolean; value: unknown }
type BridgeWindow = Window & {
  __bridge: { calls: string[]; args: unknown[]; pending: Record<string, Array<(answer: Answer) => void>>; auto: Record<string, Answer> }
}

// Commands with an automatic answer answer at once; the others wait for `answer()`.
function installBridge(auto: Record<string, Answer>) {
  const bridge: BridgeWindow['__bridge'] = { calls: [], args: [], pending: {}, auto }
  ;(window as unknown as BridgeWindow).__bridge = bridge
  ;(window as unknown as { __VELMORA_INTERNALS__: unknown }).__VELMORA_INTERNALS__ = {
    invoke(cmd: string, args: unknown) {
      bridge.calls.push(cmd)
      bridge.args.push(args)
      const ready = bridge.auto[cmd]
      return new Promise((resolve, reject) => {
        const settle = (answer: Answer) => (answer.ok ? resolve(answer.value) : reject(answer.value))
        if (ready) settle(ready)
        else (bridge.pending[cmd] ??= []).push(settle)
      })
    },
  }
}

const UP_TO_DATE = { available: false, current_version: '1.2.2', message: 'App is up to date' }
const NEWER = { available: true, body: 'Новые отчёты', current_version: '1.2.2', date: null, latest_version: '1.2.3' }

async function shellPage(auto: Record<string, Answer> = { get_app_version: { ok: true, value: '1.2.2' } }): Promise<Page> {
  const page = await stand.open({ user: null })
  await page.addInitScript(installBridge, auto)
  await stand.signIn('admin', page)
  return page
}

const calls = (page: Page) => page.evaluate(() => (window as unknown as BridgeWindow).__bridge.calls)
const pendingCount = (page: Page, cmd: string) =>
  page.evaluate((name) => (window as unknown as BridgeWindow).__bridge.pending[name]?.length ?? 0, cmd)
async function answer(page: Page, cmd: string, reply: Answer): Promise<void> {
  await eventually(() => pendingCount(page, cmd)).toBeGreaterThan(0)
  await page.evaluate(([name, value]) => (window as unknown as BridgeWindow).__bridge.pending[name as string].shift()!(value as Answer), [cmd, reply] as const)
}

const entry = (page: Page, name: 'check' | 'install') => page.locator(`[data-test="account-update-${name}"]`)
const toast = (page: Page) => page.locator('[data-test="toast"]')
const toastClass = (page: Page) => page.locator('.app-toast .v-snackbar__wrapper').getAttribute('class')
const version = (page: Page) => page.locator('[data-test="sidebar-version"]')

async function openMenu(page: Page): Promise<void> {
  await page.locator('[data-test="account-refresh"]').waitFor({ state: 'hidden' }).catch(() => undefined)
  await page.locator('[data-test="account-menu"]').click()
  await page.locator('[data-test="account-refresh"]').waitFor()
}

async function menuEntries(page: Page): Promise<string[]> {
  await openMenu(page)
  const names = await page
    .locator('.v-overlay--active [data-test^="account-"]')
    .evaluateAll((items) => items.map((item) => item.getAttribute('data-test')!))
  await page.keyboard.press('Escape')
  return names
}

async function expectToast(page: Page, text: string, colour: string): Promise<void> {
  await eventually(() => toast(page).innerText()).toBe(text)
  expect(await toastClass(page)).toContain(`bg-${colour}`)
  await page.locator('[data-test="toast-close"]').click()
  await toast(page).waitFor({ state: 'hidden' })
}

const isDisabled = async (page: Page, name: 'check' | 'install') =>
  (await entry(page, name).getAttribute('class'))!.includes('v-list-item--disabled')

describe('in an ordinary browser', () => {
  it('offers no update entry and shows no version, open or as a rail', async () => {
    const page = await stand.open()
    expect(await menuEntries(page)).toEqual(['account-refresh', 'account-logout'])
    await expect.poll(() => page.locator('[data-test="sidebar-user"]').innerText()).toBe(SEEDED.admin.name)
    expect(await version(page).count()).toBe(0)
    await page.locator('[data-test="drawer-toggle"]').click()
    await page.locator('[data-test="sidebar-user"]').waitFor({ state: 'detached' })
    expect(await version(page).count()).toBe(0)
  })
})

describe('inside the shell', () => {
  it('shows "..." until the version is known, then the version beside the user and alone in the rail', async () => {
    const page = await shellPage({})
    await eventually(() => version(page).innerText()).toBe('...')
    // The header's instance asks too: both wait until answered.
    await eventually(() => pendingCount(page, 'get_app_version')).toBe(2)
    for (let i = 0; i < 2; i++) await answer(page, 'get_app_version', { ok: true, value: '1.2.2' })
    await eventually(() => version(page).innerText()).toBe('1.2.2')
    expect(await page.locator('.sidebar-footer').innerText()).toContain(SEEDED.admin.name)
    expect(await page.evaluate(() => (window as unknown as BridgeWindow).__bridge.args)).toEqual([{}, {}])

    await page.locator('[data-test="drawer-toggle"]').click()
    await page.locator('[data-test="sidebar-user"]').waitFor({ state: 'detached' })
    expect(await page.locator('.sidebar-footer').innerText()).toBe('1.2.2')
  })

  it('keeps "..." when the version cannot be read, without a toast', async () => {
    const page = await shellPage({ get_app_version: { ok: false, value: 'broken' } })
    await eventually(() => calls(page)).toEqual(['get_app_version', 'get_app_version'])
    expect(await version(page).innerText()).toBe('...')
    expect(await toast(page).count()).toBe(0)
  })

  it('checks, says the program is up to date and keeps offering the check', async () => {
    const page = await shellPage()
    expect(await menuEntries(page)).toEqual(['account-refresh', 'account-update-check', 'account-logout'])
    await openMenu(page)
    expect(await entry(page, 'check').innerText()).toBe('Проверить обновления')
    await entry(page, 'check').click()
    await openMenu(page)
    await eventually(() => entry(page, 'check').innerText()).toBe('Проверка...')
    expect(await isDisabled(page, 'check')).toBe(true)
    expect(await entry(page, 'check').locator('.v-progress-circular').count()).toBe(1)
    await page.keyboard.press('Escape')

    await answer(page, 'check_for_updates', { ok: true, value: UP_TO_DATE })
    await expectToast(page, 'Установлена последняя версия', 'success')
    await openMenu(page)
    expect(await entry(page, 'check').innerText()).toBe('Проверить обновления')
    expect(await isDisabled(page, 'check')).toBe(false)
    expect(await entry(page, 'install').count()).toBe(0)
  })

  it('a failed check shows its toast only and can be tried again', async () => {
    const page = await shellPage()
    await openMenu(page)
    await entry(page, 'check').click()
    await answer(page, 'check_for_updates', { ok: false, value: 'Failed to check: Could not fetch a valid release JSON from the remote' })
    await expectToast(page, 'Ошибка проверки обновлений', 'error')
    expect(await page.locator('body').innerText()).not.toContain('Could not fetch')
    await openMenu(page)
    expect(await isDisabled(page, 'check')).toBe(false)
    expect(await entry(page, 'check').innerText()).toBe('Проверить обновления')
  })

  it('offers the found release, installs it once, and offers it again after a failed install', async () => {
    const page = await shellPage()
    await openMenu(page)
    await entry(page, 'check').click()
    await answer(page, 'check_for_updates', { ok: true, value: NEWER })
    await expectToast(page, 'Доступна версия 1.2.3', 'info')
    expect(await menuEntries(page)).toEqual(['account-refresh', 'account-update-install', 'account-logout'])

    await openMenu(page)
    expect(await entry(page, 'install').innerText()).toBe('Установить v1.2.3')
    expect(await entry(page, 'install').locator('.mdi-arrow-up-circle').count()).toBe(1)
    expect(await entry(page, 'install').getAttribute('class')).toContain('text-success')
    await entry(page, 'install').click()
    await openMenu(page)
    await eventually(() => entry(page, 'install').innerText()).toBe('Установка...')
    expect(await isDisabled(page, 'install')).toBe(true)
    expect(await entry(page, 'install').locator('.v-progress-circular').count()).toBe(1)
    // A disabled entry takes no click: still the one install.
    await entry(page, 'install').click({ force: true })
    await page.keyboard.press('Escape')
    expect((await calls(page)).filter((c) => c === 'install_update')).toEqual(['install_update'])

    await answer(page, 'install_update', { ok: false, value: 'Download failed: the signature does not match' })
    await expectToast(page, 'Ошибка установки', 'error')
    await openMenu(page)
    expect(await entry(page, 'install').innerText()).toBe('Установить v1.2.3')
    expect(await isDisabled(page, 'install')).toBe(false)

    // The second try succeeds: the program would end now; the page stays as it is meanwhile.
    await entry(page, 'install').click()
    await eventually(() => pendingCount(page, 'install_update')).toBe(1)
    await openMenu(page)
    expect(await entry(page, 'install').innerText()).toBe('Установка...')
    expect((await calls(page)).filter((c) => c === 'check_for_updates')).toEqual(['check_for_updates'])
  })

  it('a page change keeps the release found and the version: the layout is not made again', async () => {
    const page = await shellPage({ get_app_version: { ok: true, value: '1.2.2' }, check_for_updates: { ok: true, value: NEWER } })
    await openMenu(page)
    await entry(page, 'check').click()
    await expectToast(page, 'Доступна версия 1.2.3', 'info')
    expect(await menuEntries(page)).toContain('account-update-install')
    const before = await calls(page)

    await page.locator('[data-test="menu-/sales"]').click()
    await page.waitForURL(stand.url('/sales'))
    await page.locator('[data-test="sales-create"]').waitFor()
    expect(await menuEntries(page)).toEqual(['account-refresh', 'account-update-install', 'account-logout'])
    expect(await version(page).innerText()).toBe('1.2.2')
    expect(await calls(page)).toEqual(before)
  })
})
