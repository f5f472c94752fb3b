// The user form's values, when it may be saved, and the body each form sends.
import type { User, UserBody } from '@/core/types/users'
import { optionalEdits } from '@/core/records/requestBodies'
import { sameIds, sameText } from '@/composables/createdRecord'

export interface UserForm {
  name: string
  username: string
  phone: string
  password: string
  password_confirmation: string
  is_active: boolean
  roles: number[]
}

export type UserFormMode = 'create' | 'edit'

export function emptyUserForm(): UserForm {
  return { name: '', username: '', phone: '', password: '', password_confirmation: '', is_active: true, roles: [] }
}

/** The edit form starts from the fetched user; the password fields stay empty. */
export function userFormFrom(user: User): UserForm {
  return {
    ...emptyUserForm(),
    name: user.name ?? '',
    username: user.username ?? '',
    phone: user.phone ?? '',
    is_active: user.is_active,
    roles: (user.roles ?? []).map((role) => role.id),
  }
}

const filled = (text: string) => text.trim() !== ''

/** Shown only once a confirmation is typed. */
export function passwordMismatch(form: UserForm): boolean {
  return form.password_confirmation !== '' && form.password_confirmation !== form.password
}

export type UserFormField = 'name' | 'username' | 'password' | 'password_confirmation'
export type UserFieldProblem = 'required' | 'mismatch'

/**
 * What keeps each field from being saved, for its message once a save was tried: a required
 * field left empty, or a confirmation that is not the password typed.
 */
export function userFormProblems(form: UserForm, mode: UserFormMode): Partial<Record<UserFormField, UserFieldProblem>> {
  const problems: Partial<Record<UserFormField, UserFieldProblem>> = {}
  if (!filled(form.name)) problems.name = 'required'
  if (!filled(form.username)) problems.username = 'required'
  if (mode === 'create') {
    if (form.password === '') problems.password = 'required'
    if (form.password_confirmation === '') problems.password_confirmation = 'required'
    else if (form.password_confirmation !== form.password) problems.password_confirmation = 'mismatch'
  } else if (form.password !== '' && form.password_confirmation !== form.password) {
    problems.password_confirmation = 'mismatch'
  }
  return problems
}

export function canSaveUser(form: UserForm, mode: UserFormMode): boolean {
  if (!filled(form.name) || !filled(form.username)) return false
  if (mode === 'create') return form.password !== '' && form.password === form.password_confirmation
  return form.password === '' || form.password === form.password_confirmation
}

/**
 * Create sends the whole form. Edit leaves out an untyped password, and a phone only when the
 * user had none: an emptied one goes as "" so that the service clears it.
 */
export function userBody(form: UserForm, mode: UserFormMode, stored?: Pick<User, 'phone'> | null): UserBody {
  const create = mode === 'create'
  return {
    name: form.name,
    username: form.username,
    ...(create ? { phone: form.phone } : optionalEdits(form, stored, ['phone'])),
    ...(create || form.password !== '' ? { password: form.password, password_confirmation: form.password_confirmation } : {}),
    is_active: form.is_active,
    roles: [...form.roles],
  }
}

/** A user of the service that holds what a create sent: the user name, the name, the state and the roles. */
export function holdsUser(user: User, body: UserBody): boolean {
  return (
    sameText(user.username, body.username) &&
    sameText(user.name, body.name) &&
    user.is_active === body.is_active &&
    sameIds((user.roles ?? []).map((role) => role.id), body.roles)
  )
}
