import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { AxiosError } from 'axios'
import { authApi, type AuthUser } from '@/core/api/auth'
import { userHasPermission } from '@/core/permissions'
import { decideNavigation, signInGuard } from '@/core/router/guard'
import { handSignInNavigation, useAuthStore } from '@/core/stores/auth'

const cashier: AuthUser = { id: 7, name: 'Kamola Karimova', permissions: ['show-Sales', 'create-Sale'], roles: [] }
const root: AuthUser = { id: 1, name: 'Admin', permissions: [], roles: [] }

function failure(status: number | undefined): AxiosError {
  const response = status === undefined ? undefined : { status, data: {}, statusText: '', headers: {}, config: {} as never }
  return new AxiosError('failed', 'ERR', undefined, null, response)
}

// The store opens pages through what the application hands it, never through a router of its own.
const navigate = vi.fn<(page: string) => Promise<unknown>>()

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  vi.restoreAllMocks()
  navigate.mockReset().mockResolvedValue(undefined)
  handSignInNavigation(navigate)
})

describe('hasPermission', () => {
  it.each([
    [root, 'delete-User', true],
    [root, 'anything-at-all', true],
    [cashier, 'show-Sales', true],
    [cashier, 'show-sales', false],
    [cashier, 'Show-Sales', false],
    [cashier, 'show-Cashbox', false],
    [null, 'show-Sales', false],
  ])('%# user %o asking %s gives %s', (user, name, granted) => {
    expect(userHasPermission(user, name)).toBe(granted)
  })
})

describe('navigation decisions', () => {
  const to = (name: string, meta: Record<string, unknown>) => ({ name, meta: { layout: 'default', requiresAuth: true, ...meta } }) as never
  const grants = (...names: string[]) => (name: string) => names.includes(name)
  it.each([
    ['no token, protected page', null, grants(), to('users', { permission: 'show-Users' }), { name: 'login' }],
    ['no token, dashboard', null, grants(), to('dashboard', {}), { name: 'login' }],
    ['no token, sign-in page', null, grants(), to('login', { requiresAuth: false }), true],
    ['token, sign-in page', 't', grants(), to('login', { requiresAuth: false }), { name: 'dashboard' }],
    ['token, missing permission', 't', grants('show-Sales'), to('cashbox', { permission: 'show-Cashbox' }), { name: 'dashboard' }],
    ['token, granted permission', 't', grants('show-Cashbox'), to('cashbox', { permission: 'show-Cashbox' }), true],
    ['token, page without permission', 't', grants(), to('dashboard', {}), true],
    ['meta without requiresAuth counts as protected', null, grants(), { name: 'x', meta: {} } as never, { name: 'login' }],
  ])('%s', (_name, token, hasPermission, target, expected) => {
    expect(decideNavigation({ token, hasPermission }, target)).toEqual(expected)
  })

  it('restores the stored user before judging, and without one refuses gated pages', () => {
    localStorage.setItem('auth_token', 't')
    const gated = { name: 'cashbox', meta: { requiresAuth: true, layout: 'default', permission: 'show-Cashbox' } } as never
    setActivePinia(createPinia())
    expect(signInGuard(useAuthStore(), gated)).toEqual({ name: 'dashboard' })
    localStorage.setItem('user', JSON.stringify({ ...cashier, permissions: ['show-Cashbox'] }))
    setActivePinia(createPinia())
    expect(signInGuard(useAuthStore(), gated)).toBe(true)
    expect(useAuthStore().user?.name).toBe('Kamola Karimova')
  })
})

describe('store auth', () => {
  it.each([
    ['in the past', '2020-01-01T00:00:00Z', true],
    ['in the future', '2999-01-01T00:00:00Z', false],
    ['not a date', 'whenever', false],
  ])('an expiry %s counts as expired: %s', (_name, expiresAt, expired) => {
    localStorage.setItem('token_expires_at', expiresAt)
    expect(useAuthStore().isTokenExpired).toBe(expired)
  })

  it('judges the expiry against the clock at each read, not once', () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    try {
      vi.setSystemTime(new Date('2030-05-01T09:59:59Z'))
      for (const [key, value] of [['auth_token', 't'], ['user', JSON.stringify(cashier)], ['token_expires_at', '2030-05-01T10:00:00Z']])
        localStorage.setItem(key, value)
      const auth = useAuthStore()
      auth.initializeFromStorage()
      expect([auth.isTokenExpired, auth.isAuthenticated]).toEqual([false, true])
      vi.setSystemTime(new Date('2030-05-01T10:00:00Z'))
      expect([auth.isTokenExpired, auth.isAuthenticated]).toEqual([true, false])
      expect([useAuthStore().isTokenExpired, useAuthStore().isAuthenticated]).toEqual([true, false])
      // The guard sees it too: the next navigation drops the sign-in.
      expect(signInGuard(useAuthStore(), { name: 'dashboard', meta: { requiresAuth: true, layout: 'default' } } as never)).toBe(true)
      auth.user = null
      expect(signInGuard(useAuthStore(), { name: 'dashboard', meta: { requiresAuth: true, layout: 'default' } } as never)).toEqual({ name: 'login' })
      expect(localStorage.getItem('auth_token')).toBeNull()
    } finally {
      vi.useRealTimers()
    }
  })

  it('drops an expired sign-in at restore', () => {
    localStorage.setItem('auth_token', 't')
    localStorage.setItem('user', JSON.stringify(cashier))
    localStorage.setItem('token_expires_at', '2020-01-01T00:00:00Z')
    const auth = useAuthStore()
    auth.initializeFromStorage()
    expect(auth.token).toBeNull()
    expect(['auth_token', 'user', 'token_expires_at'].map((k) => localStorage.getItem(k))).toEqual([null, null, null])
  })

  it.each(['{not json', '42', 'null'])('removes an unreadable stored user %j', (stored) => {
    localStorage.setItem('auth_token', 't')
    localStorage.setItem('user', stored)
    const auth = useAuthStore()
    auth.initializeFromStorage()
    expect(auth.user).toBeNull()
    expect(localStorage.getItem('user')).toBeNull()
    expect(auth.token).toBe('t')
  })

  it('signs in: state, storage, then the dashboard', async () => {
    vi.spyOn(authApi, 'login').mockResolvedValue({ success: true, token: 'tok', user: cashier, expires_at: '2999-01-01T00:00:00Z' })
    let arrived: (value?: unknown) => void = () => undefined
    navigate.mockReturnValue(new Promise((resolve) => (arrived = resolve)))
    const auth = useAuthStore()
    let settled = false
    const signingIn = auth.login({ username: 'cashier', password: ' ' }).then(() => (settled = true))
    await vi.waitFor(() => expect(navigate).toHaveBeenCalled())
    // It waits for the dashboard to open.
    expect([settled, auth.loading]).toEqual([false, true])
    arrived()
    await signingIn
    expect(auth.loading).toBe(false)
    expect(auth.isAuthenticated).toBe(true)
    expect(localStorage.getItem('auth_token')).toBe('tok')
    expect(JSON.parse(localStorage.getItem('user')!)).toEqual(cashier)
    expect(localStorage.getItem('token_expires_at')).toBe('2999-01-01T00:00:00Z')
    expect(navigate.mock.calls).toEqual([['dashboard']])
  })

  it('a refused sign-in sets the error and keeps storage empty', async () => {
    const refused = failure(422)
    vi.spyOn(authApi, 'login').mockRejectedValue(refused)
    const auth = useAuthStore()
    await expect(auth.login({ username: 'a', password: 'b' })).rejects.toBe(refused)
    expect(auth.error).toBe('Произошла ошибка')
    expect(auth.loading).toBe(false)
    expect(localStorage.getItem('auth_token')).toBeNull()
    expect(navigate).not.toHaveBeenCalled()
  })

  it('signs out even when the service cannot be reached', async () => {
    for (const key of ['auth_token', 'user', 'token_expires_at']) localStorage.setItem(key, 'x')
    localStorage.setItem('locale', 'uz_latin')
    vi.spyOn(authApi, 'logout').mockRejectedValue(failure(undefined))
    const auth = useAuthStore()
    await auth.logout()
    expect(auth.token).toBeNull()
    expect(['auth_token', 'user', 'token_expires_at'].map((k) => localStorage.getItem(k))).toEqual([null, null, null])
    expect(localStorage.getItem('locale')).toBe('uz_latin')
    expect(navigate.mock.calls).toEqual([['login']])
  })

  it.each([
    [401, true],
    [500, false],
  ])('fetchUser and refreshUser sign out on %i only', async (status, signsOut) => {
    localStorage.setItem('auth_token', 't')
    vi.spyOn(authApi, 'me').mockRejectedValue(failure(status))
    vi.spyOn(authApi, 'logout').mockResolvedValue({ success: true })
    const auth = useAuthStore()
    await auth.fetchUser()
    expect(auth.token === null).toBe(signsOut)
    expect(auth.loading).toBe(false)
    auth.token = 't'
    await expect(auth.refreshUser()).resolves.toBe(false)
    expect(auth.token === null).toBe(signsOut)
  })

  it('refreshUser stores the fresh user and tells it worked', async () => {
    localStorage.setItem('auth_token', 't')
    vi.spyOn(authApi, 'me').mockResolvedValue({ success: true, user: root })
    const auth = useAuthStore()
    await expect(auth.refreshUser()).resolves.toBe(true)
    expect(auth.isSuperAdmin).toBe(true)
    expect(JSON.parse(localStorage.getItem('user')!)).toEqual(root)
    setActivePinia(createPinia())
    await expect(useAuthStore().refreshUser()).resolves.toBe(true)
    localStorage.clear()
    setActivePinia(createPinia())
    await expect(useAuthStore().refreshUser()).resolves.toBe(false)
  })
})
