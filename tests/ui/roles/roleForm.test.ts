import { describe, expect, it } from 'vitest'
import { canSaveRole, emptyRoleForm, holdsRole, mayDeleteRole, permissionSummary, roleBody, roleFormFrom, withPermission } from '@/pages/roles/roleForm'
import type { Role } from '@/core/types/users'

const permissions = (count: number) => Array.from({ length: count }, (_, i) => ({ id: i + 1, translated_name: `P${i + 1}` }))

describe('the permissions summary of a role row', () => {
  it.each([
    [0, [], 0],
    [3, [1, 2, 3], 0],
    [4, [1, 2, 3], 1],
    [5, [1, 2, 3], 2],
  ])('%s permissions: chips %j and "+%s"', (count, shown, more) => {
    const summary = permissionSummary(permissions(count))
    expect(summary.shown.map((p) => p.id)).toEqual(shown)
    expect(summary.more).toBe(more)
  })

  it('treats a role without a permission list as having none', () => {
    expect(permissionSummary(undefined)).toEqual({ shown: [], more: 0 })
  })
})

describe('the role form', () => {
  it.each([
    [{ ru: '', uz_latin: 'Kassir', uz_cyrillic: 'Кассир' }, false],
    [{ ru: '   ', uz_latin: '', uz_cyrillic: '' }, false],
    [{ ru: 'Кассир', uz_latin: '', uz_cyrillic: '' }, true],
  ])('names %j may be saved: %s', (translate, allowed) => {
    expect(canSaveRole({ translate, permissions: [] })).toBe(allowed)
  })

  it('ticks and unticks a permission without doubling it', () => {
    let ids = withPermission([], 4, true)
    ids = withPermission(ids, 7, true)
    ids = withPermission(ids, 4, true)
    expect(ids.sort()).toEqual([4, 7])
    expect(withPermission(ids, 4, false)).toEqual([7])
    expect(withPermission([7], 9, false)).toEqual([7])
  })

  it('takes a copy of the fetched role, so typing leaves the stored role as it was', () => {
    const role: Role = {
      id: 5,
      name: 'Кассир',
      translated_name: 'Кассир',
      translate: { ru: 'Кассир', uz_latin: 'Kassir', uz_cyrillic: 'Кассир' },
      permissions: permissions(2),
      users_count: 1,
    }
    const form = roleFormFrom(role)
    form.translate.ru = 'Старший кассир'
    form.permissions.push(9)
    expect(role.translate.ru).toBe('Кассир')
    expect(role.permissions).toHaveLength(2)
    expect(roleBody(form)).toEqual({ translate: { ru: 'Старший кассир', uz_latin: 'Kassir', uz_cyrillic: 'Кассир' }, permissions: [1, 2, 9] })
  })

  it('starts empty and fills a role whose names are partly missing with empty texts', () => {
    expect(emptyRoleForm()).toEqual({ translate: { ru: '', uz_latin: '', uz_cyrillic: '' }, permissions: [] })
    const partial = { translate: { ru: 'Повар' }, permissions: undefined } as unknown as Role
    expect(roleFormFrom(partial)).toEqual({ translate: { ru: 'Повар', uz_latin: '', uz_cyrillic: '' }, permissions: [] })
  })

  it.each([
    ['Super Admin', false],
    ['super admin', true],
    ['admin', true],
  ])('a role named %j offered for deletion: %s', (name, allowed) => {
    expect(mayDeleteRole({ name })).toBe(allowed)
  })
})

describe('the role a create made', () => {
  const sent = { translate: { ru: 'Повар', uz_latin: 'Oshpaz', uz_cyrillic: '' }, permissions: [4, 1] }
  const role: Role = {
    id: 8,
    name: 'Повар',
    translated_name: 'Повар',
    translate: { ru: 'Повар', uz_latin: 'Oshpaz', uz_cyrillic: '' },
    permissions: permissions(4).filter((permission) => [1, 4].includes(permission.id)),
    users_count: 0,
  }
  it.each([
    ['as sent, an empty translation kept empty', role, true],
    ['another translation', { ...role, translate: { ...role.translate, uz_cyrillic: 'Ошпаз' } }, false],
    ['other permissions', { ...role, permissions: permissions(4) }, false],
    ['no permissions sent back at all', { ...role, permissions: undefined as never }, false],
  ])('%s: %s', (_, stored, holds) => {
    expect(holdsRole(stored, sent)).toBe(holds)
  })
})
