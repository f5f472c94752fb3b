// A create of an extra whose request reaches the service after the browser gave up on it: the form
// waits out the time it may still land, says so with the time left and offers nothing that sends
// it again; records that only the person can tell apart are shown for them to say which; and a
// change not known outlives a reload and a sign-out, to be read back once, for its own user.
import { describe, expect, it } from 'vitest'
import type { Page, Route } from 'playwright-core'
import { eventually, retype, useStand } from './harness'

// The page's clock, so that a minute of waiting is a jump, not a minute.
const stand = useStand({ page: 'test', reset: true, clock: true })
const page = stand.page

const soon = { timeout: 15_000 }
const at = (name: string, on: Page = page) => on.locator(`[data-test="${name}"]`)
const nameField = (language: string) => page.locator(`[data-test="name-${language}"] input`)
const banner = () => at('change-unsettled-text')

/** How long the program lets a request without an answer land, and how often it reads back meanwhile. */
const SETTLING_MS = 60_000
const RECHECK_MS = 5_000

type Names = [ru: string, latin: string, cyrillic: string]

/** Opens the create from the list, as a person does: what the list showed is what was there before the send. */
async function typeExtra([ru, latin, cyrillic]: Names) {
  await page.goto(stand.url('/extras'))
  await at('extras-table').locator('tbody tr').first().waitFor()
  await at('extras-create').click()
  await page.waitForURL(stand.url('/extras/create'))
  await retype(nameField('ru'), ru)
  await retype(nameField('uz_latin'), latin)
  await retype(nameField('uz_cyrillic'), cyrillic)
}

/** The extras of that Russian name the service holds. */
async function extrasNamed(ru: string): Promise<number[]> {
  const answer = await stand.callService('GET', '/v1/extras?per_page=100&sort=-id', undefined, { language: 'ru' })
  return (answer.extras as { id: number; name: string }[]).filter((extra) => extra.name === ru).map((extra) => extra.id)
}

/** The creates of an extra this page sent (the administrator's own calls from the test have no origin). */
const postsFromPage = async () => (await stand.requestsTo('POST', '/v1/extras')).filter((r) => r.headers.origin !== null).length

/** The same extra made by another till with the same account, meanwhile. */
const madeElsewhere = ([ru, latin, cyrillic]: Names) =>
  stand.callService('POST', '/v1/extras', { name: { ru, uz_latin: latin, uz_cyrillic: cyrillic }, is_active: true })

/**
 * Every read of the extras list from now on fails until `open` is called: the test makes records
 * meanwhile and no read-back sees half of them.
 */
async function readsFailUntilOpened(): Promise<{ open: () => Promise<void> }> {
  const handler = (route: Route) => route.abort('connectionfailed')
  await page.route(/\/api\/v1\/extras\?/, handler)
  return { open: () => page.unroute(/\/api\/v1\/extras\?/, handler) }
}

const secondsLeft = async () => Number(/осталось (\d+) с/.exec(await banner().innerText())?.[1] ?? Number.NaN)

describe('a create that lands after the browser gave up', () => {
  it('is told with the time left, never sent again whatever is pressed, and recorded once when it lands', async () => {
    const names: Names = ['Фотозона', 'Fotozona', 'Фотозона']
    await typeExtra(names)
    await stand.failNext({ path: '/v1/extras', method: 'POST', late: true })
    await at('form-save').click()
    await eventually(() => banner().innerText()).toMatch(/^Изменение могло ещё не дойти до сервиса: ждём и проверяем, осталось \d+ с$/)
    const left = await secondsLeft()
    expect(left).toBeGreaterThan(0)
    expect(left).toBeLessThanOrEqual(SETTLING_MS / 1000)

    // Whatever the person presses meanwhile, nothing is sent again: "check again" only reads.
    await at('form-save').click({ force: true })
    await page.keyboard.press('Enter')
    expect(await nameField('ru').isDisabled()).toBe(true)
    expect(await at('change-not-there').count()).toBe(0)
    const reads = (await stand.requestsTo('GET', '/v1/extras')).length
    await at('change-check-again').click()
    // The lane's own re-read may come in the same moment: at least the one read, and no send (below).
    await eventually(async () => (await stand.requestsTo('GET', '/v1/extras')).length).toBeGreaterThan(reads)
    await eventually(() => banner().innerText()).toContain('осталось')
    await page.clock.fastForward(RECHECK_MS)
    await eventually(secondsLeft).toBeLessThan(left)
    expect([await postsFromPage(), (await extrasNamed('Фотозона')).length]).toEqual([1, 0])

    expect(await stand.land()).toEqual([{ method: 'POST', path: '/api/v1/extras', done: true }])
    await page.clock.fastForward(RECHECK_MS)
    await page.waitForURL(stand.url('/extras'), soon)
    expect([await postsFromPage(), (await extrasNamed('Фотозона')).length]).toEqual([1, 1])
  })

  it('that never lands, beside two the same made elsewhere: both shown; "It is not there" comes at the deadline, asks, and sends once', async () => {
    const names: Names = ['Кейтеринг', 'Keytering', 'Кейтеринг']
    await typeExtra(names)
    const reads = await readsFailUntilOpened()
    await stand.failNext({ path: '/v1/extras', method: 'POST', late: true })
    await at('form-save').click()
    await eventually(() => banner().innerText()).toContain('осталось')
    await madeElsewhere(names)
    await madeElsewhere(names)
    const theirs = await extrasNamed('Кейтеринг')
    await reads.open()

    await page.clock.fastForward(RECHECK_MS)
    await eventually(() => at('change-candidate').count()).toBe(2)
    expect(await at('change-candidate-record').allInnerTexts()).toEqual(theirs.map((id) => `Кейтеринг #${id}`))
    expect([await at('change-this-is-it').count(), await at('change-not-there').count()]).toEqual([2, 0])

    await page.clock.fastForward(SETTLING_MS)
    await eventually(() => at('change-not-there').count()).toBe(1)
    expect((await at('change-not-there').textContent())?.trim()).toBe('Её нет: отправить снова')
    await at('change-not-there').click()
    // Asked first: cancelled, nothing is sent.
    await at('confirm-cancel').click()
    expect(await postsFromPage()).toBe(1)
    await at('change-not-there').click()
    await at('confirm-ok').click()
    await page.waitForURL(stand.url('/extras'), soon)
    expect(await stand.settledCount(postsFromPage)).toBe(2)
    expect((await extrasNamed('Кейтеринг')).length).toBe(3)
  })

  it('one of two candidates said to be it settles it held: nothing more is sent', async () => {
    const names: Names = ['Фокусник', 'Fokuschi', 'Фокусчи']
    await typeExtra(names)
    const reads = await readsFailUntilOpened()
    await stand.failNext({ path: '/v1/extras', method: 'POST', late: true })
    await at('form-save').click()
    await eventually(() => banner().innerText()).toContain('осталось')
    await stand.land()
    await madeElsewhere(names)
    await reads.open()
    await page.clock.fastForward(RECHECK_MS)
    await eventually(() => at('change-candidate').count()).toBe(2)
    await at('change-this-is-it').first().click()
    await page.waitForURL(stand.url('/extras'), soon)
    expect(await stand.settledCount(postsFromPage)).toBe(1)
    expect((await extrasNamed('Фокусник')).length).toBe(2)
  })
})

describe('a create not known across a reload and a sign-out', () => {
  it('is told in the sign-out dialog, kept, and read back once when its user opens the form again', async () => {
    const names: Names = ['Аниматор', 'Animator', 'Аниматор']
    await typeExtra(names)
    const reads = await readsFailUntilOpened()
    await stand.failNext({ path: '/v1/extras', method: 'POST', late: true })
    await at('form-save').click()
    await eventually(() => banner().innerText()).toContain('осталось')
    // It lands, but the program cannot see it yet.
    await stand.land()

    await page.reload()
    await eventually(() => banner().innerText()).toContain('осталось')
    expect(await nameField('ru').inputValue()).toBe('')
    expect(await at('form-save').isDisabled()).toBe(true)

    await at('account-menu').click()
    await at('account-logout').click()
    await eventually(() => at('signout-not-known').innerText()).toBe(
      'Не удалось узнать, записал ли сервис: доп. услугу. После выхода это сохранится на этом устройстве и будет проверено, когда вы снова откроете этот экран.',
    )
    await at('signout-confirm').click()
    await page.waitForURL(stand.url('/login'), soon)
    expect(await page.evaluate(() => localStorage.getItem('unsettled_changes'))).toContain('"extra:new"')

    await reads.open()
    await stand.signIn('admin', page)
    // Nothing is read back before the form it belongs to is opened; then at once, and once.
    await page.goto(stand.url('/extras/create'))
    await page.waitForURL(stand.url('/extras'), soon)
    expect(await page.evaluate(() => localStorage.getItem('unsettled_changes'))).toBeNull()
    expect([await stand.settledCount(postsFromPage), (await extrasNamed('Аниматор')).length]).toEqual([1, 1])
  })

  it('another user on the same device is not told of it, nor reads it back', async () => {
    const names: Names = ['Диджей', 'DJ', 'Диджей']
    await typeExtra(names)
    await stand.failNext({ path: '/v1/extras', method: 'POST', late: true })
    await at('form-save').click()
    await eventually(() => banner().innerText()).toContain('осталось')
    await at('account-menu').click()
    await at('account-logout').click()
    await eventually(() => at('signout-not-known').count()).toBe(1)
    await at('signout-confirm').click()
    await page.waitForURL(stand.url('/login'), soon)

    const manager = await stand.addUserWith('extras_keeper', ['show-Extras', 'create-Extra'])
    await stand.signIn(manager, page)
    await page.goto(stand.url('/extras/create'))
    await expect.poll(() => nameField('ru').isDisabled(), soon).toBe(false)
    expect(await banner().count()).toBe(0)
    await at('account-menu').click()
    await at('account-logout').click()
    await at('signout-dialog').waitFor()
    expect(await at('signout-not-known').count()).toBe(0)
    expect(await page.evaluate(() => localStorage.getItem('unsettled_changes'))).toContain('"extra:new"')
  })
})
