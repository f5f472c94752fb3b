import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { startFakeService, type FakeService } from '../fake-service/server.js'

let service: FakeService
let token: string

const api = (path: string, init: RequestInit & { auth?: string } = {}) =>
  fetch(`${service.url}/api${path}`, {
    ...init,
    headers: { 'Content-Type': 'application/json', ...(init.auth ? { Authorization: `Bearer ${init.auth}` } : {}), ...(init.headers ?? {}) },
  })

async function signIn(username: string, password: string): Promise<string> {
  const body = await (await api('/v1/auth/login', { method: 'POST', body: JSON.stringify({ username, password }) })).json()
  return body.token
}

beforeAll(async () => {
  service = await startFakeService()
  token = await signIn('admin', 'admin123')
})
afterAll(async () => {
  await service?.close()
})

describe('stand-in service', () => {
  it.each(['velmora://localhost', 'http://127.0.0.1:5173'])('answers CORS preflights from %s', async (origin) => {
    const answer = await fetch(`${service.url}/api/v1/users`, {
      method: 'OPTIONS',
      headers: { Origin: origin, 'Access-Control-Request-Method': 'GET', 'Access-Control-Request-Headers': 'authorization,accept-language' },
    })
    expect(answer.status).toBe(204)
    expect(answer.headers.get('access-control-allow-origin')).toBe(origin)
    expect(answer.headers.get('access-control-allow-headers')).toMatch(/Authorization/)
  })

  it('gives no CORS grant to other origins', async () => {
    const answer = await fetch(`${service.url}/api/v1/auth/me`, { headers: { Origin: 'http://evil.example' } })
    expect(answer.headers.get('access-control-allow-origin')).toBeNull()
  })

  it('pages lists in the envelope', async () => {
    const body = await (await api('/v1/products?per_page=2&page=2&sort=-id', { auth: token })).json()
    expect(body.success).toBe(true)
    expect(body.products.map((p: { id: number }) => p.id)).toEqual([10, 9])
    expect(body.meta.pagination).toMatchObject({ total: 12, per_page: 2, current_page: 2, last_page: 6 })
    // Past the last page the list is empty, as the real service answers it.
    const past = await (await api('/v1/products?per_page=5&page=4', { auth: token })).json()
    expect(past.products).toEqual([])
    expect(past.meta.pagination).toMatchObject({ total: 12, current_page: 4, last_page: 3, count: 0 })
  })

  it('adds a full-size catalogue on request, sellable and not, and refuses a count that is no whole number', async () => {
    const control = (body: unknown) => fetch(`${service.url}/__control/products`, { method: 'POST', body: JSON.stringify(body) })
    expect((await control({ sellable: -1 })).status).toBe(400)
    expect((await control({ sellable: 2.5 })).status).toBe(400)
    expect(await (await control({ sellable: 1200, unsellable: 40 })).json()).toEqual({ success: true, added: 1240 })
    const sellable = await (await api('/v1/products?per_page=1&filter[is_sale]=1&filter[is_active]=1', { auth: token })).json()
    expect(sellable.meta.pagination.total).toBe(10 + 1200)
    const all = await (await api('/v1/products?per_page=1', { auth: token })).json()
    expect(all.meta.pagination.total).toBe(12 + 1240)
    await fetch(`${service.url}/__control/reset`, { method: 'POST', body: '{}' })
    token = await signIn('admin', 'admin123')
  })

  it('checks the token and the permission as the real service does', async () => {
    expect((await api('/v1/users')).status).toBe(401)
    const cashier = await signIn('cashier', 'cashier123')
    expect((await api('/v1/users', { auth: cashier })).status).toBe(403)
    const me = await (await api('/v1/auth/me', { auth: cashier, headers: { 'Accept-Language': 'uz_latin' } })).json()
    expect(me.user).toMatchObject({ id: 2, permissions: ['show-Sales', 'create-Sale', 'update-Sale', 'cancel-Sale'], roles: [{ name: 'cashier', translated_name: 'Kassir' }] })
    await api('/v1/auth/logout', { method: 'POST', auth: cashier })
    expect((await api('/v1/auth/me', { auth: cashier })).status).toBe(401)
  })

  it('fails the next answer to a path once, as told', async () => {
    await fetch(`${service.url}/__control/fail`, { method: 'POST', body: JSON.stringify({ path: '/v1/roles', status: 422, body: { message: 'M', errors: { name: ['A'] } } }) })
    const failed = await api('/v1/roles', { auth: token })
    expect(failed.status).toBe(422)
    expect(await failed.json()).toEqual({ message: 'M', errors: { name: ['A'] } })
    expect((await api('/v1/roles', { auth: token })).status).toBe(200)
    await fetch(`${service.url}/__control/fail`, { method: 'POST', body: JSON.stringify({ path: '/v1/roles', noAnswer: true }) })
    await expect(api('/v1/roles', { auth: token })).rejects.toThrow()
    const bad = await fetch(`${service.url}/__control/fail`, { method: 'POST', body: JSON.stringify({ status: 500 }) })
    expect(bad.status).toBe(400)
  })

  it('carries a change out and then loses its answer, none or a status, once; a refusal keeps its own answer', async () => {
    const fail = (failure: unknown) => fetch(`${service.url}/__control/fail`, { method: 'POST', body: JSON.stringify(failure) })
    const expense = (comment: string) =>
      api('/v1/cashbox', { method: 'POST', auth: token, body: JSON.stringify({ type: 'expense', payments: [{ payment_type_id: 1, amount: 1000 }], comment }) })
    const comments = async () =>
      ((await (await api('/v1/cashbox?per_page=100&sort=-id', { auth: token })).json()).cashbox as { comment: string }[]).map((row) => row.comment)
    await fail({ path: '/v1/cashbox', method: 'POST', afterWork: true, noAnswer: true })
    await expect(expense('lost after the work')).rejects.toThrow()
    await fail({ path: '/v1/cashbox', method: 'POST', afterWork: true, status: 502, body: { message: 'Bad gateway' } })
    const broken = await expense('answered 502 after the work')
    expect([broken.status, await broken.json()]).toEqual([502, { message: 'Bad gateway' }])
    await fail({ path: '/v1/cashbox', method: 'POST', afterWork: true, noAnswer: true })
    const refused = await api('/v1/cashbox', { method: 'POST', auth: token, body: JSON.stringify({ type: 'expense', payments: [] }) })
    expect(refused.status).toBe(422)
    expect((await expense('answered as usual')).status).toBe(200)
    expect((await comments()).slice(0, 3)).toEqual(['answered as usual', 'answered 502 after the work', 'lost after the work'])
    await fetch(`${service.url}/__control/reset`, { method: 'POST', body: '{}' })
    token = await signIn('admin', 'admin123')
  })

  it('holds a late request unanswered and carries it out only when told, in order, a refusal as its own; a reset drops what is held', async () => {
    const fail = (failure: unknown) => fetch(`${service.url}/__control/fail`, { method: 'POST', body: JSON.stringify(failure) })
    const land = async () => (await (await fetch(`${service.url}/__control/land`, { method: 'POST', body: '{}' })).json()).landed
    const expense = (comment: string, amount = 1000) =>
      api('/v1/cashbox', { method: 'POST', auth: token, body: JSON.stringify({ type: 'expense', payments: [{ payment_type_id: 1, amount }], comment }) })
    const comments = async () =>
      ((await (await api('/v1/cashbox?per_page=100&sort=-id', { auth: token })).json()).cashbox as { comment: string }[]).map((row) => row.comment)
    await fail({ path: '/v1/cashbox', method: 'POST', late: true })
    await expect(expense('late first')).rejects.toThrow()
    await fail({ path: '/v1/cashbox', method: 'POST', late: true })
    await expect(expense('late refused', 0)).rejects.toThrow()
    expect((await expense('answered meanwhile')).status).toBe(200)
    expect((await comments()).slice(0, 1)).toEqual(['answered meanwhile'])
    expect(await land()).toEqual([
      { method: 'POST', path: '/api/v1/cashbox', done: true },
      { method: 'POST', path: '/api/v1/cashbox', done: false, status: 422 },
    ])
    expect(await land()).toEqual([])
    expect((await comments()).slice(0, 2)).toEqual(['late first', 'answered meanwhile'])

    await fail({ path: '/v1/cashbox', method: 'POST', late: true })
    await expect(expense('dropped by the reset')).rejects.toThrow()
    await fetch(`${service.url}/__control/reset`, { method: 'POST', body: '{}' })
    token = await signIn('admin', 'admin123')
    expect(await land()).toEqual([])
    expect(await comments()).not.toContain('dropped by the reset')
  })
})

describe('stand-in service: the query parameters a list takes', () => {
  const ask = async (path: string) => {
    const answer = await api(path, { auth: token })
    return { status: answer.status, body: await answer.json() }
  }

  it.each([
    ['/v1/extras?sort=-id&per_page=50&page=1', 'extras'],
    ['/v1/extras?filter%5Bis_active%5D=true', 'extras'],
    ['/v1/products?filter%5Bname%5D=%D0%9F%D0%BB%D0%BE%D0%B2&filter%5Bis_sale%5D=1&filter%5Bis_active%5D=1', 'products'],
    ['/v1/users?filter%5Bname%5D=admin&sort=-id', 'users'],
    ['/v1/roles?filter%5Bname%5D=%D0%9A%D0%B0%D1%81%D1%81%D0%B8%D1%80', 'roles'],
    ['/v1/debts?status=pending&search=%D0%90%D0%B7%D0%B8%D0%B7&page=1&per_page=15', 'data'],
    ['/v1/cashbox?filter%5Btype%5D=income&include=user,sale,paymentType', 'cashbox'],
    ['/v1/telegram/logs?filter%5Bsuccess%5D=0&include=user', 'logs'],
    ['/v1/sales?filter%5Breceipt_number%5D=1&include=room,payments.paymentType,user', 'sales'],
  ])('serves %s', async (path, key) => {
    const { status, body } = await ask(path)
    expect(status).toBe(200)
    expect(Array.isArray(body[key])).toBe(true)
  })

  it.each([
    ['/v1/extras?filter%5Bname%5D=%D0%A7%D0%B0%D0%B9&sort=-id', 'filter[name]'],
    ['/v1/debts?sort=remaining', 'sort'],
    ['/v1/debts?filter%5Bstatus%5D=paid', 'filter[status]'],
    ['/v1/clients?filter%5Bname%5D=%D0%90%D0%B7%D0%B8%D0%B7', 'filter[name]'],
    ['/v1/products?search=%D0%9F%D0%BB%D0%BE%D0%B2', 'search'],
    ['/v1/users?include=roles', 'include'],
    ['/v1/units?per_page=1', 'per_page'],
    ['/v1/room-orders?page=1', 'page'],
  ])('refuses %s with 400, naming %s', async (path, parameter) => {
    const { status, body } = await ask(path)
    expect(status).toBe(400)
    expect(body.success).toBe(false)
    expect(body.message).toContain(parameter)
  })

  it('refuses before it answers, and says what the list takes', async () => {
    const { body } = await ask('/v1/extras?filter%5Bname%5D=x&page=1')
    expect(body.message).toBe('Query parameter(s) filter[name] not allowed on /v1/extras: it takes page, per_page, sort, filter[is_active].')
    expect((await ask('/v1/units?x=1')).body.message).toBe('Query parameter(s) x not allowed on /v1/units: it takes no query parameters.')
  })

  it('leaves the parameters of a record and of a search as they are', async () => {
    expect((await ask('/v1/sales/stats/products?date=2026-01-01')).status).toBe(200)
    expect((await ask('/v1/clients/search?phone=%2B998901234500')).status).toBe(200)
  })
})

describe('stand-in service: changes as the real service takes them', () => {
  const call = async (method: string, path: string, body?: unknown) => {
    const answer = await api(path, { method, auth: token, body: body === undefined ? undefined : JSON.stringify(body) })
    return { status: answer.status, body: await answer.json() }
  }
  const reset = () => fetch(`${service.url}/__control/reset`, { method: 'POST' })
  const fresh = async () => {
    await reset()
    token = await signIn('admin', 'admin123')
  }
  const names = { ru: 'Плов', uz_latin: 'Palov', uz_cyrillic: 'Палов' }

  // [what, PUT path, body, GET path, the record's key, what it holds afterwards]
  it.each([
    ['a client keeps the second phone and notes it is not sent', '/v1/clients/2', { name: 'Дилноза', phone: '+998935557788' },
      '/v1/clients/2', 'client', { name: 'Дилноза', phone2: '+998712345678', notes: 'Постоянный гость' }],
    ['a client clears the second phone sent empty and the notes sent null', '/v1/clients/2', { name: 'Дилноза', phone: '+998935557788', phone2: '', notes: null },
      '/v1/clients/2', 'client', { phone2: '', notes: '' }],
    ['a user keeps the phone, activity and roles it is not sent', '/v1/users/2', { name: 'Kamola', username: 'cashier' },
      '/v1/users/2', 'user', { name: 'Kamola', phone: '+998901112233', is_active: true, roles: [expect.objectContaining({ id: 2 })] }],
    ['a user clears the phone sent empty', '/v1/users/2', { name: 'Kamola', username: 'cashier', phone: '' }, '/v1/users/2', 'user', { phone: '' }],
    ['a role keeps the permissions and the translation it is not sent', '/v1/roles/2', { translate: { ru: 'Старший кассир' } },
      '/v1/roles/2', 'role', { translate: { ru: 'Старший кассир', uz_latin: 'Kassir', uz_cyrillic: 'Кассир' }, permissions: expect.arrayContaining([expect.objectContaining({ name: 'show-Sales' })]) }],
    ['a role keeps its name when only permissions are sent', '/v1/roles/2', { permissions: [] }, '/v1/roles/2', 'role', { translated_name: 'Кассир', permissions: [] }],
    ['a product keeps everything but the one flag sent', '/v1/products/1', { is_kitchen: false }, '/v1/products/1', 'product',
      { name: 'Плов', price: '45000.00', netto: 'portion', is_sale: true, is_kitchen: false, is_active: true }],
    ['an extra keeps its name when only its activity is sent', '/v1/extras/1', { is_active: false }, '/v1/extras/1', 'extra', { name: 'Караоке', is_active: false }],
    ['a product form sent without the flags keeps them', '/v1/products/6', { name: names, price: 5500, netto: 'pcs' }, '/v1/products/6', 'product',
      { name: 'Плов', price: '5500.00', is_sale: true, is_kitchen: false, is_active: true }],
  ])('%s', async (_, path, body, readPath, key, expected) => {
    await fresh()
    expect((await call('PUT', path, body)).status).toBe(200)
    expect((await call('GET', readPath)).body[key]).toMatchObject(expected)
  })

  const readAll = async (reads: string[]) => Promise.all(reads.map(async (read) => (await call('GET', read)).body))

  /** The change is refused with 422 and a text under `field` (exactly `text` when given), and every read answers as before. */
  async function expectRefused(method: string, path: string, body: unknown, field: string, reads: string[], text?: string) {
    await fresh()
    const before = await readAll(reads)
    const answer = await call(method, path, body)
    expect(answer.status).toBe(422)
    expect(answer.body.errors).toHaveProperty([field])
    if (text !== undefined) expect(answer.body.errors[field]).toEqual([text])
    expect(await readAll(reads)).toEqual(before)
  }

  it.each([
    ['a flag sent as text', 'PUT', '/v1/products/1', { is_sale: 'false' }, 'is_sale', ['/v1/products/1']],
    ['a flag sent as a number', 'PUT', '/v1/extras/1', { is_active: 0 }, 'is_active', ['/v1/extras/1']],
    ['a new extra with a flag as text', 'POST', '/v1/extras', { name: names, is_active: 'true' }, 'is_active', ['/v1/extras?per_page=50']],
    ['a user activity sent as text', 'PUT', '/v1/users/2', { name: 'Kamola', username: 'cashier', is_active: 'false' }, 'is_active', ['/v1/users/2']],
    ['an empty password on a user edit', 'PUT', '/v1/users/2', { name: 'Kamola', username: 'cashier', password: '', password_confirmation: '' }, 'password', ['/v1/users/2']],
    ['a client edit without the phone', 'PUT', '/v1/clients/2', { name: 'Дилноза' }, 'phone', ['/v1/clients/2']],
    ['a role edit that empties the Russian name', 'PUT', '/v1/roles/2', { translate: { ru: ' ' } }, 'translate.ru', ['/v1/roles/2']],
  ])('refuses %s with a field text and changes nothing', async (_, method, path, body, field, reads) => {
    await expectRefused(method, path, body, field, reads)
  })

  // Every text field of every resource: another kind of value is refused, nested ones under their dotted key.
  const sales = ['/v1/sales?per_page=100', '/v1/clients?per_page=100', '/v1/debts?per_page=100', '/v1/cashbox?per_page=100']
  const sale = { sale_type: 'takeaway', items: [{ product_id: 1, quantity: 1 }], extras: [], payments: [], discount: 0 }
  const newClient = { client_name: 'Otabek', client_phone: '+998970001122' }
  const checkout = '/v1/room-orders/2/checkout'
  const board = ['/v1/room-orders', ...sales]
  it.each([
    ['a sign-in name', 'POST', '/v1/auth/login', { username: 1, password: 'admin123' }, 'username', []],
    ['a cash box comment', 'POST', '/v1/cashbox', { type: 'encashment', payments: [{ payment_type_id: 1, amount: 1000 }], comment: 5 }, 'comment', sales],
    ['a client name', 'PUT', '/v1/clients/2', { name: 7, phone: '+998935557788' }, 'name', ['/v1/clients/2']],
    ['a second phone', 'PUT', '/v1/clients/2', { name: 'Дилноза', phone: '+998935557788', phone2: 998712345678 }, 'phone2', ['/v1/clients/2']],
    ['repayment notes', 'POST', '/v1/debts/1/pay', { amount: 1000, payment_type_id: 1, notes: ['x'] }, 'notes', ['/v1/debts/1']],
    ['an extra name', 'POST', '/v1/extras', { name: { ...names, uz_latin: 5 }, is_active: true }, 'name.uz_latin', ['/v1/extras?per_page=50']],
    ['a product name', 'PUT', '/v1/products/1', { name: { ...names, ru: 5 }, price: 45000, netto: 'portion' }, 'name.ru', ['/v1/products/1']],
    ['a role name', 'PUT', '/v1/roles/2', { translate: { ru: 5 } }, 'translate.ru', ['/v1/roles/2']],
    ['a role translation', 'POST', '/v1/roles', { translate: { ru: 'Повар', uz_cyrillic: 7 }, permissions: [] }, 'translate.uz_cyrillic', ['/v1/roles?per_page=50']],
    ['a user phone', 'PUT', '/v1/users/2', { name: 'Kamola', username: 'cashier', phone: 901112233 }, 'phone', ['/v1/users/2']],
    ['the note of a room opened', 'POST', '/v1/room-orders/1/open', { note: 4 }, 'note', ['/v1/room-orders/1']],
    ['the note of a room booked', 'POST', '/v1/room-orders/1/book', { note: true }, 'note', ['/v1/room-orders/1']],
    ['checkout notes', 'POST', checkout, { payments: [], notes: 12, debt: { client_id: 1 } }, 'notes', board],
    ['the second phone of a checkout debt', 'POST', checkout, { payments: [], debt: { ...newClient, client_phone2: 998712345678 } }, 'debt.client_phone2', board],
    ['the client notes of a checkout debt', 'POST', checkout, { payments: [], debt: { ...newClient, client_notes: { text: 'x' } } }, 'debt.client_notes', board],
    ['the notes of a checkout debt', 'POST', checkout, { payments: [], debt: { client_id: 1, notes: 5 } }, 'debt.notes', board],
    ['the name of a checkout debt client', 'POST', checkout, { payments: [], debt: { ...newClient, client_name: 5 } }, 'debt.client_name', board],
    ['sale notes', 'POST', '/v1/sales', { ...sale, notes: 5 }, 'notes', sales],
    ['the second phone of a sale debt', 'POST', '/v1/sales', { ...sale, debt: { ...newClient, client_phone2: 1 } }, 'debt.client_phone2', sales],
    ['the client notes of a sale debt', 'POST', '/v1/sales', { ...sale, debt: { ...newClient, client_notes: false } }, 'debt.client_notes', sales],
    ['the notes of a sale debt', 'POST', '/v1/sales', { ...sale, debt: { client_id: 1, notes: [] } }, 'debt.notes', sales],
    ['the phone of a sale debt client', 'POST', '/v1/sales', { ...sale, debt: { ...newClient, client_phone: 998970001122 } }, 'debt.client_phone', sales],
    ['notes of a sale edit', 'PUT', '/v1/sales/3', { notes: 5 }, 'notes', sales],
    ['the second phone of a completion', 'POST', '/v1/sales/3/complete-pending', { payments: [], discount: 0, ...newClient, client_phone2: 1 }, 'client_phone2', sales],
    ['the client notes of a completion', 'POST', '/v1/sales/3/complete-pending', { payments: [], discount: 0, ...newClient, client_notes: 1 }, 'client_notes', sales],
    ['the debt notes of a completion', 'POST', '/v1/sales/3/complete-pending', { payments: [], discount: 0, client_id: 1, debt_notes: 1 }, 'debt_notes', sales],
  ])('refuses %s sent as another kind than text, with the field text of the service', async (_, method, path, body, field, reads) => {
    await expectRefused(method, path, body, field, reads, `The ${field} must be a string.`)
  })

  // A create is given no flag it is not sent; a change keeps them (above).
  it.each([
    ['a product without is_kitchen', '/v1/products', { name: names, price: 1000, netto: 'pcs', is_sale: true, is_active: true }, 'is_kitchen', '/v1/products?per_page=100'],
    ['a product with is_sale null', '/v1/products', { name: names, price: 1000, netto: 'pcs', is_sale: null, is_kitchen: false, is_active: true }, 'is_sale', '/v1/products?per_page=100'],
    ['an extra without is_active', '/v1/extras', { name: names }, 'is_active', '/v1/extras?per_page=50'],
    ['a user without is_active', '/v1/users', { name: 'Nodira', username: 'nodira', password: 'secret1', password_confirmation: 'secret1', roles: [] }, 'is_active', '/v1/users?per_page=50'],
  ])('refuses to create %s', async (_, path, body, field, read) => {
    await expectRefused('POST', path, body, field, [read], `The ${field} field is required.`)
  })

  // Optional texts sent null are taken, as when they are left out.
  it.each([
    ['a sale with null notes and a debt with null texts', '/v1/sales', { ...sale, notes: null, debt: { ...newClient, client_phone2: null, client_notes: null, notes: null } }],
    ['a completion with null debt texts', '/v1/sales/3/complete-pending', { payments: [], discount: 0, ...newClient, client_phone2: null, client_notes: null, debt_notes: null }],
    ['a checkout with null notes', checkout, { payments: [], notes: null, debt: { client_id: 1, notes: null } }],
    ['a room opened with a null note', '/v1/room-orders/1/open', { note: null }],
    ['a room booked with a null note', '/v1/room-orders/1/book', { note: null }],
  ])('takes %s', async (_, path, body) => {
    await fresh()
    expect((await call('POST', path, body)).status).toBe(200)
  })

  // [what, method, path, body, the translations stored]
  it.each([
    ['a new role keeps an empty translation empty', 'POST', '/v1/roles', { translate: { ru: 'Повар', uz_latin: 'Oshpaz', uz_cyrillic: '' }, permissions: [] },
      { ru: 'Повар', uz_latin: 'Oshpaz', uz_cyrillic: '' }],
    ['a new role sent only the Russian name has no translations', 'POST', '/v1/roles', { translate: { ru: 'Повар' }, permissions: [] },
      { ru: 'Повар', uz_latin: '', uz_cyrillic: '' }],
    ['a role edit empties one translation and keeps the other', 'PUT', '/v1/roles/2', { translate: { ru: 'Кассир', uz_latin: ' ' } },
      { ru: 'Кассир', uz_latin: '', uz_cyrillic: 'Кассир' }],
    ['a role edit clears a translation sent null', 'PUT', '/v1/roles/2', { translate: { ru: 'Кассир', uz_latin: 'Kassir', uz_cyrillic: null } },
      { ru: 'Кассир', uz_latin: 'Kassir', uz_cyrillic: '' }],
  ])('%s, never the Russian name in its place', async (_, method, path, body, translate) => {
    await fresh()
    const answer = await call(method, path, body)
    expect(answer.status).toBe(200)
    expect((await call('GET', `/v1/roles/${answer.body.role.id}`)).body.role.translate).toEqual(translate)
  })

  // Amounts are counted in whole thousandths, as the service stores them: no binary drift in a sum.
  describe('money', () => {
    const weighed = async (price: number) =>
      (await call('POST', '/v1/products', { name: names, price, netto: 'kg', is_sale: true, is_kitchen: false, is_active: true })).body.product.id
    /** Lines of weighed products, each [price a kilogram, grams]. */
    const weighedLines = async (lines: Array<[number, number]>) => {
      const items = []
      for (const [price, quantity] of lines) items.push({ product_id: await weighed(price), quantity })
      return items
    }
    // 18 001 × 101 g + 12 345 × 200 g + 7 777 × 333 g: 1818.101 + 2469 + 2589.741 = 6876.842 due.
    const example = () => weighedLines([[18001, 101], [12345, 200], [7777, 333]])
    const cash = (amount: number) => [{ payment_type_id: 1, amount }]

    it('answers a pending sale of weighed lines with its exact due, and completes it paid exactly that', async () => {
      await fresh()
      const pending = (await call('POST', '/v1/sales', { ...sale, items: await example() })).body.sale
      expect(pending.items.map((line: { total: string }) => line.total)).toEqual(['1818.101', '2469.00', '2589.741'])
      expect([pending.status, pending.total]).toEqual(['pending', '6876.842'])
      const answer = await call('POST', `/v1/sales/${pending.id}/complete-pending`, { payments: cash(6876.842), discount: 0 })
      expect(answer.status).toBe(200)
      expect([answer.body.sale.status, answer.body.sale.payments[0].amount]).toEqual(['completed', '6876.842'])
    })

    it.each([
      { what: 'paid exactly at once', payments: cash(6876.842), status: 'completed', owed: '0.00' },
      { what: 'paid in rows that add up exactly', payments: [{ payment_type_id: 1, amount: 0.1 }, { payment_type_id: 2, amount: 6876.742 }], status: 'completed', owed: '0.00' },
      { what: 'paid in part, the rest left as debt', payments: cash(1000.001), debt: { client_id: 1 }, status: 'completed', owed: '5876.841' },
      { what: 'paid a thousandth short, without debt', payments: cash(6876.841), status: 'pending', owed: '0.00' },
      { what: 'paid a hundredth over, as a till rounds', payments: cash(6876.852), status: 'completed', owed: '0.00' },
      { what: 'paid in full with a debtor given as well', payments: cash(6876.842), debt: { client_id: 1 }, status: 'completed', owed: '0.00' },
      { what: 'saved with no payment', payments: [], status: 'pending', owed: '0.00' },
    ])('a create of the weighed sale $what leaves it $status, owing $owed', async ({ payments, debt, status, owed }) => {
      await fresh()
      const answer = await call('POST', '/v1/sales', { ...sale, items: await example(), payments, ...(debt ? { debt } : {}) })
      expect(answer.status).toBe(200)
      expect([answer.body.sale.status, answer.body.sale.debt_remaining]).toEqual([status, owed])
    })

    it.each([
      { what: 'a thousandth beyond the rounding', payments: cash(6876.853) },
      { what: 'in two rows that together pay more', payments: [{ payment_type_id: 1, amount: 6000 }, { payment_type_id: 2, amount: 1000 }] },
      { what: 'beyond it with a debtor given', payments: cash(7000), debt: { client_id: 1 } },
    ])('refuses a create of the weighed sale paid $what with 422, and records nothing', async ({ payments, debt }) => {
      await fresh()
      const items = await example()
      const before = await readAll(board)
      const answer = await call('POST', '/v1/sales', { ...sale, items, payments, ...(debt ? { debt } : {}) })
      expect([answer.status, answer.body.errors]).toEqual([422, { payments: ['The payments may not exceed the total.'] }])
      expect(await readAll(board)).toEqual(before)
    })

    it.each([
      [18001.101, '18001.101'],
      [18001.5, '18001.50'],
      [18001, '18001.00'],
    ])('answers a price stored as %d with the places it was stored with: %s', async (price, shown) => {
      await fresh()
      expect((await call('GET', `/v1/products/${await weighed(price)}`)).body.product.price).toBe(shown)
    })

    it('rounds a weighed line to the thousandth, as the interface counts it', async () => {
      await fresh()
      const answer = await call('POST', '/v1/sales', { ...sale, items: await weighedLines([[12345.678, 7]]) })
      expect(answer.body.sale.items[0].total).toBe('86.42')
    })

    it('answers the room board with numbers and its lines with texts, to the thousandth', async () => {
      await fresh()
      const [line] = await weighedLines([[18001, 101]])
      expect((await call('POST', '/v1/room-orders', { room_id: 2, ...line })).status).toBe(200)
      const room = (await call('GET', '/v1/room-orders/2')).body.room
      expect(room.orders.at(-1)).toMatchObject({ price: '18001.00', total: '1818.101' })
      expect([room.orders_total, room.subtotal, room.service_fee, room.total]).toEqual([271818.101, 321818.101, 27000, 348818.101])
    })

    it('completes a sale left pending whose payments cover it, to the thousandth', async () => {
      await fresh()
      const made = await fetch(`${service.url}/__control/pending-sale`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
        body: JSON.stringify({ ...sale, items: await example(), payments: cash(6876.842) }),
      }).then((r) => r.json())
      expect(made.sale.status).toBe('pending')
      const answer = await call('POST', `/v1/sales/${made.sale.id}/complete`)
      expect([answer.status, answer.body.sale.status]).toEqual([200, 'completed'])
    })

    it('leaves the next create pending though paid in full, however it reaches the service; the one after is completed', async () => {
      await fresh()
      const control = (path: string, body?: unknown) =>
        fetch(`${service.url}/__control/${path}`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body ?? {}) })
      const paid = async () => ({ ...sale, items: await example(), payments: cash(6876.842) })
      expect((await control('leave-pending', { count: 0 })).status).toBe(400)

      expect((await control('leave-pending')).status).toBe(200)
      const answered = (await call('POST', '/v1/sales', await paid())).body.sale
      const after = (await call('POST', '/v1/sales', await paid())).body.sale
      expect([answered.status, (await call('GET', `/v1/sales/${answered.id}`)).body.sale.status, after.status]).toEqual(['pending', 'pending', 'completed'])

      // Held on its way and landed later: left pending all the same.
      await control('leave-pending')
      await control('fail', { path: '/v1/sales', method: 'POST', late: true })
      await call('POST', '/v1/sales', await paid()).catch(() => undefined)
      await control('land')
      const landed = (await call('GET', '/v1/sales?per_page=1&sort=-id')).body.sales[0]
      expect([landed.id, landed.status]).toEqual([after.id + 1, 'pending'])
      // Its completion is the service's usual one.
      expect((await call('POST', `/v1/sales/${landed.id}/complete`)).body.sale.status).toBe('completed')
      expect((await call('POST', `/v1/sales/${landed.id}/complete`)).status).toBe(422)
    })

    // Sale 3 is pending with 64 000 due; room 2 is occupied with 347 000 due.
    it.each([
      { what: 'a completion of a sale with nothing paid', make: async () => ({ path: '/v1/sales/3/complete' }) },
      {
        what: 'a completion of a sale paid a thousandth short',
        make: async () => {
          const made = (await call('POST', '/v1/sales', { ...sale, items: await weighedLines([[18001, 101]]), payments: cash(1818.1) })).body.sale
          expect(made.status).toBe('pending')
          return { path: `/v1/sales/${made.id}/complete` }
        },
      },
      { what: 'a completion with payments a thousandth short', make: async () => ({ path: '/v1/sales/3/complete-pending', body: { payments: cash(63999.999), discount: 0 } }) },
      { what: 'a checkout a thousandth short', make: async () => ({ path: checkout, body: { payments: cash(346999.999), discount: 0 } }) },
    ])('refuses $what with 422, saying why, and records nothing', async ({ make }) => {
      await fresh()
      const { path, body } = (await make()) as { path: string; body?: unknown }
      const before = await readAll(board)
      const answer = await call('POST', path, body)
      expect(answer.status).toBe(422)
      expect(JSON.stringify(answer.body)).toMatch(/do not cover the total/)
      expect(await readAll(board)).toEqual(before)
    })
  })

  // Bodies the interface never sends: amounts of 0 or below where a payment is meant, quantities
  // of 0 or below, discounts below 0, amounts finer than a thousandth or beyond the bound.
  const roomLine = '/v1/room-orders/1'
  it.each([
    ['a sale paid 0', 'POST', '/v1/sales', { ...sale, payments: [{ payment_type_id: 1, amount: 0 }] }, 'payments.0.amount'],
    ['a sale paid below 0', 'POST', '/v1/sales', { ...sale, payments: [{ payment_type_id: 1, amount: -5000 }] }, 'payments.0.amount'],
    ['a sale paid less than a thousandth', 'POST', '/v1/sales', { ...sale, payments: [{ payment_type_id: 1, amount: 0.0004 }] }, 'payments.0.amount'],
    ['a sale paid beyond the bound', 'POST', '/v1/sales', { ...sale, payments: [{ payment_type_id: 1, amount: 1e12 }] }, 'payments.0.amount'],
    ['a sale line of 0', 'POST', '/v1/sales', { ...sale, items: [{ product_id: 1, quantity: 0 }] }, 'items.0.quantity'],
    ['a sale line below 0', 'POST', '/v1/sales', { ...sale, items: [{ product_id: 1, quantity: -2 }] }, 'items.0.quantity'],
    ['a weighed sale line beyond a tonne', 'POST', '/v1/sales', { ...sale, items: [{ product_id: 2, quantity: 1_000_001 }] }, 'items.0.quantity'],
    ['a sale discount below 0', 'POST', '/v1/sales', { ...sale, discount: -1 }, 'discount'],
    ['a sale discount finer than a thousandth', 'POST', '/v1/sales', { ...sale, discount: 0.0001 }, 'discount'],
    ['a sale extra priced below 0', 'POST', '/v1/sales', { ...sale, extras: [{ extra_id: 1, price: -1 }] }, 'extras.0.price'],
    ['a sale edit with a line of 0', 'PUT', '/v1/sales/3', { items: [{ product_id: 3, quantity: 0 }], extras: [], discount: 0 }, 'items.0.quantity'],
    ['a sale edit with a discount below 0', 'PUT', '/v1/sales/3', { items: [{ product_id: 3, quantity: 2 }], extras: [], discount: -100 }, 'discount'],
    ['a completion paid 0', 'POST', '/v1/sales/3/complete-pending', { payments: [{ payment_type_id: 1, amount: 0 }], discount: 0 }, 'payments.0.amount'],
    ['a completion with a discount below 0', 'POST', '/v1/sales/3/complete-pending', { payments: [{ payment_type_id: 1, amount: 64000 }], discount: -1 }, 'discount'],
    ['a room line of 0', 'POST', '/v1/room-orders', { room_id: 2, product_id: 1, quantity: 0 }, 'quantity'],
    ['a room line below 0', 'POST', '/v1/room-orders', { room_id: 2, product_id: 1, quantity: -1 }, 'quantity'],
    ['a room line changed to 0', 'PUT', roomLine, { quantity: 0 }, 'quantity'],
    ['a room line changed below 0', 'PUT', roomLine, { quantity: -3 }, 'quantity'],
    ['a checkout paid 0', 'POST', checkout, { payments: [{ payment_type_id: 1, amount: 0 }], debt: { client_id: 1 } }, 'payments.0.amount'],
    ['a checkout with a discount below 0', 'POST', checkout, { payments: [{ payment_type_id: 1, amount: 347000 }], discount: -1 }, 'discount'],
    ['a repayment of 0', 'POST', '/v1/debts/1/pay', { amount: 0, payment_type_id: 1 }, 'amount'],
    ['a repayment below 0', 'POST', '/v1/debts/1/pay', { amount: -1000, payment_type_id: 1 }, 'amount'],
    ['a repayment finer than a thousandth', 'POST', '/v1/debts/1/pay', { amount: 1000.0001, payment_type_id: 1 }, 'amount'],
    ['an expense of 0', 'POST', '/v1/cashbox', { type: 'expense', payments: [{ payment_type_id: 1, amount: 0 }], comment: 'Хлеб' }, 'payments.0.amount'],
    ['an expense below 0', 'POST', '/v1/cashbox', { type: 'expense', payments: [{ payment_type_id: 1, amount: -1000 }], comment: 'Хлеб' }, 'payments.0.amount'],
    ['an expense whose rows of one type take more than it holds', 'POST', '/v1/cashbox',
      { type: 'expense', payments: [{ payment_type_id: 1, amount: 500000 }, { payment_type_id: 1, amount: 500000 }], comment: 'Хлеб' }, 'payments.1.amount'],
  ])('refuses %s with a field text and records nothing', async (_, method, path, body, field) => {
    await expectRefused(method, path, body, field, board)
  })

  it('refuses a body that is no JSON object', async () => {
    const answer = await call('PUT', '/v1/clients/2', ['Дилноза'])
    expect([answer.status, answer.body.success]).toEqual([422, false])
  })

  it.each(['0', '', '-3', '1.5', 'abc', '1e3'])('refuses to clear the Telegram log with days=%s and keeps every entry', async (days) => {
    await fresh()
    const answer = await call('POST', `/v1/telegram/logs/clear?days=${encodeURIComponent(days)}`)
    expect(answer.status).toBe(422)
    expect(answer.body.errors).toHaveProperty('days')
    expect((await call('GET', '/v1/telegram/logs')).body.meta.pagination.total).toBe(22)
  })
})

