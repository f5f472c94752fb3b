import { describe, expect, it } from 'vitest'
import { useService, queryOf } from './service'
import { useUsersStore } from '@/core/stores/users'
import { useRolesStore } from '@/core/stores/roles'
import { usersApi } from '@/core/api/users'
import { rolesApi } from '@/core/api/roles'
import { productsApi } from '@/core/api/products'

const service = useService()

const newUser = { name: 'Нодира', username: 'nodira', phone: '', password: 'secret1', password_confirmation: 'secret1', is_active: true, roles: [2] }

describe('quick switches that leave loading alone', () => {
  it.each([
    ['users.toggleActive', () => useUsersStore(), (s: any) => s.toggleActive(2)],
    ['roles.fetchAllRoles', () => useRolesStore(), (s: any) => s.fetchAllRoles()],
  ])('%s neither sets loading nor clears error', async (_, useStore, act) => {
    const store = useStore()
    if (store.$id === 'users') await store.fetchUsers()
    store.loading = true
    store.error = 'earlier'
    const pending = act(store)
    expect(store.loading).toBe(true)
    await pending
    expect([store.loading, store.error]).toEqual([true, 'earlier'])
  })

  it.each([
    ['users.toggleActive', '/v1/users/2/toggle-active', () => useUsersStore(), (s: any) => s.toggleActive(2)],
    ['roles.fetchAllRoles', '/v1/roles/all', () => useRolesStore(), (s: any) => s.fetchAllRoles()],
  ])('%s still records a failure and passes it on', async (_, path, useStore, act) => {
    const store = useStore()
    await service.failNext({ path, status: 500, body: { message: 'no' } })
    await expect(act(store)).rejects.toThrow()
    expect([store.error, store.loading]).toEqual(['no', false])
  })
})

describe('users store', () => {
  it('switches a user and replaces the row', async () => {
    const store = useUsersStore()
    await store.fetchUsers({ page: 1, per_page: 15, 'filter[name]': '' })
    expect(queryOf((await service.requests('/v1/users'))[0])).toEqual({ page: '1', per_page: '15' })
    await store.toggleActive(2)
    expect(store.users.find((u) => u.id === 2)?.is_active).toBe(false)
  })

  it('creates at the front, updates list and current user, deletes both', async () => {
    const store = useUsersStore()
    await store.fetchUsers()
    const { user } = await store.createUser(newUser)
    expect(store.users[0].id).toBe(user.id)
    expect(user.roles).toEqual([{ id: 2, name: 'cashier', translated_name: 'Кассир' }])
    await store.fetchUser(user.id)
    await store.updateUser(user.id, { ...newUser, name: 'Нодира Азимова', password: undefined, password_confirmation: undefined })
    expect([store.users[0].name, store.currentUser?.name]).toEqual(['Нодира Азимова', 'Нодира Азимова'])
    await store.deleteUser(user.id)
    expect(store.users.some((u) => u.id === user.id)).toBe(false)
    expect(store.currentUser).toBeNull()
  })

  it('deleting a user that is not in the loaded list succeeds and changes nothing there', async () => {
    const store = useUsersStore()
    await store.fetchUsers({ per_page: 1 })
    const listed = JSON.stringify(store.users)
    await expect(store.deleteUser(3)).resolves.toMatchObject({ success: true })
    expect(JSON.stringify(store.users)).toBe(listed)
  })

  it.each([
    ['a password confirmation that differs', { ...newUser, password_confirmation: 'other' }, 'password'],
    ['a taken username', { ...newUser, username: 'cashier' }, 'username'],
    ['no name', { ...newUser, name: ' ' }, 'name'],
  ])('refuses %s with a field text', async (_, body, field) => {
    const failure = await useUsersStore().createUser(body).catch((e) => e)
    expect(failure.response.status).toBe(422)
    expect(failure.response.data.errors).toHaveProperty([field])
  })

  it.each([
    ['the list without show-Users', 'cashier', (s: ReturnType<typeof useUsersStore>) => s.fetchUsers()],
    ['switching the super administrator', 'admin', (s: ReturnType<typeof useUsersStore>) => s.toggleActive(1)],
  ])('answers 403 for %s', async (_, username, act) => {
    await service.signIn(username)
    const store = useUsersStore()
    await expect(act(store)).rejects.toMatchObject({ response: { status: 403 } })
    expect(store.error).toBeTruthy()
  })
})

describe('roles store', () => {
  it('keeps pagination null when the answer has no meta', async () => {
    const store = useRolesStore()
    await store.fetchRoles({ page: 1, per_page: 15 })
    expect(store.pagination?.total).toBe(3)
    await service.failNext({ path: '/v1/roles', status: 200, body: { success: true, roles: [] } })
    await store.fetchRoles()
    expect(store.pagination).toBeNull()
  })

  it('creates a role from permission ids and reads them back as records', async () => {
    const store = useRolesStore()
    await store.fetchPermissions()
    expect(store.permissions).toHaveLength(36)
    const wanted = store.permissions.filter((p) => ['show-Debts', 'pay-Debt'].includes(p.name ?? '')).map((p) => p.id)
    const { role } = await store.createRole({ translate: { ru: 'Бухгалтер', uz_latin: 'Buxgalter', uz_cyrillic: 'Бухгалтер' }, permissions: wanted })
    expect(store.roles[0]).toEqual(role)
    expect(role.permissions.map((p) => p.id)).toEqual(wanted)
    await store.fetchRole(role.id)
    await store.updateRole(role.id, { translate: { ...role.translate, ru: 'Главный бухгалтер' }, permissions: [] })
    expect(store.currentRole?.translated_name).toBe('Главный бухгалтер')
    await store.deleteRole(role.id)
    expect([store.roles.some((r) => r.id === role.id), store.currentRole]).toEqual([false, null])
  })

  it('refuses a role without its Russian name', async () => {
    const failure = await useRolesStore().createRole({ translate: { ru: '', uz_latin: 'x', uz_cyrillic: 'x' }, permissions: [] }).catch((e) => e)
    expect(failure.response.data.errors).toHaveProperty(['translate.ru'])
  })

  it('names the role in the request language', async () => {
    localStorage.setItem('locale', 'uz_latin')
    await useRolesStore().fetchAllRoles()
    expect(useRolesStore().allRoles.map((r) => r.translated_name)).toEqual(['Administrator', 'Kassir', 'Menejer'])
  })
})

describe('dashboard counts', () => {
  it('come from one-row requests and leave the stores untouched', async () => {
    const answers = await Promise.all([usersApi.getAll({ per_page: 1 }), rolesApi.getAll({ per_page: 1 }), productsApi.getAll({ per_page: 1 })])
    expect(answers.map((a) => a.meta?.pagination?.total)).toEqual([3, 3, 12])
    expect([useUsersStore().users, useRolesStore().roles]).toEqual([[], []])
  })
})
