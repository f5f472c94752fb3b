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
    expect(body.products.map((p: { id: number }) => p.id)).toEqual([3, 2])
    expect(body.meta.pagination).toMatchObject({ total: 5, per_page: 2, current_page: 2, last_page: 3 })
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
})
