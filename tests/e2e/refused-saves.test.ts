// A form that cannot be saved yet keeps save disabled and says beside it what is missing; every
// required field carries " *". Typed key by key: the line follows each key.
import { describe, expect, it } from 'vitest'
import type { Locator } from 'playwright-core'
import { eventually, retype, useStand } from './harness'

const stand = useStand({ page: 'file' })
const page = stand.page

const label = async (field: Locator) => ((await field.locator('label.v-field-label').first().textContent()) ?? '').trim()
const says = async (field: Locator) => (await field.locator('.v-messages').innerText()).trim()
const shown = async (line: Locator) => ((await line.count()) === 0 ? '' : (await line.innerText()).trim())

describe('the client edit dialog', () => {
  it('marks the name and phone, names the blank ones beside a disabled save, and sends once both are typed', async () => {
    await page.goto(stand.url('/debts/2'))
    await page.locator('[data-test="client-edit"]').click()
    const dialog = page.locator('[data-test="client-dialog"]')
    await dialog.waitFor()
    const name = dialog.locator('[data-test="client-name"]')
    const phone = dialog.locator('[data-test="client-phone"]')
    const phone2 = dialog.locator('[data-test="client-phone2"]')
    const save = dialog.locator('[data-test="client-save"]')
    const reason = dialog.locator('[data-test="client-save-reason"]')
    expect([await label(name), await label(phone), await label(phone2)]).toEqual(['Имя *', 'Телефон *', 'Доп. телефон'])
    expect(await shown(reason)).toBe('')
    expect(await save.isDisabled()).toBe(false)

    await retype(name.locator('input'), '')
    await eventually(() => shown(reason)).toBe('Заполните: Имя')
    expect(await save.isDisabled()).toBe(true)
    await retype(phone.locator('input'), '   ')
    await eventually(() => shown(reason)).toBe('Заполните: Имя, Телефон')
    // The reason is beside the button, not under the fields: no field message of its own.
    expect([await says(name), await says(phone)]).toEqual(['', ''])
    await name.locator('input').press('Enter')
    await save.click({ force: true })
    expect(await stand.requestsTo('PUT', '/v1/clients/2')).toHaveLength(0)

    await name.locator('input').click()
    await page.keyboard.type('Д')
    await eventually(() => shown(reason)).toBe('Заполните: Телефон')
    await page.keyboard.type('илноза Юсупова')
    await retype(phone.locator('input'), '+998935557788')
    await eventually(() => shown(reason)).toBe('')
    expect(await save.isDisabled()).toBe(false)
    await save.click()
    await dialog.waitFor({ state: 'hidden' })
    const sent = await stand.requestsTo('PUT', '/v1/clients/2')
    expect(sent).toHaveLength(1)
    expect(sent[0].body).toMatchObject({ name: 'Дилноза Юсупова', phone: '+998935557788' })
  })

  it('starts afresh at the next opening: save pressable, no line from the last one', async () => {
    await page.locator('[data-test="client-edit"]').click()
    const dialog = page.locator('[data-test="client-dialog"]')
    await dialog.waitFor()
    await retype(dialog.locator('[data-test="client-name"] input'), '')
    await eventually(() => shown(dialog.locator('[data-test="client-save-reason"]'))).toBe('Заполните: Имя')
    await dialog.locator('[data-test="client-cancel"]').click()
    await dialog.waitFor({ state: 'hidden' })
    await page.locator('[data-test="client-edit"]').click()
    await dialog.waitFor()
    expect(await dialog.locator('[data-test="client-name"] input').inputValue()).toBe('Дилноза Юсупова')
    expect(await shown(dialog.locator('[data-test="client-save-reason"]'))).toBe('')
    expect(await dialog.locator('[data-test="client-save"]').isDisabled()).toBe(false)
  })
})

describe('the user and role forms', () => {
  const field = (name: string) => page.locator(`[data-test="user-${name}"]`)
  const save = () => page.locator('[data-test="user-save"]')
  const reason = () => page.locator('[data-test="user-save-reason"]')

  it('the user create form names what is missing beside its disabled save, one field after another as they are typed', async () => {
    await page.goto(stand.url('/users/create'))
    await field('name').locator('input').waitFor()
    const before = (await stand.requestsTo('POST', '/v1/users')).length
    expect(await Promise.all(['name', 'username', 'password', 'password-confirmation', 'phone'].map((name) => label(field(name))))).toEqual([
      'Имя *',
      'Логин *',
      'Пароль *',
      'Подтверждение пароля *',
      'Телефон',
    ])
    await eventually(() => shown(reason())).toBe('Заполните: Имя, Логин, Пароль, Подтверждение пароля')
    expect(await save().isDisabled()).toBe(true)
    // The line is the button's description for a screen reader too.
    expect(await save().getAttribute('aria-describedby')).toBe('user-save-reason')

    const steps: Array<[string, string, string]> = [
      ['name', 'Nodira Azimova', 'Заполните: Логин, Пароль, Подтверждение пароля'],
      ['username', 'nodira', 'Заполните: Пароль, Подтверждение пароля'],
      ['password', 'secret1', 'Заполните: Подтверждение пароля'],
      ['password-confirmation', 'secret', 'Пароли не совпадают'],
    ]
    for (const [name, text, left] of steps) {
      await field(name).locator('input').click()
      await page.keyboard.type(text)
      await eventually(() => shown(reason())).toBe(left)
      expect(await save().isDisabled()).toBe(true)
    }
    // Enter while save is disabled sends nothing; the fields then say it too.
    await page.keyboard.press('Enter')
    await eventually(() => says(field('password-confirmation'))).toBe('Пароли не совпадают')
    expect(await stand.requestsTo('POST', '/v1/users')).toHaveLength(before)

    await page.keyboard.type('1')
    await eventually(() => shown(reason())).toBe('')
    expect(await save().isDisabled()).toBe(false)
    await page.keyboard.press('Backspace')
    await eventually(() => shown(reason())).toBe('Пароли не совпадают')
  })

  it('the user edit form saves without a password, and names the mismatch of a new one', async () => {
    await page.goto(stand.url('/users/3/edit'))
    await eventually(() => field('name').locator('input').inputValue()).toBe('Rustam Mirzaev')
    expect(await label(field('password'))).toBe('Пароль')
    expect(await save().isDisabled()).toBe(false)
    expect(await shown(reason())).toBe('')
    await field('password').locator('input').click()
    await page.keyboard.type('newpass1')
    await eventually(() => shown(reason())).toBe('Пароли не совпадают')
    expect(await save().isDisabled()).toBe(true)
    await page.keyboard.press('Enter')
    expect(await stand.requestsTo('PUT', '/v1/users/3')).toHaveLength(0)
    await retype(field('name').locator('input'), ' ')
    await eventually(() => shown(reason())).toBe('Заполните: Имя · Пароли не совпадают')
  })

  it('the role create form waits for its Russian name only; the other two are the service\'s to refuse', async () => {
    await page.goto(stand.url('/roles/create'))
    const name = (key: string) => page.locator(`[data-test="role-name-${key}"]`)
    const roleSave = page.locator('[data-test="role-save"]')
    const roleReason = page.locator('[data-test="role-save-reason"]')
    await name('ru').locator('input').waitFor()
    expect(await Promise.all(['ru', 'uz_latin', 'uz_cyrillic'].map((key) => label(name(key))))).toEqual([
      'На русском *',
      'На узбекском (латиница) *',
      'На узбекском (кириллица) *',
    ])
    await eventually(() => shown(roleReason)).toBe('Заполните: На русском')
    expect(await roleSave.isDisabled()).toBe(true)
    await name('ru').locator('input').click()
    await page.keyboard.type('П')
    await eventually(() => shown(roleReason)).toBe('')
    expect(await roleSave.isDisabled()).toBe(false)
    await page.keyboard.press('Backspace')
    await eventually(() => shown(roleReason)).toBe('Заполните: На русском')
    await page.keyboard.type('   ')
    await eventually(() => roleSave.isDisabled()).toBe(true)
    expect(await stand.requestsTo('POST', '/v1/roles')).toHaveLength(0)
  })

  it('names what is missing in the language of the screen', async () => {
    await page.goto(stand.url('/roles/create'))
    await page.locator('[data-test="role-name-ru"] input').waitFor()
    await page.locator('[data-test="language-switcher"]').click()
    await page.locator('[data-test="language-uz_cyrillic"]').click()
    await eventually(() => shown(page.locator('[data-test="role-save-reason"]'))).toMatch(/^Тўлдиринг: /)
  })
})
