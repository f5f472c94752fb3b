import { describe, expect, it } from 'vitest'
import { useService, queryOf } from './service'
import { useDebtsStore } from '@/core/stores/debts'
import { useClientsStore } from '@/core/stores/clients'
import { useCashboxStore } from '@/core/stores/cashbox'
import { readAmount } from '@/core/money'
import { balanceOfPaymentType } from '@/core/money'

const service = useService()

const addDebts = async (count: number) => {
  for (let i = 0; i < count; i++) {
    await service.call('POST', '/v1/sales', {
      sale_type: 'takeaway', items: [{ product_id: 4, quantity: 1 }], extras: [], payments: [], discount: 0,
      debt: { client_id: 1 },
    })
  }
}

describe('debts store', () => {
  it('sends plain status and search and leaves them out when empty', async () => {
    const store = useDebtsStore()
    await store.fetchDebts({ page: 1, per_page: 15, status: 'partial', search: 'Дилноза' })
    await store.fetchDebts({ page: 1, per_page: 15, status: null, search: '' })
    const [first, second] = await service.requests('/v1/debts')
    expect(queryOf(first)).toEqual({ page: '1', per_page: '15', status: 'partial', search: 'Дилноза' })
    expect(queryOf(second)).toEqual({ page: '1', per_page: '15' })
    expect(store.debts).toHaveLength(2)
  })

  it.each([
    ['a first page', { page: 1, per_page: 3 }, { total: 5, current_page: 1, last_page: 2, from: 1, to: 3 }],
    ['a last, short page', { page: 2, per_page: 3 }, { total: 5, current_page: 2, last_page: 2, from: 4, to: 5 }],
    ['no debts at all', { page: 1, per_page: 3, status: 'paid' }, { total: 0, current_page: 1, from: 0, to: 0 }],
  ])('turns the flat meta of %s into the paging block', async (_, params, expected) => {
    await addDebts(3)
    const store = useDebtsStore()
    await store.fetchDebts(params)
    expect(store.pagination).toMatchObject({ per_page: 3, ...expected })
  })

  it('reads the list whatever success says, and keeps the paging block when meta is missing', async () => {
    const store = useDebtsStore()
    await store.fetchDebts({ page: 1, per_page: 15 })
    const pagination = store.pagination
    await service.failNext({ path: '/v1/debts', status: 200, body: { success: false, data: [] } })
    await store.fetchDebts({ page: 1, per_page: 15 })
    expect(store.debts).toEqual([])
    expect(store.pagination).toEqual(pagination)
  })

  it('repayments move a debt from pending to partial to paid', async () => {
    const store = useDebtsStore()
    await store.fetchDebts({ page: 1, per_page: 15, status: 'pending' })
    const debt = store.debts[0]
    const remaining = readAmount(debt.remaining)
    await store.payDebt(debt.id, { amount: remaining - 10000, payment_type_id: 1, notes: '' })
    expect([store.selectedDebt?.status, store.debts[0].status]).toEqual(['partial', 'partial'])
    await store.payDebt(debt.id, { amount: 10000, payment_type_id: 3 })
    expect(store.selectedDebt?.status).toBe('paid')
    expect(readAmount(store.debts[0].remaining)).toBe(0)
    const [first] = await service.requests(`/v1/debts/${debt.id}/pay`)
    expect(first.body).toEqual({ amount: remaining - 10000, payment_type_id: 1 })
  })

  it('a repayment of a debt outside the loaded list still updates the selected debt', async () => {
    const store = useDebtsStore()
    await store.fetchDebts({ page: 1, per_page: 15, status: 'pending' })
    const listed = JSON.stringify(store.debts)
    await store.payDebt(2, { amount: 1000, payment_type_id: 1 })
    expect(store.selectedDebt?.id).toBe(2)
    expect(JSON.stringify(store.debts)).toBe(listed)
  })

  it('refuses a repayment above the remaining debt', async () => {
    const store = useDebtsStore()
    await store.fetchDebt(1)
    const failure = await store.payDebt(1, { amount: 10_000_000, payment_type_id: 1 }).catch((e) => e)
    expect(failure.response.data.errors).toHaveProperty('amount')
    expect(store.selectedDebt?.status).toBe('pending')
  })

  it('keeps the statistics; without partly paid debts the partial entry is missing', async () => {
    const store = useDebtsStore()
    await store.fetchStats()
    expect(readAmount(store.stats?.by_status.partial?.amount)).toBe(160000)
    await store.payDebt(2, { amount: 160000, payment_type_id: 1 })
    await store.fetchStats()
    expect(store.stats?.by_status.partial).toBeUndefined()
    expect(readAmount(store.stats?.by_status.partial?.amount)).toBe(0)
  })
})

describe('clients store', () => {
  it('searches by phone with its own busy flag', async () => {
    const store = useClientsStore()
    const pending = store.searchByPhone('90 123 45 00')
    expect([store.searching, store.loading]).toEqual([true, false])
    const answer = await pending
    expect(store.searching).toBe(false)
    expect(store.searchResult).toMatchObject({ found: true, client: { id: 1 } })
    expect(store.searchResult?.warning).toMatch(/50\s000/)
    expect(answer.success).toBe(true)
  })

  it('a failed search leaves no result and passes the failure on', async () => {
    const store = useClientsStore()
    await store.searchByPhone('935557788')
    await service.failNext({ path: '/v1/clients/search', status: 500, body: { message: 'down' } })
    await expect(store.searchByPhone('935557788')).rejects.toThrow()
    expect(store.searchResult).toBeNull()
    expect([store.error, store.searching]).toEqual(['down', false])
  })

  it('an unknown phone is found: false', async () => {
    const store = useClientsStore()
    await store.searchByPhone('+998 99 000 00 00')
    expect(store.searchResult).toEqual({ found: false, client: undefined, warning: undefined })
  })

  it('sends the body as given: a key left out keeps its value, an empty one clears it', async () => {
    const store = useClientsStore()
    await store.fetchClients()
    const who = { name: 'Дилноза Юсупова', phone: '+998935557788' }
    await store.updateClient(2, { ...who, phone2: '' })
    expect([store.selectedClient?.phone2, store.selectedClient?.notes]).toEqual(['', 'Постоянный гость'])
    await store.updateClient(2, { ...who, notes: '' })
    expect(store.clients.find((c) => c.id === 2)).toMatchObject({ phone2: '', notes: '' })
    const bodies = (await service.requests('/v1/clients/2', 'PUT')).map((r) => r.body)
    expect(bodies).toEqual([{ ...who, phone2: '' }, { ...who, notes: '' }])
  })
})

describe('cash box store', () => {
  it('an expense over two payment types puts both movements first and refreshes the balance once', async () => {
    const store = useCashboxStore()
    await store.fetchTransactions({ sort: '-id' })
    await store.fetchBalance()
    const cash = balanceOfPaymentType(store.balanceData, 1)
    const balanceCalls = (await service.requests('/v1/cashbox/balance')).length
    await store.createExpense([{ payment_type_id: 1, amount: 20000 }, { payment_type_id: 1, amount: 5000 }], 'Зелень')
    expect(store.transactions.slice(0, 2).map((m) => readAmount(m.amount))).toEqual([20000, 5000])
    expect((await service.requests('/v1/cashbox/balance')).length).toBe(balanceCalls + 1)
    expect(balanceOfPaymentType(store.balanceData, 1)).toBe(cash - 25000)
    const [request] = await service.requests('/v1/cashbox', 'POST')
    expect(request.body).toEqual({ type: 'expense', payments: [{ payment_type_id: 1, amount: 20000 }, { payment_type_id: 1, amount: 5000 }], comment: 'Зелень' })
  })

  it.each([
    ['a type not allowed for expenses', [{ payment_type_id: 2, amount: 1000 }], 'Зелень', 'payments.0.payment_type_id'],
    ['more than the type holds', [{ payment_type_id: 3, amount: 1000 }], 'Зелень', 'payments.0.amount'],
    ['no comment', [{ payment_type_id: 1, amount: 1000 }], '', 'comment'],
  ])('refuses an expense with %s', async (_, payments, comment, field) => {
    const store = useCashboxStore()
    const failure = await store.createExpense(payments, comment).catch((e) => e)
    expect(failure.response.status).toBe(422)
    expect(failure.response.data.errors).toHaveProperty([field])
    expect(store.transactions).toEqual([])
  })

  it('collecting everything empties every balance and reports the total', async () => {
    const store = useCashboxStore()
    const answer = await store.collectAll()
    expect(readAmount(answer.total)).toBe(883000)
    expect(store.balanceData?.by_payment_type.every((row) => readAmount(row.balance) === 0)).toBe(true)
  })

  it('an expense whose balance refresh fails still resolves, so the page does not send it again', async () => {
    const store = useCashboxStore()
    await service.failNext({ path: '/v1/cashbox/balance', status: 503, body: { message: 'busy' } })
    const answer = await store.createExpense([{ payment_type_id: 1, amount: 1000 }], 'Салфетки')
    expect(answer.success).toBe(true)
    expect(store.transactions).toHaveLength(1)
    expect(store.error).toBe('busy')
    expect(await service.requests('/v1/cashbox', 'POST')).toHaveLength(1)
  })

  it('without the permission a collection is refused with 403', async () => {
    await service.signIn('manager')
    const store = useCashboxStore()
    await expect(store.collectAll()).rejects.toMatchObject({ response: { status: 403 } })
    expect(store.error).toBe('This action is unauthorized.')
  })

  it('filters movements by type and day', async () => {
    const store = useCashboxStore()
    const today = new Date(Date.now() + 5 * 3600_000).toISOString().slice(0, 10)
    await store.fetchTransactions({ 'filter[type]': 'expense', 'filter[date_from]': today, 'filter[date_to]': today, include: 'user,sale,paymentType' })
    expect(store.transactions.map((m) => m.type)).toEqual(['expense'])
    expect(store.transactions[0].user?.name).toBe('Admin Adminov')
    await store.fetchTransactions({ 'filter[date_from]': '2001-01-01', 'filter[date_to]': '2001-01-01' })
    expect(store.pagination?.total).toBe(0)
  })
})
