import { describe, expect, it } from 'vitest'
import { useService } from './service'
import { useSalesStore } from '@/core/stores/sales'
import { SALE_VIEW_INCLUDE } from '@/core/types/sales'
import { readAmount } from '@/core/money'
import { packDeliveryNotes, readDeliveryNotes } from '@/core/records/deliveryNotes'
import { saleDue } from '@/core/money'

const service = useService()

const cashOf = async (paymentTypeId: number) => {
  const { balance } = await service.call('GET', '/v1/cashbox/balance')
  return readAmount(balance.by_payment_type.find((row: any) => row.payment_type_id === paymentTypeId).balance)
}

describe('sales store', () => {
  it('a sale saved unpaid is pending, first in the list and current', async () => {
    const store = useSalesStore()
    await store.fetchSales({ sort: '-id' })
    const answer = await store.createSale({ sale_type: 'takeaway', items: [{ product_id: 4, quantity: 2 }], extras: [], payments: [], discount: 0 })
    expect(answer.sale.status).toBe('pending')
    expect(store.sales[0].id).toBe(answer.sale.id)
    expect(store.currentSale?.id).toBe(answer.sale.id)
  })

  it('a sale paid in full over two payment types is completed and both sums reach the cash box', async () => {
    const [cash, card] = [await cashOf(1), await cashOf(2)]
    const answer = await useSalesStore().createSale({
      sale_type: 'takeaway',
      items: [{ product_id: 2, quantity: 250 }, { product_id: 6, quantity: 2 }],
      extras: [],
      payments: [{ payment_type_id: 1, amount: 30000 }, { payment_type_id: 2, amount: 25000 }],
      discount: 0,
    })
    // 180000 a kilogram × 250 g + 2 × 5000
    expect(readAmount(answer.sale.total)).toBe(55000)
    expect(answer.sale.status).toBe('completed')
    expect([await cashOf(1), await cashOf(2)]).toEqual([cash + 30000, card + 25000])
  })

  it('the unpaid rest becomes a new client\'s debt', async () => {
    const answer = await useSalesStore().createSale({
      sale_type: 'takeaway',
      items: [{ product_id: 1, quantity: 2 }],
      extras: [],
      payments: [{ payment_type_id: 1, amount: 50000 }],
      discount: 0,
      debt: { client_name: 'Бахтиёр', client_phone: '+998 97 111 22 33', notes: 'до понедельника' },
    })
    expect(answer.sale.status).toBe('completed')
    expect(readAmount(answer.sale.debt_remaining)).toBe(40000)
    const found = await service.call('GET', '/v1/clients/search?phone=971112233')
    expect(found.client.name).toBe('Бахтиёр')
    expect(readAmount(found.client.total_debt)).toBe(40000)
  })

  it('a debt capture without a phone is refused with its field text', async () => {
    const failure = await useSalesStore()
      .createSale({
        sale_type: 'takeaway', items: [{ product_id: 1, quantity: 1 }], extras: [], payments: [], discount: 0,
        debt: { client_name: 'Бахтиёр', client_phone: '' },
      })
      .catch((e) => e)
    expect(failure.response.status).toBe(422)
    expect(failure.response.data.errors).toHaveProperty(['debt.client_phone'])
  })

  it('cancelling sets the status in place, in the list and in the current sale', async () => {
    const store = useSalesStore()
    await store.fetchSales({ 'filter[status]': 'pending' })
    const pending = store.sales[0]
    await store.fetchSale(pending.id, SALE_VIEW_INCLUDE)
    await store.cancelSale(pending.id)
    expect(store.sales[0].status).toBe('cancelled')
    expect(store.currentSale?.status).toBe('cancelled')
  })

  it('cancelling a sale that is not on the loaded page changes only the current sale', async () => {
    const store = useSalesStore()
    await store.fetchSales({ 'filter[status]': 'completed' })
    const listed = JSON.stringify(store.sales)
    const { sale } = await service.call('POST', '/v1/sales', { sale_type: 'takeaway', items: [{ product_id: 4, quantity: 1 }], extras: [], payments: [], discount: 0 })
    await store.fetchSale(sale.id)
    await store.cancelSale(sale.id)
    expect(store.currentSale?.status).toBe('cancelled')
    expect(JSON.stringify(store.sales)).toBe(listed)
  })

  // The service completes only a sale that nothing is left owed on: here one discounted to nothing.
  const nothingOwed = () => service.call('POST', '/v1/sales', {
    sale_type: 'takeaway', items: [{ product_id: 4, quantity: 1 }], extras: [], payments: [], discount: 9000,
  })
  it.each([
    ['completeSale', nothingOwed, (store: ReturnType<typeof useSalesStore>, id: number) => store.completeSale(id)],
    ['completePending', async () => undefined, (store: ReturnType<typeof useSalesStore>, id: number) =>
      store.completePending(id, { payments: [{ payment_type_id: 3, amount: 64000 }], discount: 0 })],
    ['updateSale', async () => undefined, (store: ReturnType<typeof useSalesStore>, id: number) =>
      store.updateSale(id, { items: [{ product_id: 3, quantity: 1 }], extras: [], discount: 2000, notes: 'изменено' })],
  ])('%s replaces the list entry and the current sale', async (_, prepare, act) => {
    await prepare()
    const store = useSalesStore()
    await store.fetchSales({ 'filter[status]': 'pending', sort: '-id' })
    const id = store.sales[0].id
    await store.fetchSale(id)
    const answer = await act(store, id)
    expect(store.sales[0]).toEqual(answer.sale)
    expect(store.currentSale).toEqual(answer.sale)
  })

  it('an edit keeps what it leaves out and clears notes sent as null', async () => {
    const store = useSalesStore()
    const { sale } = await service.call('POST', '/v1/sales', {
      sale_type: 'takeaway', items: [{ product_id: 4, quantity: 2 }], extras: [], payments: [], discount: 1000, notes: 'у окна',
    })
    const kept = await store.updateSale(sale.id, { items: [{ product_id: 4, quantity: 3 }], extras: [], discount: 1000 })
    expect(kept.sale.notes).toBe('у окна')
    const cleared = await store.updateSale(sale.id, { items: [{ product_id: 4, quantity: 3 }], extras: [], discount: 1000, notes: null })
    expect(cleared.sale.notes).toBeNull()
  })

  it('completes a pending sale with a found client\'s debt sent flat', async () => {
    const store = useSalesStore()
    await store.fetchSales({ 'filter[status]': 'pending' })
    const pending = store.sales[0]
    const answer = await store.completePending(pending.id, {
      payments: [{ payment_type_id: 1, amount: 4000 }], discount: 0, client_id: 1, debt_notes: 'остаток',
    })
    expect(answer.sale.status).toBe('completed')
    expect(readAmount(answer.sale.debt_remaining)).toBe(saleDue(pending) - 4000)
  })

  it('a delivery\'s packed notes come back from the service as typed', async () => {
    const typed = { address: 'ул. Бабура, д. 12', phone: '+998.90.555', notes: 'домофон 7' }
    const { sale } = await useSalesStore().createSale({
      sale_type: 'delivery', items: [{ product_id: 3, quantity: 1 }], extras: [], payments: [], discount: 0,
      notes: packDeliveryNotes(typed),
    })
    expect(readDeliveryNotes(sale.notes)).toEqual(typed)
  })

  it('an empty page leaves the list empty with a total of 0', async () => {
    const store = useSalesStore()
    await store.fetchSales({ 'filter[receipt_number]': 'no-such-receipt' })
    expect(store.sales).toEqual([])
    expect(store.pagination?.total).toBe(0)
  })

  it('an answer whose success is not true changes nothing and comes back as it was', async () => {
    const store = useSalesStore()
    await store.fetchSales()
    const before = JSON.stringify(store.sales)
    await service.failNext({ path: '/v1/sales', method: 'GET', status: 200, body: { success: false, sales: [], message: 'later' } })
    const answer = await store.fetchSales()
    expect(answer).toEqual({ success: false, sales: [], message: 'later' })
    expect(JSON.stringify(store.sales)).toBe(before)
    expect(store.error).toBeNull()
  })

  type SalesStore = ReturnType<typeof useSalesStore>
  it.each([
    ['createSale without a sale', 'POST', '/v1/sales', { success: true }, (store: SalesStore) =>
      store.createSale({ sale_type: 'takeaway', items: [{ product_id: 4, quantity: 1 }], extras: [], payments: [], discount: 0 })],
    ['createSale with a sale of null', 'POST', '/v1/sales', { success: true, sale: null }, (store: SalesStore) =>
      store.createSale({ sale_type: 'takeaway', items: [{ product_id: 4, quantity: 1 }], extras: [], payments: [], discount: 0 })],
    ['updateSale with a list for a sale', 'PUT', '/v1/sales/ID', { success: true, sale: [] }, (store: SalesStore, id: number) =>
      store.updateSale(id, { items: [{ product_id: 3, quantity: 1 }], extras: [], discount: 0 })],
    ['completeSale without a sale', 'POST', '/v1/sales/ID/complete', { success: true }, (store: SalesStore, id: number) => store.completeSale(id)],
    ['completePending with a text for a sale', 'POST', '/v1/sales/ID/complete-pending', { success: true, sale: 'done' }, (store: SalesStore, id: number) =>
      store.completePending(id, { payments: [{ payment_type_id: 1, amount: 64000 }], discount: 0 })],
    ['fetchSales without a list', 'GET', '/v1/sales', { success: true, sales: null }, (store: SalesStore) => store.fetchSales()],
  ])('a success answer of an unexpected shape is still a success: %s', async (_, method, path, body, act) => {
    const store = useSalesStore()
    await store.fetchSales({ 'filter[status]': 'pending' })
    const id = store.sales[0].id
    await store.fetchSale(id)
    const before = JSON.stringify([store.sales, store.currentSale])
    await service.failNext({ path: path.replace('ID', String(id)), method, status: 200, body })
    await expect(act(store, id)).resolves.toMatchObject({ success: true })
    expect(store.error).toBeNull()
    expect(JSON.stringify([store.sales, store.currentSale])).toBe(before)
  })

  it.each([
    ['the service\'s message', { message: 'Only a pending sale can be changed.' }, 'Only a pending sale can be changed.'],
    ['the general text without one', {}, 'Произошла ошибка'],
  ])('a failure stores %s, keeps the state and passes the failure on', async (_, body, text) => {
    const store = useSalesStore()
    await store.fetchSales()
    const before = JSON.stringify(store.$state.sales)
    await service.failNext({ path: '/v1/sales/1/cancel', status: 422, body })
    await expect(store.cancelSale(1)).rejects.toMatchObject({ response: { status: 422 } })
    expect(store.error).toBe(text)
    expect(store.loading).toBe(false)
    expect(JSON.stringify(store.sales)).toBe(before)
  })

  it('refuses to cancel a completed sale', async () => {
    const store = useSalesStore()
    await expect(store.cancelSale(1)).rejects.toMatchObject({ response: { status: 422 } })
    expect(store.error).toBe('Only a pending sale can be changed.')
  })
})
