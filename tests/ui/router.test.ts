import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { authApi, type AuthUser } from '@/core/api/auth'
import { useAuthStore } from '@/core/stores/auth'
import { router } from '@/router'

const cashier: AuthUser = { id: 7, name: 'Kamola Karimova', permissions: ['show-Sales'], roles: [] }

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  vi.restoreAllMocks()
})

describe('the router put together', () => {
  it('sends unknown addresses to the dashboard, or to sign-in without a token', async () => {
    await router.push('/no/such/page')
    expect(router.currentRoute.value.path).toBe('/login')
    localStorage.setItem('auth_token', 't')
    setActivePinia(createPinia())
    await router.push('/also/unknown')
    expect(router.currentRoute.value.path).toBe('/')
  })

  it('is what the sign-in store opens its pages with', async () => {
    vi.spyOn(authApi, 'login').mockResolvedValue({ success: true, token: 'tok', user: cashier, expires_at: '2999-01-01T00:00:00Z' })
    vi.spyOn(authApi, 'logout').mockResolvedValue({ success: true })
    await router.push('/login')
    await useAuthStore().login({ username: 'cashier', password: 'x' })
    expect(router.currentRoute.value.name).toBe('dashboard')
    await useAuthStore().logout()
    expect(router.currentRoute.value.name).toBe('login')
  })
})
