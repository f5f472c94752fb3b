import { findById, invalid } from '../envelope.js'
import { changedText, fieldErrors, languageOf, rejectInvalid, sortedList } from './shared/fields.js'
import { phoneDigits, presentClient, remainingOf } from './shared/ledger.js'

const SORT_KEYS = { id: (c) => c.id, name: (c) => c.name, total_debt: (c) => Number(c.total_debt) }

const WARNING = {
  ru: (amount) => `У клиента есть непогашенный долг: ${amount} сум`,
  uz_latin: (amount) => `Mijozning to'lanmagan qarzi bor: ${amount} so'm`,
  uz_cyrillic: (amount) => `Мижознинг тўланмаган қарзи бор: ${amount} сўм`,
}

export function routes(route) {
  route('GET', '/v1/clients/search', ({ db, query, headers }) => {
    const digits = phoneDigits(query.get('phone'))
    if (!digits) throw invalid({ phone: ['The phone field is required.'] })
    const client = db.clients.find((row) => phoneDigits(row.phone).endsWith(digits) || (row.phone2 && phoneDigits(row.phone2).endsWith(digits)))
    if (!client) return { success: true, found: false }
    const owed = db.debts.filter((debt) => debt.client_id === client.id).reduce((sum, debt) => sum + remainingOf(debt), 0)
    const lang = languageOf(headers)
    const amount = new Intl.NumberFormat('ru-RU').format(owed)
    return { success: true, found: true, client: presentClient(db, client), ...(owed > 0 ? { warning: WARNING[lang](amount) } : {}) }
  })

  route('GET', '/v1/clients', ({ db, query }) => sortedList(db.clients.map((c) => presentClient(db, c)), query, 'data', SORT_KEYS))

  route('GET', '/v1/clients/:id', ({ db, params }) => ({ success: true, client: presentClient(db, findById(db.clients, params.id)) }))

  // As the real service: a key that is not sent keeps its value; an empty one clears it.
  route('PUT', '/v1/clients/:id', ({ db, params, body }) => {
    const client = findById(db.clients, params.id)
    rejectInvalid(fieldErrors(body, { texts: ['name', 'phone', 'phone2', 'notes'], required: ['name', 'phone'] }))
    client.name = body.name.trim()
    client.phone = body.phone.trim()
    for (const key of ['phone2', 'notes']) {
      const text = changedText(body, key)
      if (text !== undefined) client[key] = text
    }
    return { success: true, client: presentClient(db, client), message: 'Client updated' }
  }, { permission: 'update-Client' })
}
