// The answer envelope: `success`, the payload under its resource key, `meta.pagination` for lists.

export class HttpError extends Error {
  constructor(status, body) {
    super(body?.message ?? `HTTP ${status}`)
    this.status = status
    this.body = body
  }
}

export function httpError(status, body) {
  return new HttpError(status, { success: false, ...body })
}

export function notFound() {
  return httpError(404, { message: 'Record not found.' })
}

/** 422 with field texts: { field: [text, ...] }. */
export function invalid(errors, message = 'The given data was invalid.') {
  return httpError(422, { message, errors })
}

export function sendJson(res, status, body, headers = {}) {
  const text = JSON.stringify(body ?? {})
  res.writeHead(status, { ...headers, 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': Buffer.byteLength(text) })
  res.end(text)
}

/**
 * One page of `records` under `key`, reading `page`, `per_page` and `sort` ("-id", "name")
 * from the query; `filter` narrows first.
 */
export function list(records, query, key, { filter, defaultPerPage = 15 } = {}) {
  let rows = filter ? records.filter((record) => filter(record, query)) : [...records]
  const sort = query.get('sort')
  if (sort) {
    const descending = sort.startsWith('-')
    const field = descending ? sort.slice(1) : sort
    rows.sort((a, b) => compare(a[field], b[field]) * (descending ? -1 : 1))
  }
  const perPage = positiveInt(query.get('per_page'), defaultPerPage)
  const total = rows.length
  const lastPage = Math.max(1, Math.ceil(total / perPage))
  // As the real service: a page past the last is empty, never the last one again.
  const page = positiveInt(query.get('page'), 1)
  rows = rows.slice((page - 1) * perPage, page * perPage)
  return {
    success: true,
    [key]: rows,
    meta: { pagination: { total, per_page: perPage, current_page: page, last_page: lastPage, count: rows.length } },
  }
}

/** The value of `filter[name]` in the query, or null. */
export function filterValue(query, name) {
  return query.get(`filter[${name}]`)
}

export function findById(records, id) {
  const record = records.find((item) => String(item.id) === String(id))
  if (!record) throw notFound()
  return record
}

export function nextId(records) {
  return records.reduce((max, item) => Math.max(max, Number(item.id) || 0), 0) + 1
}

function positiveInt(text, fallback) {
  const value = Number.parseInt(text ?? '', 10)
  return Number.isFinite(value) && value > 0 ? value : fallback
}

function compare(a, b) {
  if (typeof a === 'number' && typeof b === 'number') return a - b
  return String(a ?? '').localeCompare(String(b ?? ''))
}
