import { describe, expect, it } from 'vitest'
import { useService } from './service'
import { salesApi } from '@/core/api/sales'
import { extrasApi } from '@/core/api/extras'
import { productsApi } from '@/core/api/products'
import { cashboxApi } from '@/core/api/cashbox'
import { useClientsStore } from '@/core/stores/clients'

const service = useService()

const today = () => new Date(Date.now() + 5 * 3600_000).toISOString().slice(0, 10)

// Calls no page makes: each still sends its one request and resolves with the body.
describe('calls without a page caller', () => {
  it.each([
    ['salesApi.getStats', () => salesApi.getStats(), 'GET', '/v1/sales/stats', 'data'],
    ['salesApi.addItem', () => salesApi.addItem(3, { product_id: 4, quantity: 1 }), 'POST', '/v1/sales/3/items', 'sale'],
    ['salesApi.removeItem', () => salesApi.removeItem(3, 5), 'DELETE', '/v1/sales/3/items/5', 'sale'],
    ['extrasApi.addToSale', () => extrasApi.addToSale(3, 2, 40000), 'POST', '/v1/sales/3/extras', 'sale'],
    ['productsApi.getForSale', () => productsApi.getForSale(), 'GET', '/v1/products/for-sale', 'products'],
    ['cashboxApi.getBalancePeriod', () => cashboxApi.getBalancePeriod(today(), today()), 'GET', '/v1/cashbox/balance/period', 'balance'],
  ])('%s', async (_, call, method, path, key) => {
    const body = await call()
    expect(body).toHaveProperty('success', true)
    expect(body).toHaveProperty(key)
    expect(await service.requests(path, method)).toHaveLength(1)
  })

  it('changes and removes a sale\'s extra line by the line id', async () => {
    await extrasApi.addToSale(3, 2, 40000)
    const { sale } = await salesApi.getById(3)
    const line = sale.extras![0]
    await extrasApi.updateInSale(3, line.id, 45000)
    expect((await salesApi.getById(3)).sale.extras![0].price).toBe('45000.00')
    await extrasApi.removeFromSale(3, line.id)
    expect((await salesApi.getById(3)).sale.extras).toEqual([])
  })

  it('reads the day\'s product statistics, grams for weighed goods', async () => {
    const { products } = await salesApi.getProductStats(today())
    expect(products.find((row) => row.name === 'Шашлык из баранины')).toMatchObject({ quantity: 500, unit: 'g', revenue: 90000 })
    await salesApi.getProductStats()
    const [, withoutDate] = await service.requests('/v1/sales/stats/products')
    expect(withoutDate.query).toBe('')
  })

  it('a collection of chosen sums records encashments', async () => {
    const { cashbox } = await cashboxApi.createEncashment([{ payment_type_id: 2, amount: 3000 }])
    expect(cashbox.map((m) => [m.type, m.amount])).toEqual([['encashment', '3000.00']])
    const [request] = await service.requests('/v1/cashbox', 'POST')
    expect(request.body).toEqual({ type: 'encashment', payments: [{ payment_type_id: 2, amount: 3000 }] })
  })

  it('lists and loads clients for the clients store', async () => {
    const store = useClientsStore()
    await store.fetchClients({ page: 1, per_page: 1 })
    expect([store.clients.length, store.pagination?.total]).toEqual([1, 2])
    await store.fetchClient(2)
    expect(store.selectedClient?.phone2).toBe('+998712345678')
  })
})
