// The counter opened through the route table, against the stand-in service: its catalogue is asked
// for as the route is entered, before the page is set up, once per opening, and a refusal reads as
// it did when the page asked itself.
import { afterEach, describe, expect, it, vi } from 'vitest'
import { createApp, h, type Component, type Directive } from 'vue'
import { createPinia } from 'pinia'
import { RouterView, createMemoryHistory, createRouter } from 'vue-router'
import * as components from 'vuetify/components'
import * as directives from 'vuetify/directives'
import '../../kitShims'
import { i18n } from '@/core/i18n'
import { createKit } from '@/core/vuetify'
import { productsApi } from '@/core/api/products'
import { signInGuard } from '@/core/router/guard'
import { useAuthStore } from '@/core/stores/auth'
import { routes } from '@/routes'
import { queryOf, useService } from '../../records/service'

const service = useService()
const SALE_QUERY = { per_page: '1000', 'filter[is_sale]': '1', 'filter[is_active]': '1' }
const cashier = { id: 2, name: 'Кассир', permissions: ['show-Sales', 'create-Sale'], roles: [] }

let unmount = () => {}
afterEach(() => {
  unmount()
  unmount = () => {}
  vi.restoreAllMocks()
})

async function start() {
  await service.signIn('cashier')
  localStorage.setItem('user', JSON.stringify(cashier))
  const router = createRouter({ history: createMemoryHistory(), routes })
  const app = createApp({ render: () => h(RouterView) })
  app.use(createPinia()).use(router).use(i18n).use(createKit('ru'))
  router.beforeEach((to) => signInGuard(useAuthStore(), to))
  for (const [name, component] of Object.entries(components)) app.component(name, component as Component)
  for (const [name, directive] of Object.entries(directives)) app.directive(name, directive as Directive)
  const host = document.body.appendChild(document.createElement('div'))
  app.mount(host)
  unmount = () => {
    app.unmount()
    host.remove()
  }
  await router.push('/sales')
  return router
}

const catalogueAsked = async () => (await service.requests('/v1/products')).map(queryOf)
const shownCards = () => document.querySelectorAll('[data-test="product-card"]').length

describe('the counter\'s opening', () => {
  it('asks for the catalogue before the page is set up, and once at every opening', async () => {
    const router = await start()
    const getAll = vi.spyOn(productsApi, 'getAll')
    let askedBeforeThePage = -1
    router.beforeResolve((to) => {
      if (to.name === 'sales.create') askedBeforeThePage = getAll.mock.calls.length
    })
    for (const opening of [1, 2]) {
      await router.push('/sales/create')
      await vi.waitFor(() => expect(shownCards()).toBeGreaterThan(0))
      expect(askedBeforeThePage).toBe(opening)
      await vi.waitFor(async () => expect((await service.requests('/v1/payment-types')).length).toBe(opening))
      expect(await catalogueAsked()).toEqual(Array(opening).fill(SALE_QUERY))
      await router.push('/sales')
    }
  })

  it('a refused catalogue is logged as the page\'s load failure and leaves the grid saying there is nothing', async () => {
    const router = await start()
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {})
    await service.failNext({ path: '/v1/products', status: 500, body: { message: 'Service down' } })
    await router.push('/sales/create')
    await vi.waitFor(() => expect(document.querySelector('[data-test="product-empty"]')).not.toBeNull())
    expect(logged.mock.calls.filter(([label]) => label === 'Load products error:')).toEqual([['Load products error:', 500, 'Service down']])
    expect(await catalogueAsked()).toEqual([SALE_QUERY])
  })
})
