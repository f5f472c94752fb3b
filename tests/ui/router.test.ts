import { beforeEach, describe, expect, it, vi } from 'vitest'
import { h } from 'vue'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import * as components from 'vuetify/components'
import './kitShims'
import App from '@/App.vue'
import { i18n } from '@/core/i18n'
import { signInGuard } from '@/core/router/guard'
import { createKit } from '@/core/vuetify'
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

describe('the layout the root view keeps', () => {
  // Two pages that need no permission, so that a page change can happen while no user is loaded.
  const page = (name: string) => ({ name, render: () => h('div', { 'data-test': `page-${name}` }) })
  const routes = [
    { path: '/login', name: 'login', component: page('login'), meta: { requiresAuth: false, layout: 'auth' as const } },
    { path: '/', name: 'dashboard', component: page('dashboard'), meta: { requiresAuth: true, layout: 'default' as const } },
    { path: '/other', name: 'other', component: page('other'), meta: { requiresAuth: true, layout: 'default' as const } },
  ]

  async function mountAt(path: string) {
    const router = createRouter({ history: createMemoryHistory(), routes })
    router.beforeEach((to) => signInGuard(useAuthStore(), to))
    await router.push(path)
    const root = mount(App, { global: { plugins: [router, i18n, createKit('ru')], components }, attachTo: document.body })
    await flushPromises()
    return { router, root }
  }

  it('asks again for a user it could not load at each page change, and no more once it has one', async () => {
    localStorage.setItem('auth_token', 't')
    const me = vi.spyOn(authApi, 'me').mockRejectedValueOnce(new Error('offline')).mockResolvedValue({ success: true, user: cashier })
    const { router, root } = await mountAt('/')
    expect(me).toHaveBeenCalledTimes(1)
    expect(useAuthStore().user).toBeNull()

    await router.push('/other')
    await flushPromises()
    expect(me).toHaveBeenCalledTimes(2)
    expect(useAuthStore().user).toEqual(cashier)

    await router.push('/')
    await flushPromises()
    expect(me).toHaveBeenCalledTimes(2)
    root.unmount()
  })

  it('is made once for the signed-in pages and left for the sign-in page', async () => {
    localStorage.setItem('auth_token', 't')
    localStorage.setItem('user', JSON.stringify(cashier))
    const me = vi.spyOn(authApi, 'me')
    const { router, root } = await mountAt('/')
    const layout = root.find('.default-layout').element
    expect(root.find('[data-test="page-dashboard"]').exists()).toBe(true)

    await router.push('/other')
    await flushPromises()
    expect(root.find('[data-test="page-other"]').exists()).toBe(true)
    expect(root.find('.default-layout').element).toBe(layout)

    useAuthStore().clearAuth()
    await router.push('/login')
    await flushPromises()
    expect(root.find('[data-test="page-login"]').exists()).toBe(true)
    expect(root.find('.default-layout').exists()).toBe(false)
    expect(me).not.toHaveBeenCalled()
    root.unmount()
  })
})
