// The record forms and list actions when the service does the work and its answer is lost: the
// screen reads the service back, or sends again only what is the same when sent again, and ends
// with what the service holds, never with a second record or a second flip.
import { beforeEach, describe, expect, it } from 'vitest'
import type { Route } from 'playwright-core'
import { eventually, useStand } from './harness'

const stand = useStand({ page: 'file' })
const page = stand.page

const banner = () => page.locator('[data-test="change-unsettled-text"]')
/** What the banner says while a request without an answer from the service itself may still land. */
const MAY_LAND = /^Изменение могло ещё не дойти до сервиса: ждём и проверяем, осталось \d+ с$/

beforeEach(async () => {
  await page.unrouteAll({ behavior: 'wait' })
})

/** Opens a create form as a person does: the list first, then its create button. */
async function openCreate(list: string) {
  await page.goto(stand.url(list))
  const area = list.slice(1)
  await page.locator(`[data-test="${area}-table"] tbody tr`).first().waitFor()
  await page.locator(`[data-test="${area}-create"]`).click()
  await page.waitForURL(stand.url(`${list}/create`))
}

/** Lets the page's first `count` requests matching `path` through to the service and drops the next one. */
async function dropAfter(path: RegExp, count: number) {
  let seen = 0
  await page.route(path, async (route: Route) => {
    if (seen++ === count) {
      await route.abort('connectionfailed')
      return
    }
    const target = new URL(route.request().url())
    await route.fulfill({ response: await route.fetch({ url: `${stand.serviceUrl}${target.pathname}${target.search}` }) })
  })
}

describe('a create whose answer is lost after the work', () => {
  async function typeProduct(ru: string) {
    await openCreate('/products')
    await page.locator('[data-test="name-ru"] input').pressSequentially(ru)
    await page.locator('[data-test="name-uz_latin"] input').pressSequentially('Manti')
    await page.locator('[data-test="name-uz_cyrillic"] input').pressSequentially('Манти')
    await page.locator('[data-test="product-price"] input').pressSequentially('28000')
    await page.locator('[data-test="product-netto"]').click()
    await page.locator('.v-overlay--active .v-list-item', { hasText: 'Порция' }).first().click()
  }
  const productsNamed = async (name: string) =>
    ((await stand.callService('GET', `/v1/products?per_page=100&filter[name]=${encodeURIComponent(name)}`)).products as { name: string }[]).filter(
      (product) => product.name === name,
    )

  it('of a product makes one record, and the form leaves for the list once the read-back finds it', async () => {
    await typeProduct('Самбуса')
    await stand.failNext({ path: '/v1/products', method: 'POST', status: 500, afterWork: true, body: { message: 'Сбой' } })
    await page.locator('[data-test="form-save"]').click()
    await page.waitForURL(stand.url('/products'), { timeout: 15_000 })
    expect(await productsNamed('Самбуса')).toHaveLength(1)
    expect(await stand.requestsTo('POST', '/v1/products')).toHaveLength(1)
    await eventually(() => page.locator('[data-test="products-table"] tbody tr', { hasText: 'Самбуса' }).count()).toBe(1)
  })

  it('of a product whose read-back fails too stays locked, saying so, sends nothing more, and leaves once checked again', async () => {
    const posts = (await stand.requestsTo('POST', '/v1/products')).length
    await typeProduct('Чучвара')
    // The read-back after the lost answer gets no answer.
    await dropAfter(/\/api\/v1\/products\?.*sort=-id/, 0)
    await stand.failNext({ path: '/v1/products', method: 'POST', noAnswer: true, afterWork: true })
    await page.locator('[data-test="form-save"]').click()
    await eventually(() => banner().innerText()).toMatch(MAY_LAND)
    expect(await page.locator('[data-test="name-ru"] input').isDisabled()).toBe(true)
    expect(await page.locator('[data-test="form-save"]').isDisabled()).toBe(true)
    await page.locator('[data-test="form-save"]').click({ force: true })
    await page.keyboard.press('Enter')
    expect(await stand.requestsTo('POST', '/v1/products')).toHaveLength(posts + 1)
    expect(stand.consoleErrors.some((line) => line.startsWith('Save product error:'))).toBe(true)

    await page.locator('[data-test="change-check-again"]').click()
    await page.waitForURL(stand.url('/products'), { timeout: 15_000 })
    expect(await productsNamed('Чучвара')).toHaveLength(1)
    expect(await stand.requestsTo('POST', '/v1/products')).toHaveLength(posts + 1)
  })

  it('of a user makes one user, and the form leaves for the list once the read-back finds it', async () => {
    await openCreate('/users')
    const field = (name: string) => page.locator(`[data-test="user-${name}"] input`)
    await field('name').pressSequentially('Sardor Umarov')
    await field('username').pressSequentially('sardor')
    await field('password').pressSequentially('secret1')
    await field('password-confirmation').pressSequentially('secret1')
    await stand.failNext({ path: '/v1/users', method: 'POST', status: 500, afterWork: true, body: { message: 'Сбой' } })
    await field('password-confirmation').press('Enter')
    await page.waitForURL(stand.url('/users'), { timeout: 15_000 })
    const users = (await stand.callService('GET', '/v1/users?per_page=100')).users as { username: string }[]
    expect(users.filter((user) => user.username === 'sardor')).toHaveLength(1)
    expect((await stand.requestsTo('POST', '/v1/users')).map((r) => (r.body as { username: string }).username)).toEqual(['sardor'])
    // What the service said about its answer stays in the console only; the form found the user.
    await eventually(() => page.locator('[data-test="users-table"]').innerText()).toContain('sardor')
  })
})

/** The parameters of each read of `path` made since `since` requests. */
async function readsSince(path: string, since: number) {
  return (await stand.requestsTo('GET', path)).slice(since).map((request) => [...new URLSearchParams(request.query).keys()].sort())
}

describe('a create of each kind, its answer lost after the work, save pressed again meanwhile', () => {
  type Kind = { kind: string; form: string; path: string; list: string; type: (name: string) => Promise<void>; count: (name: string) => Promise<number> }
  const typeNames = async (name: string) => {
    await page.locator('[data-test="name-ru"] input').pressSequentially(name)
    await page.locator('[data-test="name-uz_latin"] input').pressSequentially(`${name} uz`)
    await page.locator('[data-test="name-uz_cyrillic"] input').pressSequentially(`${name} уз`)
  }
  const KINDS: Kind[] = [
    {
      kind: 'extra',
      form: '/extras/create',
      path: '/v1/extras',
      list: '/extras',
      type: typeNames,
      count: async (name) =>
        ((await stand.callService('GET', '/v1/extras?per_page=100')).extras as { name: string }[]).filter((extra) => extra.name === name).length,
    },
    {
      kind: 'product',
      form: '/products/create',
      path: '/v1/products',
      list: '/products',
      type: async (name) => {
        await typeNames(name)
        await page.locator('[data-test="product-price"] input').pressSequentially('28000')
        await page.locator('[data-test="product-netto"]').click()
        await page.locator('.v-overlay--active .v-list-item', { hasText: 'Порция' }).first().click()
      },
      count: async (name) =>
        ((await stand.callService('GET', '/v1/products?per_page=100')).products as { name: string }[]).filter((product) => product.name === name).length,
    },
    {
      kind: 'role',
      form: '/roles/create',
      path: '/v1/roles',
      list: '/roles',
      type: (name) => page.locator('[data-test="role-name-ru"] input').pressSequentially(name),
      count: async (name) => ((await stand.callService('GET', '/v1/roles?per_page=100')).roles as { name: string }[]).filter((role) => role.name === name).length,
    },
    {
      kind: 'user',
      form: '/users/create',
      path: '/v1/users',
      list: '/users',
      type: async (name) => {
        await page.locator('[data-test="user-name"] input').pressSequentially(name)
        await page.locator('[data-test="user-username"] input').pressSequentially(name)
        await page.locator('[data-test="user-password"] input').pressSequentially('secret1')
        await page.locator('[data-test="user-password-confirmation"] input').pressSequentially('secret1')
      },
      count: async (name) =>
        ((await stand.callService('GET', '/v1/users?per_page=100')).users as { username: string }[]).filter((user) => user.username === name).length,
    },
  ]
  const LOSSES = [
    ['no answer', { noAnswer: true }],
    ['a 503', { status: 503, body: { message: 'Сбой' } }],
  ] as const

  it.each(KINDS.flatMap((kind) => LOSSES.map(([loss, failure], i) => [kind.kind, loss, kind, failure, i] as const)))(
    'in the %s form, with %s, makes one record: read back, never sent twice',
    async (_, __, kind, failure, i) => {
      const name = `lost${kind.kind}${i}`
      const posts = (await stand.requestsTo('POST', kind.path)).length
      await openCreate(kind.list)
      const reads = (await stand.requestsTo('GET', kind.path)).length
      await kind.type(name)
      await stand.failNext({ path: kind.path, method: 'POST', afterWork: true, ...failure })
      const save = page.locator('[data-test$="-save"]').first()
      await save.click()
      // Pressed again at once, as an impatient person does, with the mouse and with Enter.
      await save.click({ force: true, timeout: 2_000 }).catch(() => undefined)
      await page.keyboard.press('Enter')
      await page.waitForURL(stand.url(kind.list), { timeout: 15_000 })
      expect(await kind.count(name)).toBe(1)
      expect(await stand.requestsTo('POST', kind.path)).toHaveLength(posts + 1)
      // The read-back, newest first with the list's paging alone, then the list page's own load.
      const [readBack] = await readsSince(kind.path, reads)
      expect(readBack).toEqual(['page', 'per_page', 'sort'])
    },
  )

  it.each(KINDS.map((kind) => [kind.kind, kind] as const))('in the %s form, with nothing to lose, sends the create alone', async (_, kind) => {
    await openCreate(kind.list)
    await kind.type(`one${kind.kind}`)
    const asked = (await stand.requests()).length
    await page.locator('[data-test$="-save"]').first().click()
    await page.waitForURL(stand.url(kind.list), { timeout: 15_000 })
    const sent = (await stand.requests()).slice(asked)
    expect(sent[0]).toMatchObject({ method: 'POST', path: `/api${kind.path}` })
    // After it, only what the list page reads when it opens again.
    expect(sent.slice(1).filter((request) => request.method !== 'GET')).toEqual([])
    expect(await kind.count(`one${kind.kind}`)).toBe(1)
  })

  it.each(KINDS.map((kind) => [kind.kind, kind] as const))(
    'in the %s form opened by its address, nothing of the list read before, a record found stays not known',
    async (_, kind) => {
      await page.goto(stand.url(kind.form))
      const reads = (await stand.requestsTo('GET', kind.path)).length
      await kind.type(`bare${kind.kind}`)
      await stand.failNext({ path: kind.path, method: 'POST', afterWork: true, status: 503, body: { message: 'Сбой' } })
      await page.locator('[data-test$="-save"]').first().click()
      // A gateway's 503 may stand in front of a request still on its way; and what it finds may be an
      // older record of the same name: the program cannot tell, waits, and says so.
      await eventually(() => banner().innerText()).toMatch(MAY_LAND)
      expect(page.url()).toBe(stand.url(kind.form))
      // The countdown shows from the moment the answer is missed; the read-back follows it.
      await eventually(async () => (await readsSince(kind.path, reads)).length).toBeGreaterThan(0)
      await eventually(() => page.locator('[data-test="change-check-again"]').isEnabled()).toBe(true)
      const read = await readsSince(kind.path, reads)
      for (const keys of read) expect(keys).toEqual(['page', 'per_page', 'sort'])
      expect(await kind.count(`bare${kind.kind}`)).toBe(1)
      // What is left not known (kept on the device) would be read back on the next visit of the form.
      await page.evaluate(() => localStorage.removeItem('unsettled_changes'))
    },
  )
})

describe('an edit whose answer is lost after the work', () => {
  it('is sent once more, the same, and the form leaves for the list', async () => {
    await page.goto(stand.url('/extras/3/edit'))
    const latin = page.locator('[data-test="name-uz_latin"] input')
    await eventually(() => latin.inputValue()).not.toBe('')
    await latin.press('End')
    await latin.pressSequentially(' VIP')
    await stand.failNext({ path: '/v1/extras/3', method: 'PUT', noAnswer: true, afterWork: true })
    await latin.press('Enter')
    await page.waitForURL(stand.url('/extras'), { timeout: 15_000 })
    const sent = (await stand.requestsTo('PUT', '/v1/extras/3')).map((r) => r.body)
    expect(sent).toHaveLength(2)
    expect(sent[1]).toEqual(sent[0])
    const stored = (await stand.callService('GET', '/v1/extras/3')).extra
    expect(stored.name_translations.uz_latin).toMatch(/ VIP$/)
  })
})

describe('a list action whose answer is lost after the work', () => {
  it("a user's active switch ends showing the service's state, flipped once", async () => {
    const { user } = await stand.callService('POST', '/v1/users', {
      name: 'Jasur Toirov', username: 'jasur', phone: '', password: 'secret1', password_confirmation: 'secret1', is_active: true, roles: [],
    })
    await page.goto(stand.url('/users'))
    const active = page.locator(`[data-test="user-active-${user.id}"] input`)
    await eventually(() => active.isChecked()).toBe(true)
    await stand.failNext({ path: `/v1/users/${user.id}/toggle-active`, method: 'PATCH', noAnswer: true, afterWork: true })
    await active.click()
    await eventually(() => active.isChecked()).toBe(false)
    expect(await active.isDisabled()).toBe(false)
    expect(await stand.requestsTo('PATCH', `/v1/users/${user.id}/toggle-active`)).toHaveLength(1)
    expect(await stand.requestsTo('GET', `/v1/users/${user.id}`)).toHaveLength(1)
    expect((await stand.callService('GET', `/v1/users/${user.id}`)).user.is_active).toBe(false)
    expect(await banner().count()).toBe(0)
  })

  it('a switch whose read-back fails too shows it at the top of the list and locks the switches until checked again', async () => {
    await page.goto(stand.url('/rooms'))
    const room = page.locator('[data-test="room-active-3"] input')
    await eventually(() => room.isChecked()).toBe(true)
    await dropAfter(/\/api\/v1\/rooms$/, 0)
    await stand.failNext({ path: '/v1/rooms/3/toggle-active', method: 'PATCH', status: 502, afterWork: true })
    await room.click()
    await eventually(() => banner().innerText()).toMatch(MAY_LAND)
    expect(await page.locator('[data-test="room-active-1"] input').isDisabled()).toBe(true)
    expect(await room.isChecked()).toBe(true)
    await page.locator('[data-test="change-check-again"]').click()
    await eventually(() => room.isChecked()).toBe(false)
    await eventually(() => banner().count()).toBe(0)
    expect(await stand.requestsTo('PATCH', '/v1/rooms/3/toggle-active')).toHaveLength(1)
    expect(await room.isDisabled()).toBe(false)
  })

  it('a deletion: sent again, the record is gone (404), the row leaves, and no error is claimed', async () => {
    await page.goto(stand.url('/products'))
    const row = page.locator('[data-test="products-table"] tbody tr', { hasText: 'Компот' })
    await eventually(() => row.count()).toBe(1)
    const { products } = await stand.callService('GET', '/v1/products?per_page=100&filter[name]=Компот')
    const id = (products as { id: number; name: string }[]).find((product) => product.name === 'Компот')!.id
    await row.locator('[data-test="product-delete"]').click()
    await stand.failNext({ path: `/v1/products/${id}`, method: 'DELETE', noAnswer: true, afterWork: true })
    await page.locator('[data-test="confirm-ok"]').click()
    await eventually(() => row.count()).toBe(0)
    await eventually(() => page.locator('[data-test="confirm-ok"]').isVisible()).toBe(false)
    expect(await stand.requestsTo('DELETE', `/v1/products/${id}`)).toHaveLength(2)
    // The toast of the second send's 404 was taken back with it (the overlay may still be fading out).
    expect(await page.locator('.app-toast.v-overlay--active').count()).toBe(0)
    const stored = (await stand.callService('GET', '/v1/products?per_page=100')).products as { id: number }[]
    expect(stored.some((product) => product.id === id)).toBe(false)
  })

  it('a deletion left not known keeps its dialog open, saying so, until checked again', async () => {
    const { user } = await stand.callService('POST', '/v1/users', {
      name: 'Temp Vaqtincha', username: 'temp2', phone: '', password: 'secret1', password_confirmation: 'secret1', is_active: true, roles: [],
    })
    await page.goto(stand.url('/users'))
    await page.locator(`[data-test="user-delete-${user.id}"]`).click()
    const dialog = page.locator('.v-overlay--active .v-card', { hasText: 'Удалить пользователя' })
    await stand.failNext({ path: `/v1/users/${user.id}`, method: 'DELETE', status: 503, afterWork: true })
    await stand.failNext({ path: `/v1/users/${user.id}`, method: 'DELETE', noAnswer: true })
    await dialog.locator('[data-test="confirm-ok"]').click()
    await eventually(() => dialog.locator('[data-test="change-unsettled-text"]').innerText()).toMatch(MAY_LAND)
    expect(await dialog.locator('[data-test="confirm-cancel"]').isDisabled()).toBe(true)
    await page.keyboard.press('Escape')
    expect(await dialog.isVisible()).toBe(true)
    await dialog.locator('[data-test="change-check-again"]').click()
    await eventually(() => dialog.count()).toBe(0)
    await eventually(() => page.locator(`[data-test="user-delete-${user.id}"]`).count()).toBe(0)
    expect(await stand.requestsTo('DELETE', `/v1/users/${user.id}`)).toHaveLength(3)
  })
})
