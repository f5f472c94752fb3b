import { list } from '../envelope.js'
import { languageOf } from '../sessions.js'

const SALES = ['show-Sales', 'create-Sale', 'update-Sale', 'cancel-Sale']

export function seed(db) {
  db.roles = [
    { id: 1, name: 'admin', translate: { ru: 'Администратор', uz_latin: 'Administrator', uz_cyrillic: 'Администратор' }, permissions: [] },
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

export function routes(route) {
  route('GET', '/v1/roles', ({ db, query, headers }) => {
    const answer = list(db.roles, query, 'roles')
    answer.roles = answer.roles.map((role) => presentRole(role, headers))
    return answer
  }, { permission: 'show-Roles' })
}
