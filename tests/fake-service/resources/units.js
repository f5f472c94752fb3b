import { languageOf, pick } from './shared/fields.js'

export function routes(route) {
  route('GET', '/v1/units', ({ db, headers }) => ({
    success: true,
    units: db.units.map((unit) => ({ value: unit.value, label: pick(unit.label, languageOf(headers)) })),
  }))
}
