import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { eventually, queryOf, retype, useStand } from './harness'

const stand = useStand({ page: 'file', prepare: addRoles })
const admin = stand.page
let permissionIds: Record<string, number>
const roleIds: Record<string, number> = {}

const serviceCall = (method: string, path: string, body?: unknown) => stand.callService(method, `/v1${path}`, body)

async function addRole(name: string, rights: string[]) {
  const { role } = await serviceCall('POST', '/roles', {
    translate: { ru: name, uz_latin: name, uz_cyrillic: name },
    permissions: rights.map((right) => permissionIds[right]),
  })
  roleIds[name] = role.id
  return role.id as number
}

const table = () => admin.locator('[data-test="roles-table"]')
const rows = () => table().locator('tbody tr')
const has = async (page: Page, test: string) => (await page.locator(`[data-test="${test}"]`).count()) > 0
const listRequests = async () => (await stand.requestsTo('GET', '/v1/roles')).filter((r) => new URLSearchParams(r.query).has('page'))
const lastList = async () => queryOf((await listRequests()).at(-1)!)

async function openList() {
  await admin.goto(stand.url('/roles'))
  await eventually(() => rows().count()).toBe(15)
}

async function addRoles() {
  const { permissions } = await serviceCall('GET', '/permissions')
  permissionIds = Object.fromEntries(permissions.map((p: { id: number; name: string }) => [p.name, p.id]))
  await addRole('Три права', ['show-Sales', 'create-Sale', 'show-Rooms'])
  await addRole('Пять прав', ['show-Sales', 'create-Sale', 'show-Rooms', 'update-Room', 'show-Debts'])
  await addRole('Без прав', [])
  // Enough roles for a second page.
  for (let i = 1; i <= 15; i++) await addRole(`Смена ${String(i).padStart(2, '0')}`, [])
}

describe('the role list', () => {
  it('asks for the first 15 in the service order, and sorts the name column by the shown name', async () => {
    await openList()
    expect(await lastList()).toEqual({ page: '1', per_page: '15' })
    const nameHeader = table().locator('thead th', { hasText: 'Название' })
    await nameHeader.click()
    await eventually(async () => (await lastList()).sort).toBe('translated_name')
    await nameHeader.click()
    await eventually(async () => (await lastList()).sort).toBe('-translated_name')
    await nameHeader.click()
    await eventually(async () => 'sort' in (await lastList())).toBe(false)
  })

  it('offers no deletion of "Super Admin" but lets it be edited; other roles have both buttons', async () => {
    await openList()
    const id = 1
    expect([await has(admin, `role-edit-${id}`), await has(admin, `role-delete-${id}`)]).toEqual([true, false])
    expect([await has(admin, 'role-edit-2'), await has(admin, 'role-delete-2')]).toEqual([true, true])
  })

  it.each([
    ['Три права', ['Просмотр продаж', 'Создание продажи', 'Просмотр комнат'], null, 3],
    ['Пять прав', ['Просмотр продаж', 'Создание продажи', 'Просмотр комнат'], '+2', 5],
    ['Без прав', [], null, 0],
  ])('sums up the permissions of %s', async (name, chips, more, count) => {
    await openList()
    const cell = admin.locator(`[data-test="role-permissions-${roleIds[name]}"]`)
    const texts = (await cell.locator('.v-chip').allInnerTexts()).map((text) => text.trim())
    expect(texts).toEqual(more ? [...chips, more] : chips)
    await cell.hover({ force: true })
    const card = admin.locator(`[data-test="role-permissions-card-${roleIds[name]}"]`)
    await card.waitFor()
    expect(await card.innerText()).toContain(`Права доступа (${count})`)
    expect(await card.locator('.v-chip').count()).toBe(count)
    await admin.mouse.move(0, 0)
  })

  it('reloads the page it showed after a deletion, and keeps the list after a failed one', async () => {
    await openList()
    await admin.locator('.v-data-table-footer button[aria-label*="Next"], .v-pagination__next button').first().click()
    await eventually(async () => (await lastList()).page).toBe('2')
    await eventually(() => rows().count()).toBe(21 - 15)
    const target = roleIds['Смена 15']
    const dialog = admin.locator('.v-overlay--active .v-card', { hasText: 'Удалить роль' })

    await stand.failNext({ path: `/v1/roles/${target}`, method: 'DELETE', status: 403, body: { message: 'Запрещено' } })
    const before = (await listRequests()).length
    await admin.locator(`[data-test="role-delete-${target}"]`).click()
    expect(await dialog.innerText()).toContain('Смена 15')
    await dialog.locator('[data-test="confirm-ok"]').click()
    await eventually(() => dialog.count()).toBe(0)
    expect((await listRequests()).length).toBe(before)
    expect(await has(admin, `role-delete-${target}`)).toBe(true)

    await admin.locator(`[data-test="role-delete-${target}"]`).click()
    await dialog.locator('[data-test="confirm-ok"]').click()
    await eventually(async () => (await listRequests()).length).toBe(before + 1)
    expect(await lastList()).toEqual({ page: '2', per_page: '15' })
    await eventually(() => rows().count()).toBe(20 - 15)
    expect(await dialog.count()).toBe(0)
  })
})

describe('the role forms', () => {
  const name = (key: string) => admin.locator(`[data-test="role-name-${key}"] input`)
  const save = () => admin.locator('[data-test="role-save"]')
  const box = (id: number) => admin.locator(`[data-test="role-permission-${id}"] input`)

  it('creates with only the Russian name and no permission; save waits for that name', async () => {
    await admin.goto(stand.url('/roles/create'))
    await box(permissionIds['show-Sales']).waitFor()
    await retype(name('uz_latin'), 'Oshpaz')
    // Without the Russian name save is disabled, the line beside it naming that field; Enter sends nothing.
    const posts = (await stand.requestsTo('POST', '/v1/roles')).length
    expect(await save().isDisabled()).toBe(true)
    expect(await admin.locator('[data-test="role-save-reason"]').innerText()).toBe('Заполните: На русском')
    await name('uz_latin').press('Enter')
    expect(await stand.requestsTo('POST', '/v1/roles')).toHaveLength(posts)
    await retype(name('ru'), 'Повар')
    await eventually(() => save().isDisabled()).toBe(false)
    expect(await admin.locator('[data-test="role-save-reason"]').count()).toBe(0)
    await save().click()
    await admin.waitForURL(stand.url('/roles'))
    expect((await stand.requestsTo('POST', '/v1/roles')).at(-1)!.body).toEqual({
      translate: { ru: 'Повар', uz_latin: 'Oshpaz', uz_cyrillic: '' },
      permissions: [],
    })
  })

  it('edits a copy of the role: its boxes start ticked and the change is sent whole', async () => {
    const id = roleIds['Три права']
    await admin.goto(stand.url(`/roles/${id}/edit`))
    await eventually(() => name('ru').inputValue()).toBe('Три права')
    const ticked = await admin.locator('[data-test^="role-permission-"] input:checked').count()
    expect(ticked).toBe(3)
    await box(permissionIds['show-Rooms']).click()
    await box(permissionIds['show-Cashbox']).click()
    await retype(name('ru'), 'Три права (касса)')
    await name('ru').press('Enter')
    await admin.waitForURL(stand.url('/roles'))
    const sent = (await stand.requestsTo('PUT', `/v1/roles/${id}`)).at(-1)!.body as { translate: unknown; permissions: number[] }
    expect(sent.translate).toEqual({ ru: 'Три права (касса)', uz_latin: 'Три права', uz_cyrillic: 'Три права' })
    expect([...sent.permissions].sort((a, b) => a - b)).toEqual(
      [permissionIds['show-Sales'], permissionIds['create-Sale'], permissionIds['show-Cashbox']].sort((a, b) => a - b),
    )
  })

  it('shows a name error under its field and a general failure in the names card box', async () => {
    await admin.goto(stand.url('/roles/create'))
    await retype(name('ru'), 'Кассир')
    await stand.failNext({ path: '/v1/roles', method: 'POST', status: 422, body: { message: 'Ошибка', errors: { 'translate.ru': ['Такая роль уже есть'] } } })
    await save().click()
    await admin.locator('[data-test="role-name-ru"]', { hasText: 'Такая роль уже есть' }).waitFor()
    expect(await has(admin, 'role-form-error')).toBe(false)

    await stand.failNext({ path: '/v1/roles', method: 'POST', status: 500, body: { message: 'Сервер недоступен' } })
    await save().click()
    const alert = admin.locator('[data-test="role-names"] [data-test="role-form-error"]')
    await alert.waitFor()
    expect(await alert.innerText()).toContain('Сервер недоступен')
    expect(await name('ru').inputValue()).toBe('Кассир')
    await alert.locator('button').click()
    await eventually(() => alert.count()).toBe(0)
    expect(new URL(admin.url()).pathname).toBe('/roles/create')
  })
})

describe('the role list for a reader of roles only', () => {
  it('shows no create, edit or delete buttons and no actions column', async () => {
    await addRole('Ревизор', ['show-Roles'])
    await serviceCall('POST', '/users', {
      name: 'Revizor', username: 'revizor', phone: '', password: 'revizor1', password_confirmation: 'revizor1', is_active: true, roles: [roleIds['Ревизор']],
    })
    const reader = await stand.open({ user: { username: 'revizor', password: 'revizor1' } })
    await reader.goto(stand.url('/roles'))
    await eventually(() => reader.locator('[data-test="roles-table"] tbody tr').count()).toBe(15)
    expect(await reader.locator('[data-test^="role-edit-"], [data-test^="role-delete-"], [data-test="roles-create"]').count()).toBe(0)
    expect(await reader.locator('[data-test="roles-table"] thead th', { hasText: 'Действия' }).count()).toBe(0)
  })
})
