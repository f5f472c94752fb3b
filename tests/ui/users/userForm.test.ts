import { describe, expect, it } from 'vitest'
import { canSaveUser, holdsUser, passwordMismatch, userBody, userFormFrom } from '@/pages/users/userForm'
import { userForm as form } from '../records/builders'

describe('when the user forms may be saved', () => {
  it.each([
    ['everything typed and matching', form({ password: 'secret1', password_confirmation: 'secret1' }), true, true, false],
    ['no password at all', form({}), false, true, false],
    ['a password without confirmation', form({ password: 'secret1' }), false, false, false],
    ['a confirmation that differs', form({ password: 'secret1', password_confirmation: 'secret2' }), false, false, true],
    ['only the confirmation typed', form({ password_confirmation: 'secret1' }), false, true, true],
    ['no name', form({ name: '', password: 'a', password_confirmation: 'a' }), false, false, false],
    ['a name of blanks', form({ name: '  ', password: 'a', password_confirmation: 'a' }), false, false, false],
    ['no username', form({ username: '', password: 'a', password_confirmation: 'a' }), false, false, false],
  ])('%s: create %s, edit %s, mismatch shown %s', (_, values, create, edit, mismatch) => {
    expect(canSaveUser(values, 'create')).toBe(create)
    expect(canSaveUser(values, 'edit')).toBe(edit)
    expect(passwordMismatch(values)).toBe(mismatch)
  })
})

describe('what the user forms send', () => {
  it('creates with the whole form, an empty phone as empty text', () => {
    const values = form({ password: 'secret1', password_confirmation: 'secret1', roles: [2, 3], is_active: false })
    expect(userBody(values, 'create')).toEqual({
      name: 'Нодира',
      username: 'nodira',
      phone: '',
      password: 'secret1',
      password_confirmation: 'secret1',
      is_active: false,
      roles: [2, 3],
    })
  })

  const base = { name: 'Нодира', username: 'nodira', is_active: true, roles: [] }
  it.each([
    ['no password typed, no phone ever', {}, { phone: null }, base],
    ['only a confirmation typed', { password_confirmation: 'x' }, { phone: '' }, base],
    [
      'a new password and a phone',
      { phone: '+998901234567', password: 'secret1', password_confirmation: 'secret1' },
      { phone: null },
      { ...base, phone: '+998901234567', password: 'secret1', password_confirmation: 'secret1' },
    ],
    // The service keeps a key it is not sent: the emptied phone must go as "" to be cleared.
    ['the stored phone emptied', { phone: '' }, { phone: '+998901112233' }, { ...base, phone: '' }],
    ['the stored phone blanked', { phone: '   ' }, { phone: '+998901112233' }, { ...base, phone: '' }],
    ['the stored phone kept', { phone: '+998901112233' }, { phone: '+998901112233' }, { ...base, phone: '+998901112233' }],
  ])('edits with %s', (_, fields, stored, body) => {
    expect(userBody(form(fields), 'edit', stored)).toStrictEqual(body)
  })

  it('starts the edit form from the fetched user, passwords empty', () => {
    const values = userFormFrom({
      id: 4,
      name: 'Ali',
      username: 'ali',
      phone: null,
      is_active: false,
      roles: [{ id: 2, translated_name: 'Кассир' }, { id: 3, translated_name: 'Менеджер' }],
    })
    expect(values).toEqual({ name: 'Ali', username: 'ali', phone: '', password: '', password_confirmation: '', is_active: false, roles: [2, 3] })
  })

  it('sends a copy of the chosen roles, not the form list itself', () => {
    const values = form({ roles: [1] })
    const body = userBody(values, 'edit')
    values.roles.push(2)
    expect(body.roles).toEqual([1])
  })
})

describe('the user a create made', () => {
  const sent = userBody(form({ name: 'Нодира Азимова ', password: 'secret1', password_confirmation: 'secret1', roles: [3, 2] }), 'create')
  const user = { id: 9, name: 'Нодира Азимова', username: 'nodira', phone: null, is_active: true, roles: [{ id: 2, translated_name: 'Кассир' }, { id: 3, translated_name: 'Менеджер' }] }
  it.each([
    ['as sent, the roles in another order', user, true],
    ['another user name', { ...user, username: 'nodira2' }, false],
    ['another name', { ...user, name: 'Нодира' }, false],
    ['inactive', { ...user, is_active: false }, false],
    ['one role fewer', { ...user, roles: [{ id: 2, translated_name: 'Кассир' }] }, false],
  ])('%s: %s', (_, stored, holds) => {
    expect(holdsUser(stored, sent)).toBe(holds)
  })
})
