import { describe, expect, it } from 'vitest'
import { retype, useStand } from './harness'

const soon = { timeout: 10_000 }

const stand = useStand({ page: 'file' })
const page = stand.page

const rows = () => page.locator('[data-test="products-table"] tbody tr')
const row = (name: string) => rows().filter({ hasText: name })
const listRequests = async () => (await stand.requestsTo('GET', '/v1/products')).map((r) => new URLSearchParams(r.query))
const lastList = async () => (await listRequests()).at(-1)!
const settledList = () => stand.settledCount(async () => (await listRequests()).length)
const checked = (name: string, flag: string) =>
  row(name).locator(`[data-test="toggle-${flag}"] input`).isChecked()

async function openList() {
  await page.goto(stand.url('/products'))
  await expect.poll(() => rows().count(), soon).toBe(12)
}

describe('product list', () => {
  it('opens unsorted on page 1 of 15 and writes prices per kilogram or per piece', async () => {
    const before = (await listRequests()).length
    await openList()
    // The dashboard behind the sign-in counts products with a request of its own (one row, no page),
    // which may reach the service only now.
    const first = Object.fromEntries((await listRequests()).slice(before).find((query) => query.has('page'))!)
    expect(first).toEqual({ page: '1', per_page: '15' })
    expect(await row('Шашлык из баранины').locator('td').nth(2).innerText()).toBe('180\u00a0000 / кг')
    expect(await row('Самса').locator('td').nth(2).innerText()).toBe('9\u00a0000 / шт')
    expect(await row('Самса').locator('td').nth(3).innerText()).toBe('Штука')
    expect(await page.locator('[data-test="products-create"]').isVisible()).toBe(true)
  })

  it('sorts by price on the server, descending and ascending', async () => {
    const price = page.locator('[data-test="products-table"] thead th', { hasText: 'Цена' })
    await price.click()
    await expect.poll(async () => (await lastList()).get('sort'), soon).toBe('price')
    await price.click()
    await expect.poll(async () => (await lastList()).get('sort'), soon).toBe('-price')
    await expect.poll(() => rows().first().locator('td').nth(1).innerText(), soon).toBe('Шашлык из баранины')
    await price.click()
    await expect.poll(async () => (await lastList()).has('sort'), soon).toBe(false)
  })

  it('searches once the typing rests, from page 1, and shows the empty block for no match', async () => {
    await openList()
    await page.locator('.v-data-table-footer__items-per-page .v-select').click()
    await page.locator('.v-overlay--active .v-list-item', { hasText: /^10$/ }).click()
    await expect.poll(async () => (await lastList()).get('per_page'), soon).toBe('10')
    await page.locator('.v-data-table-footer .v-pagination__next button').click()
    await expect.poll(async () => (await lastList()).get('page'), soon).toBe('2')
    await expect.poll(() => rows().count(), soon).toBe(2)
    const count = await settledList()
    await page.locator('[data-test="products-search"] input').pressSequentially('Лаг', { delay: 60 })
    await expect.poll(async () => (await listRequests()).length, soon).toBe(count + 1)
    expect(await settledList()).toBe(count + 1)
    expect(Object.fromEntries(await lastList())).toEqual({ page: '1', per_page: '10', 'filter[name]': 'Лаг' })
    await expect.poll(() => rows().count(), soon).toBe(1)

    await retype(page.locator('[data-test="products-search"] input'), 'нет такого')
    await page.locator('[data-test="products-empty"]').waitFor(soon)
    expect(await page.locator('[data-test="products-search"]').isVisible()).toBe(true)

    await retype(page.locator('[data-test="products-search"] input'), '')
    await expect.poll(async () => (await lastList()).has('filter[name]'), soon).toBe(false)
    await expect.poll(() => rows().count(), soon).toBe(10)
  })

  it('sends one flag alone, negated, keeps the stored state when the change is refused, and sends a lost one again', async () => {
    await openList()
    expect(await checked('Плов', 'is_active')).toBe(true)
    await row('Плов').locator('[data-test="toggle-is_active"] input').click()
    await expect.poll(async () => (await stand.requestsTo('PUT', '/v1/products/1')).length, soon).toBe(1)
    expect((await stand.requestsTo('PUT', '/v1/products/1'))[0].body).toEqual({ is_active: false })
    await expect.poll(() => checked('Плов', 'is_active'), soon).toBe(false)

    await stand.failNext({ path: '/v1/products/1', method: 'PUT', status: 403, body: { success: false, message: 'Нет прав' } })
    await row('Плов').locator('[data-test="toggle-is_sale"] input').click()
    await expect.poll(() => stand.consoleErrors.some((line) => line.startsWith('Toggle is_sale error:')), soon).toBe(true)
    await page.locator('[data-test="toast"]', { hasText: 'Нет прав' }).waitFor(soon)
    expect((await stand.requestsTo('PUT', '/v1/products/1')).map((r) => r.body)).toEqual([{ is_active: false }, { is_sale: false }])
    expect(await row('Плов').locator('[data-test="toggle-is_sale"].v-selection-control--dirty').count()).toBe(1)

    // A 500 may come after the work: the flag, set to a value, is simply sent again, and shows what the service holds.
    await stand.failNext({ path: '/v1/products/1', method: 'PUT', status: 500, afterWork: true })
    await row('Плов').locator('[data-test="toggle-is_sale"] input').click()
    await expect.poll(() => checked('Плов', 'is_sale'), soon).toBe(false)
    expect((await stand.requestsTo('PUT', '/v1/products/1')).slice(2).map((r) => r.body)).toEqual([{ is_sale: false }, { is_sale: false }])
    expect(await row('Плов').locator('[data-test="toggle-is_sale"] input').isDisabled()).toBe(false)
  })

  it('deletes after confirmation without reloading, and keeps the row when deleting is refused', async () => {
    await openList()
    const count = await settledList()
    await row('Компот').locator('[data-test="product-delete"]').click()
    const dialog = page.locator('.v-overlay--active .v-card')
    await expect.poll(() => dialog.innerText(), soon).toContain('Вы уверены, что хотите удалить продукт Компот?')
    await page.locator('[data-test="confirm-ok"]').click()
    await expect.poll(() => row('Компот').count(), soon).toBe(0)
    await expect.poll(() => page.locator('[data-test="confirm-ok"]').isVisible(), soon).toBe(false)
    expect(await settledList()).toBe(count)

    await stand.failNext({ path: '/v1/products/12', method: 'DELETE', status: 403, body: { success: false, message: 'Нет прав' } })
    await row('Мороженое').locator('[data-test="product-delete"]').click()
    await page.locator('[data-test="confirm-ok"]').click()
    await expect.poll(() => page.locator('[data-test="confirm-ok"]').isVisible(), soon).toBe(false)
    expect(await row('Мороженое').count()).toBe(1)
  })
})

describe('product forms', () => {
  const save = () => page.locator('[data-test="form-save"]')
  const names = async (ru: string, latin: string, cyrillic: string) => {
    await retype(page.locator('[data-test="name-ru"] input'), ru)
    await retype(page.locator('[data-test="name-uz_latin"] input'), latin)
    await retype(page.locator('[data-test="name-uz_cyrillic"] input'), cyrillic)
  }
  async function chooseUnit(label: string) {
    await page.locator('[data-test="product-netto"]').click()
    await page.locator('.v-overlay--active .v-list-item', { hasText: label }).first().click()
  }

  const required = 'Обязательное поле'
  const said = (field: string) => page.locator(`[data-test="${field}"] .v-messages`).innerText()

  it('keeps the price\'s message apart from the unit: once a unit is chosen, nothing under or over it says it is missing', async () => {
    await page.goto(stand.url('/products/create'))
    await save().click()
    await expect.poll(() => said('product-netto'), soon).toBe(required)
    await chooseUnit('Штука')
    await expect.poll(() => said('product-netto'), soon).toBe('')
    expect(await said('product-price')).toBe(required)
    const message = (await page.locator('[data-test="product-price"] .v-messages__message').boundingBox())!
    const unit = page.locator('[data-test="product-netto"]')
    const label = (await unit.locator('label.v-field-label').first().boundingBox())!
    const field = (await unit.locator('.v-field').boundingBox())!
    // The price's message ends above the unit's field and its floating label.
    expect(message.y + message.height).toBeLessThanOrEqual(Math.min(label.y, field.y) + 0.5)
  })

  it('saves only a whole form, a price of 0 included, and sends every field', async () => {
    const postedBefore = (await stand.requestsTo('POST', '/v1/products')).length
    await page.goto(stand.url('/products/create'))
    // Every field but the switches carries the required mark; none says more before a save is tried.
    for (const field of ['name-ru', 'name-uz_latin', 'name-uz_cyrillic', 'product-price', 'product-netto']) {
      expect(await page.locator(`[data-test="${field}"] label`).first().innerText()).toMatch(/ \*$/)
      expect(await said(field)).toBe('')
    }
    await save().click()
    for (const field of ['name-ru', 'name-uz_latin', 'name-uz_cyrillic', 'product-price', 'product-netto']) {
      await expect.poll(() => said(field), soon).toBe(required)
    }
    await names('Чучвара', 'Chuchvara', 'Чучвара')
    await chooseUnit('Килограмм')
    // A message goes as its field is filled; the one still empty keeps its own.
    await expect.poll(() => said('name-ru'), soon).toBe('')
    await expect.poll(() => said('product-netto'), soon).toBe('')
    await save().click()
    expect(await said('product-price')).toBe(required)
    await retype(page.locator('[data-test="product-price"] input'), '12.5')
    await expect.poll(() => said('product-price'), soon).toBe('')
    await retype(page.locator('[data-test="product-price"] input'), '')
    await expect.poll(() => said('product-price'), soon).toBe(required)
    await retype(page.locator('[data-test="product-price"] input'), '0')
    await expect.poll(() => said('product-price'), soon).toBe('')
    expect(await stand.requestsTo('POST', '/v1/products')).toHaveLength(postedBefore)
    expect(page.url()).toBe(stand.url('/products/create'))
    await page.locator('[data-test="product-is_kitchen"] input').click()
    await save().click()
    await page.waitForURL(stand.url('/products'), soon)
    const posted = (await stand.requestsTo('POST', '/v1/products')).at(-1)!.body
    expect(posted).toEqual({
      name: { ru: 'Чучвара', uz_latin: 'Chuchvara', uz_cyrillic: 'Чучвара' },
      price: 0,
      netto: 'kg',
      is_sale: true,
      is_kitchen: true,
      is_active: true,
    })
  })

  it('shows field texts of a refused save under their fields and a message in the error box', async () => {
    await page.goto(stand.url('/products/create'))
    await names('Суп', 'Sho‘rva', 'Шўрва')
    await retype(page.locator('[data-test="product-price"] input'), '20000')
    await chooseUnit('Порция')
    await stand.failNext({ path: '/v1/products', method: 'POST', status: 422, body: { success: false, message: 'Ошибка', errors: { 'name.ru': ['Такое название уже есть.'] } } })
    await save().click()
    await expect.poll(() => page.locator('[data-test="name-ru"]').innerText(), soon).toContain('Такое название уже есть.')
    expect(await page.locator('[data-test="name-uz_latin"] input').inputValue()).toBe('Sho‘rva')

    await stand.failNext({ path: '/v1/products', method: 'POST', status: 500, body: { success: false, message: 'Склад недоступен' } })
    await save().click()
    await expect.poll(() => page.locator('[data-test="form-error"]').innerText(), soon).toContain('Склад недоступен')
    await page.locator('[data-test="form-error"] button').click()
    await expect.poll(() => page.locator('[data-test="form-error"]').count(), soon).toBe(0)
    expect(page.url()).toBe(stand.url('/products/create'))
  })

  it('edits a product loaded with a decimal price and sends the whole form', async () => {
    await page.route(/\/api\/v1\/products\/3$/, async (route) => {
      const response = await route.fetch({ url: `${stand.serviceUrl}/api/v1/products/3` })
      const body = await response.json()
      body.product.price = '32000.00'
      body.product.name_translations.uz_cyrillic = ''
      await route.fulfill({ response, json: body })
    })
    await page.goto(stand.url('/products/3/edit'))
    await expect.poll(() => page.locator('[data-test="name-ru"] input').inputValue(), soon).toBe('Лагман')
    expect(await page.locator('[data-test="product-price"] input').inputValue()).toBe('32000')
    expect(await page.locator('[data-test="product-netto"]').innerText()).toContain('Порция')
    const putBefore = (await stand.requestsTo('PUT', '/v1/products/3')).length
    await save().click()
    await expect.poll(() => said('name-uz_cyrillic'), soon).toBe(required)
    expect(await said('name-ru')).toBe('')
    await page.unroute(/\/api\/v1\/products\/3$/)
    await retype(page.locator('[data-test="name-uz_cyrillic"] input'), 'Лағмон')
    await expect.poll(() => said('name-uz_cyrillic'), soon).toBe('')
    await retype(page.locator('[data-test="product-price"] input'), '34000')
    await save().click()
    await page.waitForURL(stand.url('/products'), soon)
    expect(await stand.requestsTo('PUT', '/v1/products/3')).toHaveLength(putBefore + 1)
    expect((await stand.requestsTo('PUT', '/v1/products/3')).at(-1)!.body).toEqual({
      name: { ru: 'Лагман', uz_latin: "Lag'mon", uz_cyrillic: 'Лағмон' },
      price: 34000,
      netto: 'portion',
      is_sale: true,
      is_kitchen: true,
      is_active: true,
    })
  })

  it('leaves the form empty when the product cannot be loaded', async () => {
    await stand.failNext({ path: '/v1/products/4', method: 'GET', status: 500, body: { success: false, message: 'Сбой' } })
    await page.goto(stand.url('/products/4/edit'))
    await expect.poll(async () => (await stand.requestsTo('GET', '/v1/products/4')).length, soon).toBe(1)
    await page.locator('[data-test="form-card"]:not(.v-card--loading)').waitFor(soon)
    expect(await page.locator('[data-test="name-ru"] input').inputValue()).toBe('')
    const putBefore = (await stand.requestsTo('PUT', '/v1/products/4')).length
    await save().click()
    await expect.poll(() => said('name-ru'), soon).toBe(required)
    expect(await stand.requestsTo('PUT', '/v1/products/4')).toHaveLength(putBefore)
  })

  it('asks for the units once for the life of the interface', async () => {
    const units = async () => (await stand.requestsTo('GET', '/v1/units')).length
    await openList()
    const count = await stand.settledCount(units)
    await page.locator('[data-test="products-create"]').click()
    await page.locator('[data-test="form-back"]').click()
    await page.locator('[data-test="products-create"]').click()
    await chooseUnit('Литр')
    expect(await stand.settledCount(units)).toBe(count)
  })
})

describe('product buttons follow the permissions', () => {
  it('a user who may delete but not update sees only the delete button and locked check boxes', async () => {
    const user = await stand.addUserWith('deleter', ['show-Products', 'delete-Product'])
    const other = await stand.open({ user })
    await other.goto(stand.url('/products'))
    const first = other.locator('[data-test="products-table"] tbody tr').first()
    await first.locator('[data-test="product-delete"]').waitFor(soon)
    expect(await first.locator('[data-test="product-edit"]').count()).toBe(0)
    expect(await first.locator('[data-test="toggle-is_sale"] input').isDisabled()).toBe(true)
    expect(await first.locator('[data-test="toggle-is_active"] input').isDisabled()).toBe(true)
    expect(await other.locator('[data-test="products-create"]').count()).toBe(0)
    expect(await other.locator('[data-test="products-table"] thead th', { hasText: 'Действия' }).count()).toBe(1)
  })

  it('a user who may only look sees no actions column', async () => {
    const user = await stand.addUserWith('viewer', ['show-Products'])
    const other = await stand.open({ user })
    await other.goto(stand.url('/products'))
    await other.locator('[data-test="products-table"] tbody tr').first().waitFor(soon)
    expect(await other.locator('[data-test="products-table"] thead th', { hasText: 'Действия' }).count()).toBe(0)
  })
})
