import { findById, httpError, invalid } from '../envelope.js'
import { changedText, contains, fieldErrors, newId, rejectInvalid, removeById, sortedList } from './shared/fields.js'
import { presentRole } from './roles.js'

// Passwords of the seeded users are test fixtures of this stand-in, shown by demo.sh.
export const SEEDED_USERS = [
  { id: 1, name: 'Admin Adminov', username: 'admin', password: 'admin123', phone: '+998901234567', is_active: true, role_ids: [1] },
  { id: 2, name: 'Kamola Karimova', username: 'cashier', password: 'cashier123', phone: '+998901112233', is_active: true, role_ids: [2] },
  { id: 3, name: 'Rustam Mirzaev', username: 'manager', password: 'manager123', phone: '+998909998877', is_active: true, role_ids: [3] },
]

const userRow = (fields) => ({ ...fields, role_ids: [...fields.role_ids] })

export function seed(db) {
  db.users = SEEDED_USERS.map(userRow)
}

function presentUser(db, user, headers) {
  return {
    id: user.id,
    name: user.name,
    username: user.username,
    phone: user.phone ?? '',
    is_active: user.is_active,
    roles: db.roles
      .filter((role) => user.role_ids.includes(role.id))
      .map((role) => presentRole(role, headers))
      .map(({ id, name, translated_name }) => ({ id, name, translated_name })),
  }
}

/**
 * Checks a create or update body; the password and `is_active` are required on create only. On
 * update a key that is not sent keeps its value (an empty phone clears it); a password that is
 * sent must be a real one.
 */
function userFields(db, body, existing) {
  const errors = fieldErrors(body, {
    texts: ['name', 'username', 'phone', 'password', 'password_confirmation'],
    flags: ['is_active'],
    required: existing ? ['name', 'username'] : ['name', 'username', 'password', 'is_active'],
  })
  if (!errors.username && db.users.some((u) => u.username === body.username.trim() && u !== existing)) {
    errors.username = ['The username has already been taken.']
  }
  const password = body.password
  if (typeof password === 'string' && password !== body.password_confirmation) errors.password = ['The password confirmation does not match.']
  if (password !== undefined && !errors.password && !(typeof password === 'string' && password.length >= 6)) {
    errors.password = ['The password must be at least 6 characters.']
  }
  const roles = body.roles ?? existing?.role_ids ?? []
  if (!Array.isArray(roles)) errors.roles = ['The roles must be a list.']
  else roles.forEach((id, i) => {
    if (!db.roles.some((role) => role.id === id)) errors[`roles.${i}`] = ['The selected role is invalid.']
  })
  rejectInvalid(errors)
  const phone = changedText(body, 'phone')
  return {
    name: body.name.trim(),
    username: body.username.trim(),
    phone: phone === undefined ? (existing?.phone ?? null) : phone,
    is_active: body.is_active ?? existing.is_active,
    role_ids: [...roles],
    ...(password !== undefined ? { password } : {}),
  }
}

/** Only user 1 may change the super administrator's record. */
function guardSuperAdmin(user, actor) {
  if (user.id === 1 && actor.id !== 1) throw httpError(403, { message: 'This action is unauthorized.' })
}

const SORT_KEYS = { id: (u) => u.id, name: (u) => u.name, username: (u) => u.username, is_active: (u) => Number(u.is_active) }

export function routes(route) {
  route('GET', '/v1/users', ({ db, query, headers }) => {
    const name = query.get('filter[name]')
    const rows = db.users.filter((u) => !name || contains(u.name, name) || contains(u.username, name))
    return sortedList(rows.map((u) => presentUser(db, u, headers)), query, 'users', SORT_KEYS)
  }, { permission: 'show-Users' })

  route('GET', '/v1/users/:id', ({ db, params, headers }) => ({
    success: true,
    user: presentUser(db, findById(db.users, params.id), headers),
  }), { permission: 'show-Users' })

  route('POST', '/v1/users', ({ db, body, headers }) => {
    const fields = userFields(db, body, null)
    const user = userRow({ id: newId(db, 'users', db.users), ...fields })
    db.users.push(user)
    return { success: true, user: presentUser(db, user, headers), message: 'User created' }
  }, { permission: 'create-User' })

  route('PUT', '/v1/users/:id', ({ db, params, body, user: actor, headers }) => {
    const user = findById(db.users, params.id)
    guardSuperAdmin(user, actor)
    Object.assign(user, userFields(db, body, user))
    return { success: true, user: presentUser(db, user, headers), message: 'User updated' }
  }, { permission: 'update-User' })

  route('DELETE', '/v1/users/:id', ({ db, params, user: actor }) => {
    const user = findById(db.users, params.id)
    if (user.id === 1) throw httpError(403, { message: 'The super administrator cannot be deleted.' })
    if (user.id === actor.id) throw invalid({ id: ['You cannot delete yourself.'] })
    removeById(db.users, user.id)
    return { success: true, message: 'User deleted' }
  }, { permission: 'delete-User' })

  route('PATCH', '/v1/users/:id/toggle-active', ({ db, params, user: actor, headers }) => {
    const user = findById(db.users, params.id)
    guardSuperAdmin(user, actor)
    if (user.id === 1) throw httpError(403, { message: 'The super administrator stays active.' })
    user.is_active = !user.is_active
    return { success: true, user: presentUser(db, user, headers), message: 'User updated' }
  }, { permission: 'update-User' })
}
