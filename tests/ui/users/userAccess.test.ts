import { describe, expect, it } from 'vitest'
import { mayOpenUserForEdit, showsActionsColumn, userRowAccess } from '@/pages/users/userAccess'

const ALL = ['update-User', 'delete-User']
const holder = (granted: string[]) => (name: string) => granted.includes(name)
// user 1 passes every check, as the auth store decides
const superAdmin = () => true

describe('what a viewer may do with a user row', () => {
  it.each([
    // row, viewer, permissions, protected, own, toggle, edit, delete
    ['user 1 on his own row', 1, 1, superAdmin, false, true, true, true, false],
    ['user 1 on another row', 2, 1, superAdmin, false, false, true, true, true],
    ['another holder on row 1', 1, 3, holder(ALL), true, false, false, false, false],
    ['another holder on his own row', 3, 3, holder(ALL), false, true, true, true, false],
    ['another holder on a third row', 2, 3, holder(ALL), false, false, true, true, true],
    ['a reader without update-User', 2, 3, holder(['delete-User']), false, false, false, false, true],
    ['a reader without delete-User', 2, 3, holder(['update-User']), false, false, true, true, false],
    ['nobody signed in yet, on row 1', 1, undefined, holder(ALL), true, false, false, false, false],
  ] as const)('%s', (_, row, viewer, can, isProtected, own, toggle, edit, remove) => {
    expect(userRowAccess(row, viewer, can)).toEqual({ protected: isProtected, own, canToggle: toggle, canEdit: edit, canDelete: remove })
  })

  it.each([
    [['update-User'], true],
    [['delete-User'], true],
    [['show-Users', 'create-User'], false],
  ])('the actions column with %j: %s', (granted, shown) => {
    expect(showsActionsColumn(holder(granted))).toBe(shown)
  })

  it.each([
    [1, 1, true],
    [1, 3, false],
    [1, undefined, false],
    [3, 3, true],
    [2, 3, true],
  ])('user %s opened for editing by %s: %s', (user, viewer, allowed) => {
    expect(mayOpenUserForEdit(user, viewer)).toBe(allowed)
  })
})
