import { findById } from '../envelope.js'
import { amountMills, contains, fieldErrors, languageOf, money, newId, nowText, rejectInvalid, sameId, sortedList, trimmedOrNull } from './shared/fields.js'
import { debtStatus, phoneDigits, presentDebt, recordMovement, remainingOf } from './shared/ledger.js'

const SORT_KEYS = {
  id: (d) => d.id,
  amount: (d) => Number(d.amount),
  paid_amount: (d) => Number(d.paid_amount),
  remaining: (d) => Number(d.remaining),
  status: (d) => d.status,
  created_at: (d) => d.created_at,
}

function matches(db, debt, search) {
  if (!search) return true
  const client = db.clients.find((row) => sameId(row.id, debt.client_id))
  const digits = phoneDigits(search)
  return contains(client?.name, search) || (digits !== '' && phoneDigits(client?.phone).includes(digits))
}

function stats(db) {
  const open = db.debts.filter((debt) => remainingOf(debt) > 0)
  // Only statuses that some debt has appear, as the real service does.
  const byStatus = {}
  for (const debt of db.debts) {
    const status = debtStatus(debt)
    const entry = (byStatus[status] ??= { count: 0, amount: 0 })
    entry.count += 1
    entry.amount += status === 'paid' ? debt.amount : remainingOf(debt)
  }
  for (const entry of Object.values(byStatus)) entry.amount = money(entry.amount)
  return {
    total_debt: money(open.reduce((sum, debt) => sum + remainingOf(debt), 0)),
    debts_count: open.length,
    total_clients: new Set(open.map((debt) => debt.client_id)).size,
    by_status: byStatus,
  }
}

export function routes(route) {
  // This list takes plain `status` and `search` and answers `data` with a flat `meta`.
  route('GET', '/v1/debts', ({ db, query, headers }) => {
    const status = query.get('status')
    const rows = db.debts.filter((debt) => (!status || debtStatus(debt) === status) && matches(db, debt, query.get('search')))
    const page = sortedList(rows.map((debt) => presentDebt(db, debt, languageOf(headers))), query, 'data', SORT_KEYS, '-created_at')
    const { total, per_page, current_page, last_page } = page.meta.pagination
    return { success: true, data: page.data, meta: { total, per_page, current_page, last_page } }
  }, { permission: 'show-Debts' })

  route('GET', '/v1/debts/stats', ({ db }) => ({ success: true, data: stats(db) }), { permission: 'show-Debts' })

  route('GET', '/v1/debts/:id', ({ db, params, headers }) => ({
    success: true,
    debt: presentDebt(db, findById(db.debts, params.id), languageOf(headers)),
  }), { permission: 'show-Debts' })

  route('POST', '/v1/debts/:id/pay', ({ db, params, body, user, headers }) => {
    const debt = findById(db.debts, params.id)
    const errors = fieldErrors(body, { texts: ['notes'], required: ['amount', 'payment_type_id'] })
    const amount = errors.amount ? 0 : amountMills(body.amount, 'amount', errors, { positive: true })
    if (!errors.amount && amount > remainingOf(debt)) errors.amount = ['The amount may not be greater than the remaining debt.']
    if (!errors.payment_type_id && !db.paymentTypes.some((t) => sameId(t.id, body.payment_type_id))) {
      errors.payment_type_id = ['The selected payment type is invalid.']
    }
    rejectInvalid(errors)
    debt.payments.push({
      id: newId(db, 'debtPayments'),
      amount,
      payment_type_id: body.payment_type_id,
      notes: trimmedOrNull(body.notes),
      user_id: user.id,
      created_at: nowText(),
    })
    if (remainingOf(debt) <= 0) debt.paid_at = nowText()
    recordMovement(db, {
      type: 'income',
      payment_type_id: body.payment_type_id,
      amount,
      comment: `Debt #${debt.id}`,
      user_id: user.id,
      sale_id: debt.sale_id,
    })
    return { success: true, debt: presentDebt(db, debt, languageOf(headers)), message: 'Payment accepted' }
  }, { permission: 'pay-Debt' })
}

