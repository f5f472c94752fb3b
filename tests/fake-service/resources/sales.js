import { findById, httpError } from '../envelope.js'
import {
  amountMills, contains, fieldErrors, includeSet, languageOf, missing, money, moneyNumber, nowText, rejectInvalid, removeById, sameId, sortedList, tashkentDay, trimmedOrNull,
  withinDays,
} from './shared/fields.js'
import {
  FLAT_DEBT_TEXTS, NESTED_DEBT_TEXTS, discountOf, extraLines, lineTotal, nestedDebt, newSale, paymentRows, presentSale, priceLines, refuseOverpayment,
  saleTotals, settleSale, uncoveredOf,
} from './shared/ledger.js'

// What a changed sale answers with: everything the sale view reads.
const WHOLE = new Set(['room', 'user', 'items.product', 'extras.user', 'payments.paymentType', 'debt'])

const SORT_KEYS = {
  id: (s) => s.id,
  receipt_number: (s) => s.receipt_number,
  total: (s) => Number(s.total),
  status: (s) => s.status,
  sale_type: (s) => s.sale_type,
  created_at: (s) => s.created_at,
}

function pendingSale(db, id) {
  const sale = findById(db.sales, id)
  if (sale.status !== 'pending') throw httpError(422, { message: 'Only a pending sale can be changed.' })
  return sale
}

/** Asked relations with their parents: "debt.client" brings the debt itself. */
function withParents(include) {
  const all = new Set(include)
  for (const name of include) {
    const parts = name.split('.')
    for (let i = 1; i < parts.length; i++) all.add(parts.slice(0, i).join('.'))
  }
  return all
}

const answer = (db, sale, headers, message) => ({ success: true, sale: presentSale(db, sale, languageOf(headers), WHOLE), message })

function requireLines(items, extras, errors) {
  if (!items.length && !extras.length && !Object.keys(errors).some((key) => key.startsWith('items'))) {
    errors.items = ['The items field is required.']
  }
}

/** The flat debt fields of a completion, when any is given. */
function flatDebt(body) {
  const given = ['client_id', 'client_name', 'client_phone'].some((key) => body[key] !== undefined && body[key] !== null)
  return given ? { capture: body, prefix: '', notes: body.debt_notes } : undefined
}

/** A handler that adds one line, built from the body, to a pending sale's `items` or `extras`. */
function addLine(list, build) {
  return (request) => {
    const sale = pendingSale(request.db, request.params.id)
    const errors = {}
    const lines = build(request, errors)
    rejectInvalid(errors)
    sale[list].push(...lines)
    return answer(request.db, sale, request.headers)
  }
}

export function routes(route) {
  route('GET', '/v1/sales', ({ db, query, headers }) => {
    const lang = languageOf(headers)
    const receipt = query.get('filter[receipt_number]')
    const status = query.get('filter[status]')
    const type = query.get('filter[sale_type]')
    const room = query.get('filter[room_id]')
    const rows = db.sales.filter(
      (s) =>
        (!receipt || contains(s.receipt_number, receipt)) &&
        (!status || s.status === status) &&
        (!type || s.sale_type === type) &&
        (!room || sameId(s.room_id, room)),
    )
    const days = withinDays(rows, query.get('filter[date_from]'), query.get('filter[date_to]'), (s) => s.created_at)
    const include = includeSet(query)
    return sortedList(days.map((s) => presentSale(db, s, lang, include)), query, 'sales', SORT_KEYS)
  }, { permission: 'show-Sales' })

  route('GET', '/v1/sales/stats', ({ db }) => {
    const completed = db.sales.filter((s) => s.status === 'completed')
    return {
      success: true,
      data: {
        completed_count: completed.length,
        pending_count: db.sales.filter((s) => s.status === 'pending').length,
        revenue: money(completed.reduce((sum, s) => sum + saleTotals(db, s).total, 0)),
      },
    }
  }, { permission: 'view-Statistics' })

  route('GET', '/v1/sales/stats/products', ({ db, query, headers }) => {
    const day = query.get('date') || tashkentDay(nowText())
    const pieces = { ru: 'шт', uz_latin: 'dona', uz_cyrillic: 'дона' }[languageOf(headers)]
    const rows = new Map()
    for (const sale of db.sales) {
      if (sale.status !== 'completed' || tashkentDay(sale.completed_at ?? sale.created_at) !== day) continue
      for (const line of sale.items) {
        const row = rows.get(line.product_id) ?? { name: line.product_name, quantity: 0, unit: line.weighed ? 'g' : 'pcs', unit_label: pieces, revenue: 0 }
        row.quantity += line.quantity
        row.revenue += lineTotal(line)
        rows.set(line.product_id, row)
      }
    }
    return { success: true, products: [...rows.values()].map((row) => ({ ...row, revenue: moneyNumber(row.revenue) })) }
  }, { permission: 'view-Statistics' })

  route('GET', '/v1/sales/:id', ({ db, params, query, headers }) => ({
    success: true,
    sale: presentSale(db, findById(db.sales, params.id), languageOf(headers), withParents(includeSet(query))),
  }), { permission: 'show-Sales' })

  route('POST', '/v1/sales', ({ db, body, user, headers }) => {
    const errors = fieldErrors(body, { texts: ['notes', ...NESTED_DEBT_TEXTS], required: ['sale_type'] })
    if (body.sale_type !== undefined && !['takeaway', 'delivery'].includes(body.sale_type)) errors.sale_type = ['The selected sale type is invalid.']
    const items = priceLines(db, body.items, languageOf(headers), errors)
    const extras = extraLines(db, body.extras, user.id, errors)
    requireLines(items, extras, errors)
    const discount = discountOf(body, errors)
    const payments = paymentRows(db, body.payments, errors)
    rejectInvalid(errors)
    refuseOverpayment(db, { items, extras, discount }, payments)
    const sale = newSale(db, { sale_type: body.sale_type, user_id: user.id, items, extras, discount, notes: trimmedOrNull(body.notes) })
    settleSale(db, user, sale, payments, nestedDebt(body))
    db.sales.push(sale)
    return answer(db, sale, headers, 'Sale created')
  }, { permission: 'create-Sale' })

  route('PUT', '/v1/sales/:id', ({ db, params, body, user, headers }) => {
    const sale = pendingSale(db, params.id)
    const errors = fieldErrors(body, { texts: ['notes'] })
    // A key that is not given keeps what the sale holds; notes are cleared only by null.
    const given = (key) => Object.hasOwn(body, key)
    const items = given('items') ? priceLines(db, body.items, languageOf(headers), errors) : sale.items
    const extras = given('extras') ? extraLines(db, body.extras, user.id, errors) : sale.extras
    requireLines(items, extras, errors)
    const discount = given('discount') ? discountOf(body, errors) : sale.discount
    rejectInvalid(errors)
    Object.assign(sale, { items, extras, discount, notes: given('notes') ? trimmedOrNull(body.notes) : sale.notes })
    return answer(db, sale, headers, 'Sale updated')
  }, { permission: 'update-Sale' })

  route('POST', '/v1/sales/:id/complete', ({ db, params, headers }) => {
    const sale = pendingSale(db, params.id)
    if (uncoveredOf(db, sale) > 0) throw httpError(422, { message: 'The payments and the debt do not cover the total.' })
    sale.status = 'completed'
    sale.completed_at = nowText()
    return answer(db, sale, headers, 'Sale completed')
  }, { permission: 'create-Sale' })

  route('POST', '/v1/sales/:id/complete-pending', ({ db, params, body, user, headers }) => {
    const sale = pendingSale(db, params.id)
    const errors = fieldErrors(body, { texts: FLAT_DEBT_TEXTS })
    const payments = paymentRows(db, body.payments, errors)
    const discount = discountOf(body, errors)
    rejectInvalid(errors)
    const before = sale.discount
    sale.discount = discount
    try {
      settleSale(db, user, sale, payments, flatDebt(body), { mustCover: true })
    } catch (failure) {
      sale.discount = before
      throw failure
    }
    sale.status = 'completed'
    sale.completed_at ??= nowText()
    return answer(db, sale, headers, 'Sale completed')
  })

  route('POST', '/v1/sales/:id/cancel', ({ db, params }) => {
    pendingSale(db, params.id).status = 'cancelled'
    return { success: true, message: 'Sale cancelled' }
  }, { permission: 'cancel-Sale' })

  route('POST', '/v1/sales/:id/items', addLine('items', ({ db, body, headers }, errors) => priceLines(db, [body], languageOf(headers), errors)),
    { permission: 'update-Sale' })

  route('DELETE', '/v1/sales/:id/items/:item', ({ db, params, headers }) => {
    const sale = pendingSale(db, params.id)
    removeById(sale.items, params.item)
    return answer(db, sale, headers)
  }, { permission: 'update-Sale' })

  route('POST', '/v1/sales/:id/extras', addLine('extras', ({ db, body, user }, errors) => {
    Object.assign(errors, missing(body, ['extra_id', 'price']))
    return extraLines(db, [body], user.id, errors)
  }), { permission: 'update-Sale' })

  route('PUT', '/v1/sales/:id/extras/:line', ({ db, params, body, headers }) => {
    const sale = pendingSale(db, params.id)
    const line = findById(sale.extras, params.line)
    const errors = {}
    const price = amountMills(body.price, 'price', errors)
    rejectInvalid(errors)
    line.price = price
    return answer(db, sale, headers)
  }, { permission: 'update-Sale' })

  route('DELETE', '/v1/sales/:id/extras/:line', ({ db, params, headers }) => {
    const sale = pendingSale(db, params.id)
    removeById(sale.extras, params.line)
    return answer(db, sale, headers)
  }, { permission: 'update-Sale' })
}
