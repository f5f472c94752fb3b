// The stand-in service on a free loopback port, with the interface's client pointed at it.
import { afterAll, beforeAll, beforeEach } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { apiClient } from '@/core/api/client'
import { startFakeService, type FakeService } from '../../fake-service/server.js'
import type { InjectedFailure } from '../../e2e/harness'

export interface LoggedRequest {
  method: string
  path: string
  query: string
  body: any
}

export interface Service {
  url: string
  /** Signs in through the service and keeps the token where the client reads it. */
  signIn(username?: string): Promise<void>
  failNext(failure: InjectedFailure): Promise<void>
  /** Requests received since the last reset, optionally only those to one path. */
  requests(path?: string, method?: string): Promise<LoggedRequest[]>
  /** Calls the service directly, as the signed-in user, outside any store. */
  call(method: string, path: string, body?: unknown): Promise<any>
  /** Adds a full-size catalogue: that many products on sale, and others that are not. */
  addProducts(sellable: number, unsellable?: number): Promise<void>
}

const PASSWORDS: Record<string, string> = { admin: 'admin123', cashier: 'cashier123', manager: 'manager123' }

/** Starts the service for the file; each test gets a fresh seed, a fresh Pinia and user 1 signed in. */
export function useService(): Service {
  let handle: FakeService
  const control = (path: string, init?: RequestInit) =>
    fetch(`${handle.url}/__control/${path}`, { headers: { 'Content-Type': 'application/json' }, ...init }).then((r) => r.json())

  const service: Service = {
    get url() {
      return handle.url
    },
    async signIn(username = 'admin') {
      const answer = await fetch(`${handle.url}/api/v1/auth/login`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ username, password: PASSWORDS[username] }),
      }).then((r) => r.json())
      localStorage.setItem('auth_token', answer.token)
    },
    async failNext(failure) {
      await control('fail', { method: 'POST', body: JSON.stringify(failure) })
    },
    async requests(path, method) {
      const { requests } = await control('requests')
      return (requests as LoggedRequest[]).filter(
        (r) => (!path || r.path === `/api${path}`) && (!method || r.method === method),
      )
    },
    async call(method, path, body) {
      const answer = await fetch(`${handle.url}/api${path}`, {
        method,
        headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${localStorage.getItem('auth_token')}` },
        body: body === undefined ? undefined : JSON.stringify(body),
      })
      return answer.json()
    },
    async addProducts(sellable, unsellable = 0) {
      await control('products', { method: 'POST', body: JSON.stringify({ sellable, unsellable }) })
    },
  }

  beforeAll(async () => {
    handle = await startFakeService()
    apiClient.defaults.baseURL = `${handle.url}/api`
  })
  afterAll(async () => {
    await handle?.close()
  })
  beforeEach(async () => {
    setActivePinia(createPinia())
    localStorage.clear()
    await control('reset', { method: 'POST' })
    await service.signIn('admin')
  })
  return service
}

/** The query of a logged request as an object. */
export const queryOf = (request: LoggedRequest) => Object.fromEntries(new URLSearchParams(request.query))
