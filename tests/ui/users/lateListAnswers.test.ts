import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { usersApi } from '@/core/api/users'
import { rolesApi } from '@/core/api/roles'
import { useUsersStore } from '@/core/stores/users'
import { useRolesStore } from '@/core/stores/roles'

type Answer = { success: true; meta: { pagination: { total: number } } } & Record<string, unknown>

function answerLater() {
  let resolve!: (answer: Answer) => void
  const promise = new Promise<Answer>((yes) => {
    resolve = yes
  })
  return { promise, resolve }
}

const listAnswer = (key: string, names: string[]): Answer => ({
  success: true,
  [key]: names.map((name, i) => ({ id: i + 1, name })),
  meta: { pagination: { total: names.length } },
})

beforeEach(() => setActivePinia(createPinia()))
afterEach(() => vi.restoreAllMocks())

describe('a list answer that arrives after a newer request', () => {
  it.each([
    ['users', () => vi.spyOn(usersApi, 'getAll'), (query: Record<string, string>) => useUsersStore().fetchUsers(query), () => useUsersStore().users],
    ['roles', () => vi.spyOn(rolesApi, 'getAll'), (query: Record<string, string>) => useRolesStore().fetchRoles(query), () => useRolesStore().roles],
  ] as const)('%s: the newer search keeps the list, the late older answer is dropped', async (key, spy, fetchList, list) => {
    const older = answerLater()
    const newer = answerLater()
    spy().mockReturnValueOnce(older.promise as never).mockReturnValueOnce(newer.promise as never)

    const first = fetchList({ 'filter[name]': 'a' })
    const second = fetchList({ 'filter[name]': 'ab' })
    newer.resolve(listAnswer(key, ['Abbos']))
    await second
    older.resolve(listAnswer(key, ['Abbos', 'Aziz', 'Akmal']))
    await first

    expect(list().map((row) => (row as { name: string }).name)).toEqual(['Abbos'])
  })
})
