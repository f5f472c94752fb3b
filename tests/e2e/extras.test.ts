import { describe, expect, it } from 'vitest'
import type { Route } from 'playwright-core'
import { retype, useStand } from './harness'

const soon = { timeout: 10_000 }

const stand = useStand({ page: 'file' })
const page = stand.page

const rows = () => page.locator('[data-test="extras-table"] tbody tr')
const row = (name: string) => rows().filter({ hasText: name })
const listRequests = async () => (await stand.requestsTo('GET', '/v1/extras')).map((r) => new URLSearchParams(r.query))
const save = () => page.locator('[data-test="form-save"]')
const nameField = (language: string) => page.locator(`[data-test="name-${language}"] input`)

async function openList(count = 4) {
  await page.goto(stand.url('/extras'))
  await expect.poll(() => rows().count(), soon).toBe(count)
}

async function typeNames(ru: string, latin: string, cyrillic: string) {
  await retype(nameField('ru'), ru)
  await retype(nameField('uz_latin'), latin)
  await retype(nameField('uz_cyrillic'), cyrillic)
}

describe('extras list', () => {
  it('loads page 1 of 15 unsorted, then sorts by name on the server', async () => {
    await openList()
    expect(Object.fromEntries((await listRequests())[0])).toEqual({ page: '1', per_page: '15' })
    await page.locator('[data-test="extras-table"] thead th', { hasText: 'Название' }).click()
    await expect.poll(async () => (await listRequests()).at(-1)!.get('sort'), soon).toBe('name')
  })

  it('sends is_active alone, negated, keeps the stored state when the change is refused, and sends a broken one again', async () => {
    await openList()
    await row('Караоке').locator('[data-test="toggle-is_active"] input').click()
    await expect.poll(async () => (await stand.requestsTo('PUT', '/v1/extras/1')).length, soon).toBe(1)
    expect((await stand.requestsTo('PUT', '/v1/extras/1'))[0].body).toEqual({ is_active: false })
    await expect.poll(() => row('Караоке').locator('[data-test="toggle-is_active"].v-selection-control--dirty').count(), soon).toBe(0)

    await stand.failNext({ path: '/v1/extras/1', method: 'PUT', status: 422, body: { success: false, message: 'Сбой', errors: {} } })
    await row('Караоке').locator('[data-test="toggle-is_active"] input').click()
    await expect.poll(() => stand.consoleErrors.some((line) => line.startsWith('Toggle is_active error:')), soon).toBe(true)
    await page.locator('[data-test="toast"]', { hasText: 'Сбой' }).waitFor(soon)
    expect((await stand.requestsTo('PUT', '/v1/extras/1')).at(-1)!.body).toEqual({ is_active: true })
    expect(await row('Караоке').locator('[data-test="toggle-is_active"].v-selection-control--dirty').count()).toBe(0)

    // Broken before the work: sent again, the new state is taken once.
    await stand.failNext({ path: '/v1/extras/1', method: 'PUT', status: 500 })
    await row('Караоке').locator('[data-test="toggle-is_active"] input').click()
    await expect.poll(() => row('Караоке').locator('[data-test="toggle-is_active"].v-selection-control--dirty').count(), soon).toBe(1)
    expect((await stand.requestsTo('PUT', '/v1/extras/1')).slice(1).map((r) => r.body)).toEqual([{ is_active: true }, { is_active: true }, { is_active: true }])
  })
})

describe('extra forms', () => {
  const said = (language: string) => page.locator(`[data-test="name-${language}"] .v-messages`).innerText()

  it('saves only with all three names, says which is missing, and sends is_active as the switch stands', async () => {
    const postedBefore = (await stand.requestsTo('POST', '/v1/extras')).length
    await page.goto(stand.url('/extras/create'))
    await retype(nameField('ru'), 'Музыкант')
    await retype(nameField('uz_latin'), 'Musiqachi')
    expect(await said('uz_cyrillic')).toBe('')
    await save().click()
    await expect.poll(() => said('uz_cyrillic'), soon).toBe('Обязательное поле')
    expect([await said('ru'), await said('uz_latin')]).toEqual(['', ''])
    expect(await stand.requestsTo('POST', '/v1/extras')).toHaveLength(postedBefore)
    await retype(nameField('uz_cyrillic'), 'Мусиқачи')
    await expect.poll(() => said('uz_cyrillic'), soon).toBe('')
    await save().click()
    await page.waitForURL(stand.url('/extras'), soon)
    expect((await stand.requestsTo('POST', '/v1/extras')).at(-1)!.body).toEqual({
      name: { ru: 'Музыкант', uz_latin: 'Musiqachi', uz_cyrillic: 'Мусиқачи' },
      is_active: true,
    })

    await page.locator('[data-test="extras-create"]').click()
    await typeNames('Фотограф', 'Fotograf', 'Фотограф')
    await page.locator('[data-test="extra-is_active"] input').click()
    await save().click()
    await page.waitForURL(stand.url('/extras'), soon)
    expect((await stand.requestsTo('POST', '/v1/extras')).at(-1)!.body).toMatchObject({ is_active: false })
  })

  it('keeps the typed form with the refusal shown', async () => {
    await page.goto(stand.url('/extras/create'))
    await typeNames('Танцы', 'Raqs', 'Рақс')
    await stand.failNext({ path: '/v1/extras', method: 'POST', status: 422, body: { success: false, message: 'Ошибка', errors: { 'name.uz_latin': ['Слишком коротко.'] } } })
    await save().click()
    await expect.poll(() => page.locator('[data-test="name-uz_latin"]').innerText(), soon).toContain('Слишком коротко.')
    await stand.failNext({ path: '/v1/extras', method: 'POST', status: 500, body: { success: false, message: 'Сервер занят' } })
    await save().click()
    await expect.poll(() => page.locator('[data-test="form-error"]').innerText(), soon).toContain('Сервер занят')
    expect(await nameField('ru').inputValue()).toBe('Танцы')
  })

  it('shows empty names, never the extra edited before, until the opened one has loaded', async () => {
    await openList(6)
    await row('Караоке').locator('[data-test="extra-edit"]').click()
    await expect.poll(() => nameField('ru').inputValue(), soon).toBe('Караоке')
    await page.locator('[data-test="form-back"]').click()

    let release: () => void = () => undefined
    const held = new Promise<void>((resolve) => (release = resolve))
    await page.route(/\/api\/v1\/extras\/2$/, async (route: Route) => {
      await held
      const response = await route.fetch({ url: `${stand.serviceUrl}/api/v1/extras/2` })
      await route.fulfill({ response })
    })
    await row('Торт на заказ').locator('[data-test="extra-edit"]').click()
    await page.waitForURL(stand.url('/extras/2/edit'), soon)
    await nameField('ru').waitFor(soon)
    expect(await nameField('ru').inputValue()).toBe('')
    // Until the extra has arrived there is nothing to save.
    expect(await save().isDisabled()).toBe(true)
    release()
    await expect.poll(() => nameField('ru').inputValue(), soon).toBe('Торт на заказ')
    await page.unroute(/\/api\/v1\/extras\/2$/)

    await retype(nameField('uz_latin'), 'Tort')
    await save().click()
    await page.waitForURL(stand.url('/extras'), soon)
    expect((await stand.requestsTo('PUT', '/v1/extras/2')).at(-1)!.body).toEqual({
      name: { ru: 'Торт на заказ', uz_latin: 'Tort', uz_cyrillic: 'Буюртма торт' },
      is_active: true,
    })
  })
})

describe('extra deletion and permissions', () => {
  it('a user who may update but not delete sees only the edit button', async () => {
    const user = await stand.addUserWith('editor', ['show-Extras', 'update-Extra'])
    const other = await stand.open({ user })
    await other.goto(stand.url('/extras'))
    const first = other.locator('[data-test="extras-table"] tbody tr').first()
    await first.locator('[data-test="extra-edit"]').waitFor(soon)
    expect(await first.locator('[data-test="extra-delete"]').count()).toBe(0)
    expect(await first.locator('[data-test="toggle-is_active"] input').isDisabled()).toBe(false)
    expect(await other.locator('[data-test="extras-create"]').count()).toBe(0)
  })

  it('deleting the only extra leaves an empty table until a reload answers a total of 0', async () => {
    const token = await stand.adminToken()
    const all = (await stand.callService('GET', '/v1/extras?per_page=100', undefined, { token })).extras as { id: number; name: string }[]
    for (const extra of all.filter((e) => e.name !== 'Кальян')) await stand.callService('DELETE', `/v1/extras/${extra.id}`, undefined, { token })
    await openList(1)
    const count = await stand.settledCount(async () => (await listRequests()).length)
    await row('Кальян').locator('[data-test="extra-delete"]').click()
    await expect.poll(() => page.locator('.v-overlay--active .v-card').innerText(), soon).toContain('Кальян')
    await page.locator('[data-test="confirm-ok"]').click()
    await expect.poll(() => rows().filter({ hasText: 'Кальян' }).count(), soon).toBe(0)
    expect(await stand.settledCount(async () => (await listRequests()).length)).toBe(count)
    expect(await page.locator('[data-test="extras-empty"]').count()).toBe(0)
    await page.reload()
    await page.locator('[data-test="extras-empty"]').waitFor(soon)
  })
})
