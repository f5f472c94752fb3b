// What the catalogue's browser tests do straight against the stand-in service: sign in, add records, add users.
import type { Page } from 'playwright-core'
import { SEEDED, type Stand } from './harness'

export async function serviceCall(stand: Stand, token: string, method: string, path: string, body?: unknown) {
  const response = await fetch(`${stand.serviceUrl}/api${path}`, {
    method,
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}`, 'Accept-Language': 'ru' },
    body: body === undefined ? undefined : JSON.stringify(body),
  })
  return response.json()
}

export async function adminToken(stand: Stand): Promise<string> {
  const response = await fetch(`${stand.serviceUrl}/api/v1/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username: SEEDED.admin.username, password: SEEDED.admin.password }),
  })
  return (await response.json()).token
}

/** A user whose one role holds exactly these permissions. */
export async function addUserWith(stand: Stand, username: string, permissions: string[]) {
  const token = await adminToken(stand)
  const all = (await serviceCall(stand, token, 'GET', '/v1/permissions')).permissions as { id: number; name: string }[]
  const ids = all.filter((p) => permissions.includes(p.name)).map((p) => p.id)
  const role = (await serviceCall(stand, token, 'POST', '/v1/roles', { translate: { ru: username }, permissions: ids })).role
  const password = 'secret123'
  await serviceCall(stand, token, 'POST', '/v1/users', {
    name: username,
    username,
    password,
    password_confirmation: password,
    is_active: true,
    roles: [role.id],
  })
  return { username, password }
}

/** The service's requests to one path, a method and a path such as "GET /api/v1/products". */
export async function requestsTo(stand: Stand, method: string, path: string) {
  return (await stand.requests()).filter((r) => r.method === method && r.path === path)
}

/** The count once the page has stopped asking: longer than the search debounce and a slow answer. */
export async function settledCount(page: Page, count: () => Promise<number>) {
  let before = -1
  let now = await count()
  while (now !== before) {
    await page.waitForTimeout(800)
    before = now
    now = await count()
  }
  return now
}

/** Lines the page wrote to its console as errors. */
export function consoleErrors(page: Page): string[] {
  const lines: string[] = []
  page.on('console', (message) => {
    if (message.type() === 'error') lines.push(message.text())
  })
  return lines
}
