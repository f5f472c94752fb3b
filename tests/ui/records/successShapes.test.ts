// A change the service answers with `success` true is made, whatever else the answer holds: the
// store must neither fail the call (the page would offer to do it again) nor take a non-record in.
import { describe, expect, it, vi } from 'vitest'
import { useService } from './service'
import { useCashboxStore } from '@/core/stores/cashbox'
import { useClientsStore } from '@/core/stores/clients'
import { useDebtsStore } from '@/core/stores/debts'
import { useExtrasStore } from '@/core/stores/extras'
import { useProductsStore } from '@/core/stores/products'
import { useRolesStore } from '@/core/stores/roles'
import { useTelegramStore } from '@/core/stores/telegram'
import { useUsersStore } from '@/core/stores/users'

const service = useService()

const names = { ru: 'Тест', uz_latin: 'Test', uz_cyrillic: 'Тест' }
const user = { name: 'Нодира', username: 'nodira', phone: '', password: 'secret1', password_confirmation: 'secret1', is_active: true, roles: [] }
const product = { name: names, price: 1000, netto: 'pcs', is_sale: true, is_kitchen: false, is_active: true }

type Row = [
  name: string,
  method: string,
  path: string,
  answer: Record<string, unknown>,
  /** loads what the store holds, then makes the change */
  change: () => Promise<{ store: { error: string | null }; load: () => Promise<unknown>; act: () => Promise<unknown>; held: () => unknown[] }>,
]

const rows: Row[] = [
  ['a repayment without its debt', 'POST', '/v1/debts/1/pay', { success: true }, async () => {
    const s = useDebtsStore()
    return { store: s, load: () => Promise.all([s.fetchDebts(), s.fetchDebt(1)]), act: () => s.payDebt(1, { amount: 1000, payment_type_id: 1 }), held: () => [...s.debts, s.selectedDebt] }
  }],
  ['a repayment with a list for its debt', 'POST', '/v1/debts/1/pay', { success: true, debt: [{ id: 1 }] }, async () => {
    const s = useDebtsStore()
    return { store: s, load: () => s.fetchDebt(1), act: () => s.payDebt(1, { amount: 1000, payment_type_id: 1 }), held: () => [s.selectedDebt] }
  }],
  ['a client edit with text for its client', 'PUT', '/v1/clients/2', { success: true, client: 'updated' }, async () => {
    const s = useClientsStore()
    return { store: s, load: () => s.fetchClients(), act: () => s.updateClient(2, { name: 'Дилноза', phone: '+998935557788' }), held: () => s.clients }
  }],
  ['an expense with one movement for the list', 'POST', '/v1/cashbox', { success: true, cashbox: { id: 99, type: 'expense' } }, async () => {
    const s = useCashboxStore()
    return { store: s, load: () => s.fetchTransactions(), act: () => s.createExpense([{ payment_type_id: 1, amount: 1000 }], 'Хлеб'), held: () => s.transactions }
  }],
  ['an expense without its movements', 'POST', '/v1/cashbox', { success: true }, async () => {
    const s = useCashboxStore()
    return { store: s, load: () => s.fetchTransactions(), act: () => s.createExpense([{ payment_type_id: 1, amount: 1000 }], 'Хлеб'), held: () => s.transactions }
  }],
  ['a collection without its total', 'POST', '/v1/cashbox/collect-all', { success: true }, async () => {
    const s = useCashboxStore()
    return { store: s, load: () => s.fetchTransactions(), act: () => s.collectAll(), held: () => s.transactions }
  }],
  ['a new user answered with null', 'POST', '/v1/users', { success: true, user: null }, async () => {
    const s = useUsersStore()
    return { store: s, load: () => s.fetchUsers(), act: () => s.createUser(user), held: () => s.users }
  }],
  ['a user edit with a list for its user', 'PUT', '/v1/users/2', { success: true, user: [{ id: 2 }] }, async () => {
    const s = useUsersStore()
    return { store: s, load: () => Promise.all([s.fetchUsers(), s.fetchUser(2)]), act: () => s.updateUser(2, { ...user, username: 'cashier' }), held: () => [...s.users, s.currentUser] }
  }],
  ['a switched user without the user', 'PATCH', '/v1/users/2/toggle-active', { success: true }, async () => {
    const s = useUsersStore()
    return { store: s, load: () => s.fetchUsers(), act: () => s.toggleActive(2), held: () => s.users }
  }],
  ['a new role without its role', 'POST', '/v1/roles', { success: true }, async () => {
    const s = useRolesStore()
    return { store: s, load: () => s.fetchRoles(), act: () => s.createRole({ translate: names, permissions: [] }), held: () => s.roles }
  }],
  ['a role edit with a number for its role', 'PUT', '/v1/roles/2', { success: true, role: 2 }, async () => {
    const s = useRolesStore()
    return { store: s, load: () => Promise.all([s.fetchRoles(), s.fetchRole(2)]), act: () => s.updateRole(2, { translate: names, permissions: [] }), held: () => [...s.roles, s.currentRole] }
  }],
  ['a new product without its product', 'POST', '/v1/products', { success: true }, async () => {
    const s = useProductsStore()
    return { store: s, load: () => s.fetchProducts(), act: () => s.createProduct(product), held: () => s.products }
  }],
  ['a product flag answered with text', 'PUT', '/v1/products/1', { success: true, product: 'ok' }, async () => {
    const s = useProductsStore()
    return { store: s, load: () => s.fetchProducts(), act: () => s.updateProduct(1, { is_sale: false }), held: () => s.products }
  }],
  ['a new extra with a list for its extra', 'POST', '/v1/extras', { success: true, extra: [] }, async () => {
    const s = useExtrasStore()
    return { store: s, load: () => s.fetchExtras(), act: () => s.createExtra({ name: names, is_active: true }), held: () => s.extras }
  }],
  ['an extra edit without its extra', 'PUT', '/v1/extras/1', { success: true }, async () => {
    const s = useExtrasStore()
    return { store: s, load: () => Promise.all([s.fetchExtras(), s.fetchExtra(1)]), act: () => s.updateExtra(1, { is_active: false }), held: () => [...s.extras, s.currentExtra] }
  }],
  ['a clearing without its message', 'POST', '/v1/telegram/logs/clear', { success: true }, async () => {
    const s = useTelegramStore()
    return { store: s, load: () => s.fetchLogs(), act: () => s.clearOldLogs(30), held: () => s.logs }
  }],
]

describe('a success answer of an unexpected shape', () => {
  it.each(rows)('%s resolves as the success it is and keeps only records', async (_, method, path, answer, change) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const { store, load, act, held } = await change()
    await load()
    const before = JSON.stringify(held())
    await service.failNext({ path, method, status: 200, body: answer })
    await expect(act()).resolves.toEqual(answer)
    expect(store.error).toBeNull()
    expect(JSON.stringify(held())).toBe(before)
    expect(held().every((entry) => entry !== null && typeof entry === 'object' && 'id' in entry)).toBe(true)
    log.mockRestore()
  })
})
