import { findById, httpError, invalid } from '../envelope.js'
import { languageOf } from '../sessions.js'
import { contains, fieldErrors, newId, rejectInvalid, removeById, sortedList } from './shared/fields.js'
import { presentPermission } from './permissions.js'

const SALES = ['show-Sales', 'create-Sale', 'update-Sale', 'cancel-Sale']

export function seed(db) {
  db.roles = [
    { id: 1, name: 'Super Admin', translate: { ru: 'Администратор', uz_latin: 'Administrator', uz_cyrillic: 'Администратор' }, permissions: [] },
    { id: 2, name: 'cashier', translate: { ru: 'Кассир', uz_latin: 'Kassir', uz_cyrillic: 'Кассир' }, permissions: SALES },
    {
      id: 3,
      name: 'manager',
      translate: { ru: 'Менеджер', uz_latin: 'Menejer', uz_cyrillic: 'Менежер' },
      permissions: [...SALES, 'show-Products', 'create-Product', 'update-Product', 'show-Extras', 'show-Rooms', 'show-Cashbox', 'show-Debts', 'view-Statistics', 'show-RoomOrders'],
    },
  ]
}

/** A role as the service shows it: `translated_name` in the request's language. */
export function presentRole(role, headers) {
  const language = languageOf(headers)
  return { ...role, translated_name: role.translate[language] || role.translate.ru }
}

/** A role of the administration pages: its permissions as records, and how many users hold it. */
function presentRoleRecord(db, role, headers) {
  const lang = languageOf(headers)
  return {
    ...presentRole(role, headers),
    permissions: db.permissions.filter((p) => role.permissions.includes(p.name)).map((p) => presentPermission(p, lang)),
    users_count: db.users.filter((user) => user.role_ids.includes(role.id)).length,
  }
}

const TRANSLATIONS = ['uz_latin', 'uz_cyrillic']

/**
 * The role's fields from a create or update body; permissions travel as ids. The Russian name
 * is required whenever the name is sent (always on create); a translation is stored as sent,
 * trimmed, an empty or null one as "". On update what is not sent stays: the permissions, the
 * whole name or one of its translations; on create a translation not sent is "".
 */
function roleFields(db, body, existing) {
  const names = body.translate
  const errors = fieldErrors(body, {
    texts: ['ru', ...TRANSLATIONS].map((lang) => `translate.${lang}`),
    required: names !== undefined || !existing ? ['translate.ru'] : [],
  })
  if (body.permissions !== undefined && !Array.isArray(body.permissions)) errors.permissions = ['The permissions must be a list.']
  const ids = Array.isArray(body.permissions) ? body.permissions : []
  ids.forEach((id, i) => {
    if (!db.permissions.some((p) => p.id === id)) errors[`permissions.${i}`] = ['The selected permission is invalid.']
  })
  rejectInvalid(errors)
  const fields = {}
  if (names !== undefined || !existing) {
    const other = (lang) => (lang in names ? (names[lang] ?? '').trim() : (existing?.translate[lang] ?? ''))
    fields.translate = { ru: names.ru.trim(), ...Object.fromEntries(TRANSLATIONS.map((lang) => [lang, other(lang)])) }
  }
  if (body.permissions !== undefined || !existing) fields.permissions = db.permissions.filter((p) => ids.includes(p.id)).map((p) => p.name)
  return fields
}

const SORT_KEYS = { id: (r) => r.id, name: (r) => r.name, translated_name: (r) => r.translated_name, users_count: (r) => r.users_count }

export function routes(route) {
  route('GET', '/v1/roles', ({ db, query, headers }) => {
    const name = query.get('filter[name]')
    const rows = db.roles
      .map((role) => presentRoleRecord(db, role, headers))
      .filter((role) => !name || contains(role.translated_name, name) || contains(role.name, name))
    return sortedList(rows, query, 'roles', SORT_KEYS)
  }, { permission: 'show-Roles' })

  route('GET', '/v1/roles/all', ({ db, headers }) => ({
    success: true,
    roles: db.roles.map((role) => presentRoleRecord(db, role, headers)),
  }))

  route('GET', '/v1/roles/:id', ({ db, params, headers }) => ({
    success: true,
    role: presentRoleRecord(db, findById(db.roles, params.id), headers),
  }), { permission: 'show-Roles' })

  route('POST', '/v1/roles', ({ db, body, headers }) => {
    const fields = roleFields(db, body, null)
    const role = { id: newId(db, 'roles', db.roles), name: fields.translate.ru, ...fields }
    if (db.roles.some((r) => r.name === role.name)) throw invalid({ 'translate.ru': ['A role with this name already exists.'] })
    db.roles.push(role)
    return { success: true, role: presentRoleRecord(db, role, headers), message: 'Role created' }
  }, { permission: 'create-Role' })

  route('PUT', '/v1/roles/:id', ({ db, params, body, headers }) => {
    const role = findById(db.roles, params.id)
    Object.assign(role, roleFields(db, body, role))
    return { success: true, role: presentRoleRecord(db, role, headers), message: 'Role updated' }
  }, { permission: 'update-Role' })

  route('DELETE', '/v1/roles/:id', ({ db, params }) => {
    // The super administrator's role stays.
    if (String(params.id) === '1') throw httpError(403, { message: 'This role cannot be deleted.' })
    removeById(db.roles, params.id)
    for (const user of db.users) user.role_ids = user.role_ids.filter((id) => String(id) !== String(params.id))
    return { success: true, message: 'Role deleted' }
  }, { permission: 'delete-Role' })
}

