import { findById } from '../envelope.js'
import { fieldErrors, flag, languageOf, newId, rejectInvalid, removeById, sortedList } from './shared/fields.js'
import { nameErrors, namesOf, presentExtra } from './shared/catalogue.js'

const SORT_KEYS = { id: (e) => e.id, name: (e) => e.name, is_active: (e) => Number(e.is_active) }

export function routes(route) {
  route('GET', '/v1/extras', ({ db, query, headers }) => {
    const active = flag(query.get('filter[is_active]'))
    const rows = db.extras.filter((e) => active === undefined || e.is_active === active)
    return sortedList(rows.map((e) => presentExtra(e, languageOf(headers))), query, 'extras', SORT_KEYS)
  })

  route('GET', '/v1/extras/:id', ({ db, params, headers }) => ({
    success: true,
    extra: presentExtra(findById(db.extras, params.id), languageOf(headers)),
  }))

  route('POST', '/v1/extras', ({ db, body, headers }) => {
    rejectInvalid({ ...nameErrors(body), ...fieldErrors(body, { flags: ['is_active'], required: ['is_active'] }) })
    const extra = { id: newId(db, 'extras', db.extras), name: namesOf(body.name), is_active: body.is_active }
    db.extras.push(extra)
    return { success: true, extra: presentExtra(extra, languageOf(headers)), message: 'Extra created' }
  }, { permission: 'create-Extra' })

  route('PUT', '/v1/extras/:id', ({ db, params, body, headers }) => {
    const extra = findById(db.extras, params.id)
    rejectInvalid({ ...(body.name !== undefined ? nameErrors(body) : {}), ...fieldErrors(body, { flags: ['is_active'] }) })
    if (body.name !== undefined) extra.name = namesOf(body.name)
    if (body.is_active !== undefined) extra.is_active = body.is_active
    return { success: true, extra: presentExtra(extra, languageOf(headers)), message: 'Extra updated' }
  }, { permission: 'update-Extra' })

  route('DELETE', '/v1/extras/:id', ({ db, params }) => {
    removeById(db.extras, params.id)
    return { success: true, message: 'Extra deleted' }
  }, { permission: 'delete-Extra' })
}
