import { afterEach, describe, expect, it, vi } from 'vitest'
import { useService, queryOf } from './service'
import { productsApi } from '@/core/api/products'
import type { ListQuery } from '@/core/api/client'
import { useProductsStore } from '@/core/stores/products'
import { useExtrasStore } from '@/core/stores/extras'
import { useUnitsStore } from '@/core/stores/units'
import { usePaymentTypesStore } from '@/core/stores/paymentTypes'
import { readAmount } from '@/core/money'
import { lineCost } from '@/core/money'

const service = useService()

describe('products store', () => {
  it('loads the sale grid with the number 1 in both filters and reads text prices as numbers', async () => {
    const store = useProductsStore()
    await store.fetchProducts({ per_page: 1000, 'filter[is_sale]': 1, 'filter[is_active]': 1 })
    const [request] = await service.requests('/v1/products')
    expect(queryOf(request)).toEqual({ per_page: '1000', 'filter[is_sale]': '1', 'filter[is_active]': '1' })
    expect(store.products.every((p) => p.is_sale && p.is_active)).toBe(true)
    const shashlik = store.products.find((p) => p.is_weighed)!
    expect(typeof shashlik.price).toBe('string')
    expect(lineCost(shashlik.price, 250, shashlik.is_weighed)).toBe(readAmount(shashlik.price) / 4)
  })

  it('sends a one-key body for a list switch and replaces the row', async () => {
    const store = useProductsStore()
    await store.fetchProducts({ page: 1, per_page: 15 })
    const row = store.products[0]
    await store.updateProduct(row.id, { is_active: !row.is_active })
    const [request] = await service.requests(`/v1/products/${row.id}`, 'PUT')
    expect(request.body).toEqual({ is_active: false })
    expect(store.products[0].is_active).toBe(false)
  })

  it('updates only the current product when it is not on the loaded page', async () => {
    const store = useProductsStore()
    await store.fetchProducts({ page: 1, per_page: 2 })
    await store.fetchProduct(10)
    await store.updateProduct(10, { is_sale: false })
    expect(store.currentProduct?.is_sale).toBe(false)
    expect(store.products.map((p) => p.id)).toEqual([1, 2])
  })

  it('deleting the current product clears it and keeps the paging block', async () => {
    const store = useProductsStore()
    await store.fetchProducts({ page: 1, per_page: 15 })
    await store.fetchProduct(3)
    const pagination = store.pagination
    await store.deleteProduct(3)
    expect(store.currentProduct).toBeNull()
    expect(store.products.some((p) => p.id === 3)).toBe(false)
    expect(store.pagination).toEqual(pagination)
  })

  it('a create missing its names fails with the field texts and changes nothing', async () => {
    const store = useProductsStore()
    await store.fetchProducts()
    const before = store.products.length
    const body = { name: { ru: 'Чучвара', uz_latin: '', uz_cyrillic: '' }, price: 20000, netto: 'portion', is_sale: true, is_kitchen: true, is_active: true }
    const failure = await store.createProduct(body).catch((e) => e)
    expect(failure.response.status).toBe(422)
    expect(Object.keys(failure.response.data.errors)).toEqual(['name.uz_latin', 'name.uz_cyrillic'])
    expect(store.error).toBe('The given data was invalid.')
    expect(store.products).toHaveLength(before)
    expect(store.loading).toBe(false)
  })

  it('a created product goes first in the list', async () => {
    const store = useProductsStore()
    await store.fetchProducts()
    const body = { name: { ru: 'Чучвара', uz_latin: 'Chuchvara', uz_cyrillic: 'Чучвара' }, price: 20000, netto: 'portion', is_sale: true, is_kitchen: true, is_active: true }
    const answer = await store.createProduct(body)
    expect(store.products[0]).toEqual(answer.product)
    expect(answer.product.is_weighed).toBe(false)
  })
})

describe('the newest record the catalogue stores have read', () => {
  it('is the newest of the service after the whole list or its first page newest first, and a part after a filtered or later page', async () => {
    const products = useProductsStore()
    await products.fetchProducts({ page: 2, per_page: 5 })
    expect(products.readMark).toEqual({ newest: 10, complete: false })
    await products.fetchProducts({ per_page: 1000, 'filter[is_sale]': 1, 'filter[is_active]': 1 })
    expect(products.readMark).toEqual({ newest: 10, complete: false })
    await products.fetchProducts({ page: 1, per_page: 5, sort: '-id' })
    expect(products.readMark).toEqual({ newest: 12, complete: true })
    const extras = useExtrasStore()
    await extras.fetchExtras({ page: 1, per_page: 15 })
    expect(extras.readMark).toEqual({ newest: 4, complete: true })
  })

  it("moves to a created record's id, which is the service's newest", async () => {
    const extras = useExtrasStore()
    await extras.fetchExtra(2)
    expect(extras.readMark).toEqual({ newest: 2, complete: false })
    const answer = await extras.createExtra({ name: { ru: 'Фейерверк', uz_latin: 'Mushak', uz_cyrillic: 'Мушак' }, is_active: true })
    expect(extras.readMark).toEqual({ newest: answer.extra.id, complete: true })
  })
})

describe('the sale grids\' catalogue', () => {
  const SALE_QUERY = { per_page: '1000', 'filter[is_sale]': '1', 'filter[is_active]': '1' }
  const getAll = productsApi.getAll
  afterEach(() => {
    vi.restoreAllMocks()
  })
  /** Runs `before` just before the service is asked for page `page`. */
  const beforePage = (page: number, before: () => Promise<unknown>) =>
    vi.spyOn(productsApi, 'getAll').mockImplementation(async (query?: ListQuery) => {
      if (query?.page === page) await before()
      return getAll(query)
    })
  const ids = () => useProductsStore().products.map((p) => p.id)

  it('asks once with the sellable filters when the catalogue fits one page', async () => {
    const store = useProductsStore()
    await store.fetchSaleCatalogue()
    const requests = await service.requests('/v1/products')
    expect(requests.map(queryOf)).toEqual([SALE_QUERY])
    expect(store.products.map((p) => p.name)).toContain('Плов')
    expect(store.products.every((p) => p.is_sale && p.is_active)).toBe(true)
  })

  it('fetches the following pages of a larger catalogue, so every sellable product is there once, in order', async () => {
    await service.addProducts(2100, 300)
    const store = useProductsStore()
    await store.fetchSaleCatalogue()
    const requests = await service.requests('/v1/products')
    expect(requests.map(queryOf)).toEqual([SALE_QUERY, { ...SALE_QUERY, page: '2' }, { ...SALE_QUERY, page: '3' }])
    const sellable = (await service.call('GET', '/v1/products?per_page=5000&filter[is_sale]=1&filter[is_active]=1')).products
    expect(sellable).toHaveLength(2110)
    expect(ids()).toEqual(sellable.map((p: { id: number }) => p.id))
    expect(store.pagination?.total).toBe(2110)
  })

  it('a failed later page fails the load and leaves the list it had', async () => {
    await service.addProducts(1200)
    const store = useProductsStore()
    await store.fetchProducts({ page: 1, per_page: 15 })
    const before = ids()
    beforePage(2, () => service.failNext({ path: '/v1/products', status: 500, body: { message: 'Service down' } }))
    const failure = await store.fetchSaleCatalogue().catch((e) => e)
    expect(failure.response.status).toBe(500)
    expect(store.error).toBe('Service down')
    expect(ids()).toEqual(before)
    expect(store.loading).toBe(false)
  })

  it('counts a record once when the list shifts between pages, and stops at a page that brings nothing new', async () => {
    await service.addProducts(1100, 20)
    const shelved = (await service.call('GET', '/v1/products?per_page=5000&filter[is_sale]=0')).products[0]
    // Put on sale meanwhile, it pushes page 1's last record onto page 2.
    beforePage(2, () => service.call('PUT', `/v1/products/${shelved.id}`, { is_sale: true }))
    const store = useProductsStore()
    await store.fetchSaleCatalogue()
    expect(new Set(ids()).size).toBe(ids().length)
    expect(ids()).toHaveLength(1110)
    const pages = (await service.requests('/v1/products')).filter((r) => queryOf(r).per_page === '1000')
    expect(pages.map((r) => queryOf(r).page)).toEqual([undefined, '2', '3'])
  })

  describe('asked for as the counter is entered', () => {
    it('is sent once and taken by the page; a later opening that was not asked for early asks itself', async () => {
      const store = useProductsStore()
      store.askSaleCatalogueEarly()
      expect(store.loading).toBe(true)
      const taken = await store.takeSaleCatalogue()
      expect(taken.success).toBe(true)
      expect((await service.requests('/v1/products')).map(queryOf)).toEqual([SALE_QUERY])
      expect(store.products.map((p) => p.name)).toContain('Плов')
      await store.takeSaleCatalogue()
      expect((await service.requests('/v1/products')).map(queryOf)).toEqual([SALE_QUERY, SALE_QUERY])
    })

    it('a page taken later than the answer still gets it, and a second entry before the page replaces the first', async () => {
      const store = useProductsStore()
      store.askSaleCatalogueEarly()
      store.askSaleCatalogueEarly()
      await vi.waitFor(async () => expect(await service.requests('/v1/products')).toHaveLength(2))
      await vi.waitFor(() => expect(store.loading).toBe(false))
      expect((await store.takeSaleCatalogue()).success).toBe(true)
      expect(await service.requests('/v1/products')).toHaveLength(2)
    })

    it('a refusal reaches the page that takes it, with the store\'s error text; one never taken goes unreported', async () => {
      const store = useProductsStore()
      await service.failNext({ path: '/v1/products', status: 500, body: { message: 'Service down' } })
      store.askSaleCatalogueEarly()
      const failure = await store.takeSaleCatalogue().catch((e) => e)
      expect(failure.response.status).toBe(500)
      expect(store.error).toBe('Service down')
      expect(store.loading).toBe(false)
      // Entered and given up: the answer lands in the store, and nothing throws unhandled.
      await service.failNext({ path: '/v1/products', status: 500, body: { message: 'Service down' } })
      store.askSaleCatalogueEarly()
      await vi.waitFor(() => expect(store.loading).toBe(false))
      expect(store.error).toBe('Service down')
    })
  })

  it('ends when the service answers every page with the first one', async () => {
    await service.addProducts(1500)
    vi.spyOn(productsApi, 'getAll').mockImplementation((query?: ListQuery) => getAll({ ...query, page: undefined }))
    const store = useProductsStore()
    await store.fetchSaleCatalogue()
    expect(ids()).toHaveLength(1000)
    expect(new Set(ids()).size).toBe(1000)
    expect((await service.requests('/v1/products')).length).toBe(2)
  })
})

describe('extras store', () => {
  it('filters with the word true', async () => {
    await useExtrasStore().fetchExtras({ per_page: 100, 'filter[is_active]': true })
    const [request] = await service.requests('/v1/extras')
    expect(queryOf(request)['filter[is_active]']).toBe('true')
    expect(useExtrasStore().extras.every((e) => e.is_active)).toBe(true)
  })

  it('takes the room extra line off by the line id and changes no state of its own', async () => {
    const store = useExtrasStore()
    await store.fetchExtras()
    const before = JSON.stringify(store.$state)
    const room = (await service.call('GET', '/v1/room-orders/2')).room
    const line = room.extras[0]
    expect(line.id).not.toBe(line.extra_id)
    await store.removeExtraFromRoom(2, line.id)
    expect((await service.requests(`/v1/room-orders/2/extras/${line.id}`, 'DELETE'))).toHaveLength(1)
    expect(JSON.stringify(store.$state)).toBe(before)
    expect((await service.call('GET', '/v1/room-orders/2')).room.extras).toEqual([])
  })

  it('adds an extra to a room with its typed price', async () => {
    await useExtrasStore().addExtraToRoom(2, 1, 75000)
    const [request] = await service.requests('/v1/room-orders/2/extras', 'POST')
    expect(request.body).toEqual({ extra_id: 1, price: 75000 })
  })
})

describe('units and payment types', () => {
  it('loads units once', async () => {
    const store = useUnitsStore()
    await store.fetchUnits()
    expect(await store.fetchUnits()).toBeUndefined()
    expect(await service.requests('/v1/units')).toHaveLength(1)
    expect(store.getUnitByValue('kg')?.label).toBe('Килограмм')
    expect(store.getUnitByValue('none')).toBeUndefined()
  })

  it('asks again after a failed load', async () => {
    const store = useUnitsStore()
    await service.failNext({ path: '/v1/units', status: 500 })
    await expect(store.fetchUnits()).rejects.toThrow()
    expect(store.units).toEqual([])
    await store.fetchUnits()
    expect(store.units.length).toBeGreaterThan(0)
    expect(await service.requests('/v1/units')).toHaveLength(2)
  })

  it('asks for payment types every time', async () => {
    const store = usePaymentTypesStore()
    await store.fetchPaymentTypes()
    await store.fetchPaymentTypes()
    expect(await service.requests('/v1/payment-types')).toHaveLength(2)
    expect(store.paymentTypes.map((t) => t.allow_expense)).toEqual([true, false, true])
  })
})
