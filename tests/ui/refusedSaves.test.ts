// A form that refuses to be saved says why: whatever keeps it from being sent gives some field its
// message, and a field's message never stands on a form that could be sent.
import { describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { canSaveUser, userFormProblems, type UserForm, type UserFormMode } from '@/pages/users/userForm'
import { canSaveClient, missingClientFields, type ClientForm } from '@/pages/debts/debtForms'
import { canSaveRole, missingRoleNames } from '@/pages/roles/roleForm'
import { userForm as form } from './records/builders'

describe('what keeps a user form from being saved', () => {
  it.each<[string, Partial<UserForm>, UserFormMode, ReturnType<typeof userFormProblems>]>([
    ['an empty create form', { name: '', username: '' }, 'create', { name: 'required', username: 'required', password: 'required', password_confirmation: 'required' }],
    ['names of blanks', { name: '  ', username: ' ', password: 'a', password_confirmation: 'a' }, 'create', { name: 'required', username: 'required' }],
    ['a password not yet confirmed', { password: 'secret1' }, 'create', { password_confirmation: 'required' }],
    ['a confirmation that differs', { password: 'secret1', password_confirmation: 'secret2' }, 'create', { password_confirmation: 'mismatch' }],
    ['a confirmation without a password', { password_confirmation: 'secret1' }, 'create', { password: 'required', password_confirmation: 'mismatch' }],
    ['a complete create form', { password: 'secret1', password_confirmation: 'secret1' }, 'create', {}],
    ['an edit without a password', {}, 'edit', {}],
    // The confirmation alone says it differs as it is typed, yet keeps nothing from being saved.
    ['an edit with only a confirmation', { password_confirmation: 'x' }, 'edit', {}],
    ['an edit with a new password not confirmed', { password: 'newpass1' }, 'edit', { password_confirmation: 'mismatch' }],
    ['an edit with a new password confirmed', { password: 'newpass1', password_confirmation: 'newpass1' }, 'edit', {}],
    ['an edit with the name emptied', { name: '' }, 'edit', { name: 'required' }],
  ])('%s (%s)', (_, fields, mode, problems) => {
    expect(userFormProblems(form(fields), mode)).toEqual(problems)
  })

  const text = fc.constantFrom('', ' ', 'a', 'secret1', 'secret2')
  test.prop([fc.record({ name: text, username: text, password: text, password_confirmation: text }), fc.constantFrom<UserFormMode>('create', 'edit')])(
    'names a reason exactly when the form cannot be saved',
    (fields, mode) => {
      const values = form(fields)
      expect(Object.keys(userFormProblems(values, mode)).length > 0).toBe(!canSaveUser(values, mode))
    },
  )
})

describe('what keeps the client and role forms from being saved', () => {
  const text = fc.constantFrom('', '  ', 'Азиз', '+998 90 123 45 67')
  test.prop([fc.record({ name: text, phone: text, phone2: text, notes: text })])('the client form names a blank field exactly when it cannot be saved', (values: ClientForm) => {
    const missing = missingClientFields(values)
    expect(missing.name || missing.phone).toBe(!canSaveClient(values))
    expect(missing).toEqual({ name: values.name.trim() === '', phone: values.phone.trim() === '' })
  })

  test.prop([fc.record({ ru: text, uz_latin: text, uz_cyrillic: text })])('the role form names its Russian name exactly when it cannot be saved', (translate) => {
    const values = { translate, permissions: [] }
    expect(missingRoleNames(values).ru).toBe(!canSaveRole(values))
  })
})
