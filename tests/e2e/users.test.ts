import { beforeAll, describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { eventually, retype, useStand } from './harness'

// Two staff members made through the service: one who may do everything with users, one who may only look.
const HR = { username: 'hr', password: 'hr12345', name: 'Dilnoza Kadrova' }
const READER = { username: 'reader', password: 'reader1', name: 'Otabek Korish' }

const stand = useStand({ page: 'file', prepare: addTwoStaff })
const admin = stand.page
let hr: Page
let hrId: number

const serviceCall = (method: string, path: string, body?: unknown) => stand.callService(method, `/v1${path}`, body)

async function addStaff(person: typeof HR, roleName: string, rights: string[]): Promise<number> {
  const { permissions } = await serviceCall('GET', '/permissions')
  const ids = permissions.filter((p: { name: string }) => rights.includes(p.name)).map((p: { id: number }) => p.id)
  const { role } = await serviceCall('POST', '/roles', { translate: { ru: roleName, uz_latin: roleName, uz_cyrillic: roleName }, permissions: ids })
  const { user } = await serviceCall('POST', '/users', { ...person, phone: '', password_confirmation: person.password, is_active: true, roles: [role.id] })
  return user.id
}

const table = (page: Page) => page.locator('[data-test="users-table"]')
const rows = (page: Page) => table(page).locator('tbody tr')
const row = (page: Page, id: number) => rows(page).filter({ has: page.locator(`[data-test="user-active-${id}"]`) })
const userSwitch = (page: Page, id: number) => page.locator(`[data-test="user-active-${id}"] input`)
const has = async (page: Page, test: string) => (await page.locator(`[data-test="${test}"]`).count()) > 0
// The dashboard's one-row count asks the same path.
const listRequests = async () => (await stand.requestsTo('GET', '/v1/users')).filter((r) => new URLSearchParams(r.query).has('page'))

async function openList(page: Page) {
  await page.goto(stand.url('/users'))
  await eventually(() => rows(page).count()).toBeGreaterThan(3)
}

const settledLists = () => stand.settledCount(async () => (await listRequests()).length)

async function addTwoStaff() {
  hrId = await addStaff(HR, 'Кадры', ['show-Users', 'create-User', 'update-User', 'delete-User'])
  await addStaff(READER, 'Наблюдатель', ['show-Users'])
}
beforeAll(async () => {
  hr = await stand.open({ user: HR })
})

describe('the user list as the super administrator', () => {
  it('shows his own row with edit and an enabled switch but no delete, every other row with both buttons', async () => {
    await openList(admin)
    expect(await has(admin, 'user-edit-1')).toBe(true)
    expect(await has(admin, 'user-delete-1')).toBe(false)
    expect(await userSwitch(admin, 1).isDisabled()).toBe(false)
    for (const id of [2, 3, hrId]) {
      expect([await has(admin, `user-edit-${id}`), await has(admin, `user-delete-${id}`)]).toEqual([true, true])
    }
    expect(await has(admin, 'user-protected-1')).toBe(false)
    expect(await row(admin, 1).innerText()).toContain('Администратор')
  })

  it('asks the service with the page, size and search, leaving out sort and an empty search', async () => {
    const first = (await listRequests())[0]
    expect(Object.fromEntries(new URLSearchParams(first.query))).toEqual({ page: '1', per_page: '15' })

    const before = await settledLists()
    await admin.locator('[data-test="users-search"] input').pressSequentially('Kadr', { delay: 40 })
    await eventually(async () => (await listRequests()).length).toBe(before + 1)
    expect((await settledLists()) - before).toBe(1)
    const searched = (await listRequests()).at(-1)!
    expect(Object.fromEntries(new URLSearchParams(searched.query))).toEqual({ page: '1', per_page: '15', 'filter[name]': 'Kadr' })
    await eventually(() => rows(admin).count()).toBe(1)

    await retype(admin.locator('[data-test="users-search"] input'), 'nobody-at-all')
    await admin.locator('[data-test="users-empty"]').waitFor()
    await retype(admin.locator('[data-test="users-search"] input'), '')
    await eventually(() => rows(admin).count()).toBeGreaterThan(3)

    await table(admin).locator('thead th', { hasText: 'Логин' }).click()
    await eventually(async () => new URLSearchParams((await listRequests()).at(-1)!.query).get('sort')).toBe('username')
  })

  it('flips another user through the service; a refused flip leaves the switch as stored', async () => {
    await openList(admin)
    await stand.failNext({ path: '/v1/users/3/toggle-active', status: 422, body: { message: 'Нельзя', errors: {} } })
    await userSwitch(admin, 3).click()
    await admin.locator('[data-test="toast"]', { hasText: 'Нельзя' }).waitFor()
    expect(await userSwitch(admin, 3).isChecked()).toBe(true)

    await userSwitch(admin, 3).click()
    await eventually(() => userSwitch(admin, 3).isChecked()).toBe(false)
    await userSwitch(admin, 3).click()
    await eventually(() => userSwitch(admin, 3).isChecked()).toBe(true)
    expect((await stand.requestsTo('PATCH', '/v1/users/3/toggle-active')).length).toBe(3)
  })
})

describe('the user list as another holder of every user right', () => {
  it('marks row 1 as protected with a disabled switch, and gives his own row edit but no delete', async () => {
    await openList(hr)
    await hr.locator('[data-test="user-protected-1"]').waitFor()
    expect(await hr.locator('[data-test="user-protected-1"]').innerText()).toContain('Защищён')
    expect([await has(hr, 'user-edit-1'), await has(hr, 'user-delete-1')]).toEqual([false, false])
    expect(await userSwitch(hr, 1).isDisabled()).toBe(true)
    expect([await has(hr, `user-edit-${hrId}`), await has(hr, `user-delete-${hrId}`)]).toEqual([true, false])
    expect([await has(hr, 'user-edit-2'), await has(hr, 'user-delete-2')]).toEqual([true, true])
    expect(await has(hr, 'users-create')).toBe(true)
  })

  it('lands on the list when he opens the super administrator for editing, with no way back to that form', async () => {
    await hr.goto(stand.url('/users'))
    const depth = await hr.evaluate(() => history.length)
    await hr.goto(stand.url('/users/1/edit'))
    await hr.waitForURL(stand.url('/users'))
    await hr.locator('[data-test="user-protected-1"]').waitFor()
    // The edit address was replaced, not stacked under the list.
    expect(await hr.evaluate(() => history.length)).toBe(depth + 1)
    expect(await hr.locator('[data-test="user-form"]').count()).toBe(0)
  })
})

describe('the user list for a reader without update and delete rights', () => {
  it('shows every switch disabled and no buttons or actions column', async () => {
    const reader = await stand.open({ user: READER })
    await openList(reader)
    const switches = reader.locator('[data-test^="user-active-"] input')
    const states = await switches.evaluateAll((inputs) => inputs.map((input) => (input as HTMLInputElement).disabled))
    expect(states.length).toBeGreaterThan(3)
    expect(states.every(Boolean)).toBe(true)
    expect(await reader.locator('[data-test^="user-edit-"], [data-test^="user-delete-"], [data-test="users-create"]').count()).toBe(0)
    expect(await table(reader).locator('thead th', { hasText: 'Действия' }).count()).toBe(0)
  })
})

describe('deleting a user', () => {
  it('closes the dialog on a refusal and keeps the row; on success the row leaves without a reload', async () => {
    const { user } = await serviceCall('POST', '/users', { name: 'Temp Vaqtincha', username: 'temp', phone: '', password: 'temp123', password_confirmation: 'temp123', is_active: true, roles: [] })
    await openList(admin)
    const dialog = admin.locator('.v-overlay--active .v-card', { hasText: 'Удалить пользователя' })

    await stand.failNext({ path: `/v1/users/${user.id}`, method: 'DELETE', status: 403, body: { message: 'Нет прав' } })
    await admin.locator(`[data-test="user-delete-${user.id}"]`).click()
    expect(await dialog.innerText()).toContain('Temp Vaqtincha')
    await dialog.locator('[data-test="confirm-ok"]').click()
    await eventually(() => dialog.count()).toBe(0)
    expect(await row(admin, user.id).count()).toBe(1)

    const lists = await settledLists()
    await admin.locator(`[data-test="user-delete-${user.id}"]`).click()
    await dialog.locator('[data-test="confirm-ok"]').click()
    await eventually(() => row(admin, user.id).count()).toBe(0)
    expect(await dialog.count()).toBe(0)
    expect(await settledLists()).toBe(lists)
    expect((await stand.requestsTo('DELETE', `/v1/users/${user.id}`)).length).toBe(2)
  })
})

describe('the create form', () => {
  const field = (name: string) => admin.locator(`[data-test="user-${name}"] input`)
  const save = () => admin.locator('[data-test="user-save"]')

  it('sends nothing until the passwords match, then creates with the whole form', async () => {
    await admin.goto(stand.url('/users/create'))
    await retype(field('name'), 'Nodira Azimova')
    await retype(field('username'), 'nodira')
    await retype(field('password'), 'secret1')
    expect(await admin.locator('[data-test="user-password-confirmation"]').innerText()).not.toContain('Пароли не совпадают')
    // Save is disabled, the line beside it naming the confirmation still missing, then the mismatch.
    const posts = (await stand.requestsTo('POST', '/v1/users')).length
    const reason = admin.locator('[data-test="user-save-reason"]')
    await eventually(() => reason.innerText()).toBe('Заполните: Подтверждение пароля')
    expect(await save().isDisabled()).toBe(true)
    await retype(field('password-confirmation'), 'secret2')
    await admin.locator('[data-test="user-password-confirmation"]', { hasText: 'Пароли не совпадают' }).waitFor()
    await eventually(() => reason.innerText()).toBe('Пароли не совпадают')
    await field('password-confirmation').press('Enter')
    expect(await save().isDisabled()).toBe(true)
    expect(await stand.requestsTo('POST', '/v1/users')).toHaveLength(posts)
    await retype(field('password-confirmation'), 'secret1')
    await eventually(() => admin.locator('[data-test="user-password-confirmation"]').innerText()).not.toContain('Пароли не совпадают')

    await admin.locator('[data-test="user-roles"]').click()
    await admin.locator('.v-overlay--active .v-list-item', { hasText: 'Кассир' }).click()
    await admin.keyboard.press('Escape')
    await field('name').press('Enter')
    await admin.waitForURL(stand.url('/users'))
    const created = (await stand.requestsTo('POST', '/v1/users')).at(-1)!
    expect(created.body).toEqual({
      name: 'Nodira Azimova',
      username: 'nodira',
      phone: '',
      password: 'secret1',
      password_confirmation: 'secret1',
      is_active: true,
      roles: [2],
    })
    await eventually(() => table(admin).innerText()).toContain('nodira')
  })

  it('puts the service field errors under their fields and a general failure in the box that closes', async () => {
    await admin.goto(stand.url('/users/create'))
    await retype(field('name'), 'Second Nodira')
    await retype(field('username'), 'nodira')
    await retype(field('password'), 'secret1')
    await retype(field('password-confirmation'), 'secret1')
    await save().click()
    await admin.locator('[data-test="user-username"]', { hasText: 'The username has already been taken.' }).waitFor()
    expect(new URL(admin.url()).pathname).toBe('/users/create')
    expect(await field('name').inputValue()).toBe('Second Nodira')

    await stand.failNext({ path: '/v1/users', method: 'POST', status: 500, body: { message: 'Сервер недоступен' } })
    await retype(field('username'), 'nodira2')
    await save().click()
    const box = admin.locator('[data-test="user-form-error"]')
    await box.waitFor()
    expect(await box.innerText()).toContain('Сервер недоступен')
    await eventually(() => admin.locator('[data-test="user-username"]').innerText()).not.toContain('already been taken')
    await box.locator('button').click()
    await eventually(() => box.count()).toBe(0)
  })
})

describe('the edit form', () => {
  const field = (name: string) => admin.locator(`[data-test="user-${name}"] input`)

  it('starts from the user and sends no password and no empty phone when none is typed', async () => {
    await admin.goto(stand.url(`/users/${hrId}/edit`))
    await eventually(() => field('name').inputValue()).toBe(HR.name)
    expect(await field('username').inputValue()).toBe(HR.username)
    expect(await field('password').inputValue()).toBe('')
    expect(await admin.locator('[data-test="user-form"]').innerText()).toContain('Пароль (необязательно)')

    await retype(field('password-confirmation'), 'typo')
    await admin.locator('[data-test="user-password-confirmation"]', { hasText: 'Пароли не совпадают' }).waitFor()
    expect(await admin.locator('[data-test="user-save"]').isDisabled()).toBe(false)
    await retype(field('name'), 'Dilnoza Kadrova-Aliyeva')
    await admin.locator('[data-test="user-save"]').click()
    await admin.waitForURL(stand.url('/users'))
    const sent = (await stand.requestsTo('PUT', `/v1/users/${hrId}`)).at(-1)!
    expect(sent.body).toEqual({ name: 'Dilnoza Kadrova-Aliyeva', username: 'hr', is_active: true, roles: [expect.any(Number)] })
  })

  it('sends a typed password with its confirmation, and refuses save while they differ', async () => {
    await admin.goto(stand.url(`/users/${hrId}/edit`))
    await eventually(() => field('username').inputValue()).toBe('hr')
    await retype(field('phone'), '+998901110000')
    await retype(field('password'), 'newpass1')
    // Not yet confirmed: save is disabled, the line beside it says the passwords differ, Enter sends nothing.
    const puts = (await stand.requestsTo('PUT', `/v1/users/${hrId}`)).length
    await eventually(() => admin.locator('[data-test="user-save-reason"]').innerText()).toBe('Пароли не совпадают')
    expect(await admin.locator('[data-test="user-save"]').isDisabled()).toBe(true)
    await field('password').press('Enter')
    expect(await stand.requestsTo('PUT', `/v1/users/${hrId}`)).toHaveLength(puts)
    await retype(field('password-confirmation'), 'newpass1')
    await admin.locator('[data-test="user-save"]').click()
    await admin.waitForURL(stand.url('/users'))
    expect((await stand.requestsTo('PUT', `/v1/users/${hrId}`)).at(-1)!.body).toMatchObject({
      phone: '+998901110000',
      password: 'newpass1',
      password_confirmation: 'newpass1',
    })
  })

  it('clears a stored phone that is emptied, key by key', async () => {
    await admin.goto(stand.url('/users/3/edit'))
    const phone = field('phone')
    await eventually(() => phone.inputValue()).toBe('+998909998877')
    await phone.click()
    await phone.press('End')
    for (let i = 0; i < '+998909998877'.length; i++) await phone.press('Backspace')
    expect(await phone.inputValue()).toBe('')
    await phone.press('Enter')
    await admin.waitForURL(stand.url('/users'))
    expect((await stand.requestsTo('PUT', '/v1/users/3')).at(-1)!.body).toEqual({ name: 'Rustam Mirzaev', username: 'manager', phone: '', is_active: true, roles: [3] })
    await eventually(async () => (await row(admin, 3).locator('td').nth(3).innerText()).trim()).toBe('—')
  })

  it('leaves the form empty when the user cannot be fetched', async () => {
    await stand.failNext({ path: '/v1/users/2', method: 'GET', status: 500 })
    await admin.goto(stand.url('/users/2/edit'))
    await eventually(async () => (await stand.requestsTo('GET', '/v1/users/2')).length).toBeGreaterThan(0)
    await admin.locator('[data-test="toast"]').waitFor()
    expect(await field('name').inputValue()).toBe('')
    // An empty form sends nothing: save is disabled and the line beside it says what is missing.
    const puts = (await stand.requestsTo('PUT', '/v1/users/2')).length
    await eventually(() => admin.locator('[data-test="user-save-reason"]').innerText()).toBe('Заполните: Имя, Логин')
    expect(await admin.locator('[data-test="user-save"]').isDisabled()).toBe(true)
    await field('name').press('Enter')
    expect(await stand.requestsTo('PUT', '/v1/users/2')).toHaveLength(puts)
  })
})
