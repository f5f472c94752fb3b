// Reading requests and shaping answers, shared by the business resources.
import { invalid, list, notFound } from '../../envelope.js'
import { languageOf } from '../../sessions.js'

export { languageOf }

/** Name in the request's language, falling back to Russian. */
export const pick = (names, lang) => (names && (names[lang] || names.ru)) || ''

// Money is stored as the service stores it, in decimals of three places: here as whole
// thousandths, so that sums and comparisons are exact.

/** The largest amount the service stores, and the largest quantity of a line (a tonne in grams). */
export const MAX_AMOUNT = 999_999_999_999
export const MAX_QUANTITY = 1_000_000

/** Thousandths of an amount given in the code (the seed); a body's amounts go through `amountMills`. */
export const mills = (amount) => Math.round(amount * 1000) + 0

/** Decimals a JSON number needs, trailing zeros not counted (1.5 → 1, 5e-4 → 4). */
function decimalsOf(value) {
  const [mantissa, exponent = '0'] = String(value).toLowerCase().split('e')
  return Math.max(0, (mantissa.split('.')[1] ?? '').length - Number(exponent))
}

/**
 * The thousandths of a body's amount, or its field text under `key` in `errors` (and 0): a JSON
 * number, at least 0 (above 0 when `positive`), at most `MAX_AMOUNT`, with at most three decimals.
 */
export function amountMills(value, key, errors, { positive = false } = {}) {
  const name = key.split('.').at(-1)
  let problem = null
  if (typeof value !== 'number' || !Number.isFinite(value) || value < 0 || (positive && value === 0)) {
    problem = positive ? `The ${name} must be greater than 0.` : `The ${name} must be a number of at least 0.`
  } else if (value > MAX_AMOUNT) problem = `The ${name} may not be greater than ${MAX_AMOUNT}.`
  else if (decimalsOf(value) > 3) problem = `The ${name} must have at most 3 decimal places.`
  if (problem) {
    errors[key] = [problem]
    return 0
  }
  return mills(value)
}

/** Field text of a line quantity: whole, at least 1, at most `MAX_QUANTITY`; null when it is one. */
export function quantityError(quantity) {
  if (!(Number.isInteger(quantity) && quantity >= 1)) return ['The quantity must be a whole number of at least 1.']
  return quantity > MAX_QUANTITY ? [`The quantity may not be greater than ${MAX_QUANTITY}.`] : null
}

/** Thousandths answered as a decimal text, as stored: two places, three when the third is used. */
export function money(amount) {
  const sign = amount < 0 ? '-' : ''
  const whole = Math.floor(Math.abs(amount) / 1000)
  const fraction = String(Math.abs(amount) % 1000).padStart(3, '0')
  return `${sign}${whole}.${fraction.endsWith('0') ? fraction.slice(0, 2) : fraction}`
}

/** Thousandths answered where the service gives a JSON number. */
export const moneyNumber = (amount) => amount / 1000

/** "1"/"true" → true, "0"/"false" → false, anything else → undefined (no filter). */
export function flag(text) {
  if (text === '1' || text === 'true') return true
  if (text === '0' || text === 'false') return false
  return undefined
}

export const sameId = (a, b) => String(a) === String(b)

export const contains = (text, needle) => String(text ?? '').toLocaleLowerCase('ru').includes(String(needle).toLocaleLowerCase('ru'))

/** The value under a key of a body; a dotted key ("debt.client_phone2") reaches into nested objects. */
const valueAt = (body, key) => key.split('.').reduce((at, part) => (at == null ? undefined : at[part]), body)

/** Field texts for the required keys (dotted paths) that are missing or blank. */
export function missing(body, keys) {
  const errors = {}
  for (const key of keys) {
    const value = valueAt(body, key)
    if (value === undefined || value === null || (typeof value === 'string' && value.trim() === '')) {
      errors[key] = [`The ${key} field is required.`]
    }
  }
  return errors
}

/** Throws the 422 answer when any field text was gathered. */
export function rejectInvalid(errors) {
  if (Object.keys(errors).length > 0) throw invalid(errors)
}

export const trimmedOrNull = (text) => (typeof text === 'string' && text.trim() !== '' ? text.trim() : null)

/** Field texts for the given keys (dotted paths) that are present but not texts; null passes. */
function textErrors(body, keys) {
  const errors = {}
  for (const key of keys) {
    const value = valueAt(body, key)
    if (value !== undefined && value !== null && typeof value !== 'string') errors[key] = [`The ${key} must be a string.`]
  }
  return errors
}

/** Field texts for the given keys (dotted paths) that are present but not true or false ("false" is no boolean). */
function booleanErrors(body, keys) {
  const errors = {}
  for (const key of keys) {
    const value = valueAt(body, key)
    if (value !== undefined && typeof value !== 'boolean') errors[key] = [`The ${key} field must be true or false.`]
  }
  return errors
}

/**
 * The field texts of a body as the real service gives them, each resource listing its keys once:
 * every one of `texts` that is sent must be a text (null passes), every one of `flags` true or
 * false, and every one of `required` must be sent and not blank (a create's flags among them).
 */
export function fieldErrors(body, { texts = [], flags = [], required = [] }) {
  return { ...textErrors(body, texts), ...booleanErrors(body, flags), ...missing(body, required) }
}

/**
 * An optional text of a change: a key that is absent keeps the stored value (undefined here),
 * one sent empty or null clears it (null), any other text is kept trimmed. Check it with
 * `fieldErrors` first.
 */
export function changedText(body, key) {
  if (!(key in body)) return undefined
  return trimmedOrNull(body[key])
}

/** Calendar day in Tashkent (UTC+5, no daylight saving) of a date-time text. */
export const tashkentDay = (iso) => new Date(Date.parse(iso) + 5 * 3600_000).toISOString().slice(0, 10)

/** Keeps the records whose day lies within `from`..`to` (either may be missing). */
export function withinDays(records, from, to, at) {
  return records.filter((record) => {
    const day = tashkentDay(at(record))
    return (!from || day >= from) && (!to || day <= to)
  })
}

/** The relation names of `include`. */
export const includeSet = (query) => new Set((query.get('include') ?? '').split(',').filter(Boolean))

/**
 * A page of presented records, sorted by `sort` through `keys` (numbers compare as numbers,
 * so amounts sent as text still sort by value) or by `fallback` when no sort is given.
 */
export function sortedList(records, query, key, keys, fallback) {
  const order = query.get('sort') || fallback
  let rows = [...records]
  const descending = order?.startsWith('-')
  const get = order ? keys[descending ? order.slice(1) : order] : undefined
  if (get) {
    rows.sort((a, b) => {
      const x = get(a)
      const y = get(b)
      const order = typeof x === 'number' && typeof y === 'number' ? x - y : String(x ?? '').localeCompare(String(y ?? ''), 'ru')
      return descending ? -order : order
    })
  }
  const rest = new URLSearchParams(query)
  rest.delete('sort')
  return list(rows, rest, key)
}

export const nowText = () => new Date().toISOString()

/** A fresh id of a kind of record; never handed out twice, even after deletions. */
export function newId(db, kind, records = []) {
  db.counters ??= {}
  const highest = records.reduce((max, record) => Math.max(max, Number(record.id) || 0), 0)
  db.counters[kind] = Math.max(db.counters[kind] ?? 0, highest) + 1
  return db.counters[kind]
}

/** Removes the record with that id, or answers 404. */
export function removeById(records, id) {
  const index = records.findIndex((record) => sameId(record.id, id))
  if (index === -1) throw notFound()
  return records.splice(index, 1)[0]
}
