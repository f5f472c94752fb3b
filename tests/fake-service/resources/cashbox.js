import { httpError, invalid } from '../envelope.js'
import { amountMills, fieldErrors, includeSet, languageOf, money, pick, rejectInvalid, sameId, sortedList, trimmedOrNull, withinDays } from './shared/fields.js'
import { presentPaymentType, presentUserRef } from './shared/catalogue.js'
import { balanceOf, recordMovement } from './shared/ledger.js'
import { permissionsOf } from '../sessions.js'

const SORT_KEYS = {
  id: (m) => m.id,
  type: (m) => m.type,
  amount: (m) => Number(m.amount),
  balance: (m) => Number(m.balance),
  created_at: (m) => m.created_at,
}

function balance(db, movements, lang) {
  const sum = (type) => movements.filter((m) => m.type === type).reduce((total, m) => total + m.amount, 0)
  const [income, expense, encashment] = [sum('income'), sum('expense'), sum('encashment')]
  return {
    total: { balance: money(income - expense - encashment), income: money(income), expense: money(expense), encashment: money(encashment) },
    by_payment_type: db.paymentTypes.map((type) => ({
      payment_type_id: type.id,
      name: pick(type.name, lang),
      balance: money(balanceOf(movements, type.id)),
    })),
  }
}

function presentMovement(db, movement, lang, include) {
  const sale = db.sales.find((s) => sameId(s.id, movement.sale_id))
  return {
    id: movement.id,
    type: movement.type,
    payment_type_id: movement.payment_type_id,
    payment_type: include.has('paymentType') ? presentPaymentType(db, movement.payment_type_id, lang) : undefined,
    amount: money(movement.amount),
    balance: money(movement.balance),
    comment: movement.comment ?? '',
    user: include.has('user') ? presentUserRef(db, movement.user_id) : undefined,
    sale: include.has('sale') && sale ? { id: sale.id, receipt_number: sale.receipt_number } : undefined,
    created_at: movement.created_at,
  }
}

/** Expenses and collections: one movement per payment row, never more than the type holds. */
function takeOut(db, body, user, lang) {
  const errors = fieldErrors(body, { texts: ['comment'] })
  if (!['expense', 'encashment'].includes(body.type)) errors.type = ['The selected type is invalid.']
  if (body.type === 'expense' && !trimmedOrNull(body.comment)) errors.comment = ['The comment field is required.']
  const payments = Array.isArray(body.payments) ? body.payments : []
  if (payments.length === 0) errors.payments = ['The payments field is required.']
  // Rows of one type together may not take more than it holds.
  const taken = new Map()
  const amounts = payments.map((entry, i) => {
    const type = db.paymentTypes.find((t) => sameId(t.id, entry?.payment_type_id))
    if (!type) errors[`payments.${i}.payment_type_id`] = ['The selected payment type is invalid.']
    else if (body.type === 'expense' && !type.allow_expense) errors[`payments.${i}.payment_type_id`] = ['This payment type cannot be used for expenses.']
    const key = `payments.${i}.amount`
    const amount = amountMills(entry?.amount, key, errors, { positive: true })
    if (type && !errors[key]) {
      taken.set(type.id, (taken.get(type.id) ?? 0) + amount)
      if (taken.get(type.id) > balanceOf(db.cash, type.id)) errors[key] = ['Insufficient funds in the cash box.']
    }
    return amount
  })
  rejectInvalid(errors)
  const include = new Set(['paymentType', 'user'])
  return payments.map((entry, i) =>
    presentMovement(db, recordMovement(db, {
      type: body.type,
      payment_type_id: entry.payment_type_id,
      amount: amounts[i],
      comment: trimmedOrNull(body.comment),
      user_id: user.id,
    }), lang, include),
  )
}

export function routes(route) {
  route('GET', '/v1/cashbox/balance', ({ db, headers }) => ({ success: true, balance: balance(db, db.cash, languageOf(headers)) }))

  route('GET', '/v1/cashbox/balance/period', ({ db, query, headers }) => {
    const movements = withinDays(db.cash, query.get('from'), query.get('to'), (m) => m.created_at)
    return { success: true, balance: balance(db, movements, languageOf(headers)) }
  }, { permission: 'show-Cashbox' })

  route('GET', '/v1/cashbox', ({ db, query, headers }) => {
    const type = query.get('filter[type]')
    const rows = withinDays(db.cash.filter((m) => !type || m.type === type), query.get('filter[date_from]'), query.get('filter[date_to]'), (m) => m.created_at)
    const include = includeSet(query)
    return sortedList(rows.map((m) => presentMovement(db, m, languageOf(headers), include)), query, 'cashbox', SORT_KEYS, '-id')
  }, { permission: 'show-Cashbox' })

  route('POST', '/v1/cashbox', ({ db, body, user, headers }) => {
    if (body.type === undefined) throw invalid({ type: ['The type field is required.'] })
    const permission = body.type === 'encashment' ? 'create-Encashment' : 'create-Expense'
    if (user.id !== 1 && !permissionsOf(db, user).includes(permission)) throw httpError(403, { message: 'This action is unauthorized.' })
    return { success: true, cashbox: takeOut(db, body, user, languageOf(headers)), message: 'Saved' }
  })

  route('POST', '/v1/cashbox/collect-all', ({ db, user }) => {
    let total = 0
    for (const type of db.paymentTypes) {
      const amount = balanceOf(db.cash, type.id)
      if (amount <= 0) continue
      recordMovement(db, { type: 'encashment', payment_type_id: type.id, amount, user_id: user.id })
      total += amount
    }
    return { success: true, total: money(total), message: 'Collected' }
  }, { permission: 'create-Encashment' })
}
