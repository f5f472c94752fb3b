// A save pressed too early sends nothing and says why: every required field carries " *" and,
// left empty, its message, as the product and extra forms do.
import { describe, expect, it } from 'vitest'
import type { Locator } from 'playwright-core'
import { eventually, retype, useStand } from './harness'

const stand = useStand({ page: 'file' })
const page = stand.page
const REQUIRED = 'Обязательное поле'

const label = async (field: Locator) => ((await field.locator('label.v-field-label').first().textContent()) ?? '').trim()
const says = async (field: Locator) => (await field.locator('.v-messages').innerText()).trim()

describe('the client edit dialog', () => {
  it('marks the name and phone, says which is empty when save is pressed, and sends once both are typed', async () => {
    await page.goto(stand.url('/debts/2'))
    await page.locator('[data-test="client-edit"]').click()
    const dialog = page.locator('[data-test="client-dialog"]')
    await dialog.waitFor()
    const name = dialog.locator('[data-test="client-name"]')
    const phone = dialog.locator('[data-test="client-phone"]')
    const phone2 = dialog.locator('[data-test="client-phone2"]')
    expect([await label(name), await label(phone), await label(phone2)]).toEqual(['Имя *', 'Телефон *', 'Доп. телефон'])
    // Nothing said before a save was tried.
    await retype(name.locator('input'), '')
    expect(await says(name)).toBe('')

    const save = dialog.locator('[data-test="client-save"]')
    await save.click()
    await eventually(() => says(name)).toBe(REQUIRED)
    expect(await says(phone)).toBe('')
    await retype(phone.locator('input'), '   ')
    await eventually(() => says(phone)).toBe(REQUIRED)
    await name.locator('input').press('Enter')
    expect(await stand.requestsTo('PUT', '/v1/clients/2')).toHaveLength(0)

    await retype(name.locator('input'), 'Дилноза Юсупова')
    await eventually(() => says(name)).toBe('')
    await retype(phone.locator('input'), '+998935557788')
    await eventually(() => says(phone)).toBe('')
    await save.click()
    await dialog.waitFor({ state: 'hidden' })
    const sent = await stand.requestsTo('PUT', '/v1/clients/2')
    expect(sent).toHaveLength(1)
    expect(sent[0].body).toMatchObject({ name: 'Дилноза Юсупова', phone: '+998935557788' })
  })

  it('starts afresh at the next opening: no message from the last one', async () => {
    await page.locator('[data-test="client-edit"]').click()
    const dialog = page.locator('[data-test="client-dialog"]')
    await dialog.waitFor()
    await retype(dialog.locator('[data-test="client-name"] input'), '')
    await dialog.locator('[data-test="client-save"]').click()
    await eventually(() => says(dialog.locator('[data-test="client-name"]'))).toBe(REQUIRED)
    await dialog.locator('[data-test="client-cancel"]').click()
    await dialog.waitFor({ state: 'hidden' })
    await page.locator('[data-test="client-edit"]').click()
    await dialog.waitFor()
    expect(await dialog.locator('[data-test="client-name"] input').inputValue()).toBe('Дилноза Юсупова')
    expect(await says(dialog.locator('[data-test="client-name"]'))).toBe('')
  })
})

describe('the user and role forms', () => {
  const field = (name: string) => page.locator(`[data-test="user-${name}"]`)

  it('the user create form says under each empty required field why save sent nothing, and lets each message go as it is typed', async () => {
    await page.goto(stand.url('/users/create'))
    await field('name').locator('input').waitFor()
    const before = (await stand.requestsTo('POST', '/v1/users')).length
    await page.locator('[data-test="user-save"]').click()
    const required = ['name', 'username', 'password', 'password-confirmation']
    await eventually(async () => Promise.all(required.map((name) => says(field(name))))).toEqual(required.map(() => REQUIRED))
    expect(await says(field('phone'))).toBe('')
    expect(await Promise.all([...required, 'phone'].map((name) => label(field(name))))).toEqual([
      'Имя *',
      'Логин *',
      'Пароль *',
      'Подтверждение пароля *',
      'Телефон',
    ])

    await field('name').locator('input').click()
    await page.keyboard.type('Nodira Azimova')
    await eventually(() => says(field('name'))).toBe('')
    await page.keyboard.press('Enter')
    expect(await says(field('username'))).toBe(REQUIRED)
    expect(await stand.requestsTo('POST', '/v1/users')).toHaveLength(before)
  })

  it('the user edit form says a new password lacks its confirmation', async () => {
    await page.goto(stand.url('/users/3/edit'))
    await eventually(() => field('name').locator('input').inputValue()).toBe('Rustam Mirzaev')
    expect(await label(field('password'))).toBe('Пароль')
    await field('password').locator('input').click()
    await page.keyboard.type('newpass1')
    await page.keyboard.press('Enter')
    await eventually(() => says(field('password-confirmation'))).toBe('Пароли не совпадают')
    expect(await stand.requestsTo('PUT', '/v1/users/3')).toHaveLength(0)
  })

  it('the role create form says its Russian name is required; the other two are the service\'s to refuse', async () => {
    await page.goto(stand.url('/roles/create'))
    const name = (key: string) => page.locator(`[data-test="role-name-${key}"]`)
    await name('ru').locator('input').waitFor()
    const before = (await stand.requestsTo('POST', '/v1/roles')).length
    expect(await Promise.all(['ru', 'uz_latin', 'uz_cyrillic'].map((key) => label(name(key))))).toEqual([
      'На русском *',
      'На узбекском (латиница) *',
      'На узбекском (кириллица) *',
    ])
    await page.locator('[data-test="role-save"]').click()
    await eventually(() => says(name('ru'))).toBe(REQUIRED)
    expect([await says(name('uz_latin')), await says(name('uz_cyrillic'))]).toEqual(['', ''])
    expect(await stand.requestsTo('POST', '/v1/roles')).toHaveLength(before)
    await name('ru').locator('input').click()
    await page.keyboard.type('Повар')
    await eventually(() => says(name('ru'))).toBe('')
  })
})
