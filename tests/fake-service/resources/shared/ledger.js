// How money moves between sales, client debts and the cash box, and how those records look.
import { invalid } from '../../envelope.js'
import { amountMills, money, newId, nowText, pick, quantityError, rejectInvalid, sameId, trimmedOrNull } from './fields.js'
import { isWeighed, presentExtraLine, presentPaymentType, presentProduct, presentUserRef } from './catalogue.js'

// Every amount here is in whole thousandths (see fields.js); answers turn them back into decimals.

// ---- cash box

export function balanceOf(movements, paymentTypeId) {
  return movements
    .filter((row) => sameId(row.payment_type_id, paymentTypeId))
    .reduce((sum, row) => sum + (row.type === 'income' ? row.amount : -row.amount), 0)
}

export function recordMovement(db, { type, payment_type_id, amount, comment = null, user_id = null, sale_id = null }) {
  const delta = type === 'income' ? amount : -amount
  const row = {
    id: newId(db, 'cash', db.cash),
    type,
    payment_type_id,
    amount,
    balance: balanceOf(db.cash, payment_type_id) + delta,
    comment,
    user_id,
    sale_id,
    created_at: nowText(),
  }
  db.cash.push(row)
  return row
}

// ---- debts and clients

export const paidOfDebt = (debt) => debt.payments.reduce((sum, p) => sum + p.amount, 0)
export const remainingOf = (debt) => Math.max(0, debt.amount - paidOfDebt(debt))

export function debtStatus(debt) {
  if (remainingOf(debt) <= 0) return 'paid'
  return paidOfDebt(debt) > 0 ? 'partial' : 'pending'
}

const DEBT_STATUS_LABELS = {
  pending: { ru: 'Не оплачен', uz_latin: "To'lanmagan", uz_cyrillic: 'Тўланмаган' },
  partial: { ru: 'Частично оплачен', uz_latin: "Qisman to'langan", uz_cyrillic: 'Қисман тўланган' },
  paid: { ru: 'Оплачен', uz_latin: "To'langan", uz_cyrillic: 'Тўланган' },
}

export const phoneDigits = (phone) => String(phone ?? '').replace(/\D/g, '')

export function presentClient(db, client) {
  const debts = db.debts.filter((debt) => sameId(debt.client_id, client.id))
  return {
    id: client.id,
    name: client.name,
    phone: client.phone,
    phone2: client.phone2 ?? '',
    notes: client.notes ?? '',
    total_debt: money(debts.reduce((sum, debt) => sum + remainingOf(debt), 0)),
    debts_count: debts.length,
  }
}

export function presentDebt(db, debt, lang) {
  const client = db.clients.find((row) => sameId(row.id, debt.client_id))
  const sale = db.sales.find((row) => sameId(row.id, debt.sale_id))
  const status = debtStatus(debt)
  return {
    id: debt.id,
    status,
    status_label: pick(DEBT_STATUS_LABELS[status], lang),
    amount: money(debt.amount),
    paid_amount: money(paidOfDebt(debt)),
    remaining: money(remainingOf(debt)),
    notes: debt.notes ?? '',
    created_at: debt.created_at,
    paid_at: debt.paid_at,
    client: client ? presentClient(db, client) : null,
    sale: sale
      ? {
          id: sale.id,
          receipt_number: sale.receipt_number,
          total: money(saleTotals(db, sale).total),
          items: sale.items.map((line) => ({
            id: line.id,
            product: { name: line.product_name, price: money(line.price) },
            price: money(line.price),
            quantity: line.quantity,
            total: money(lineTotal(line)),
          })),
        }
      : null,
    payments: debt.payments.map((payment) => ({
      id: payment.id,
      created_at: payment.created_at,
      amount: money(payment.amount),
      payment_type: presentPaymentType(db, payment.payment_type_id, lang),
      notes: payment.notes ?? '',
      user: presentUserRef(db, payment.user_id),
    })),
  }
}

const CLIENT_TEXTS = ['client_name', 'client_phone', 'client_phone2', 'client_notes']

/** The text keys of a debt capture nested under `debt` (a sale's create, a room's checkout). */
export const NESTED_DEBT_TEXTS = [...CLIENT_TEXTS, 'notes'].map((key) => `debt.${key}`)

/** The text keys of a debt capture sent flat (a pending sale's completion), its notes as `debt_notes`. */
export const FLAT_DEBT_TEXTS = [...CLIENT_TEXTS, 'debt_notes']

/** The debt capture nested under `debt`, for `settleSale`, or undefined without one. */
export const nestedDebt = (body) => (body.debt ? { capture: body.debt, prefix: 'debt.', notes: body.debt.notes } : undefined)

/**
 * The client a debt capture names (`client_id`) or would create (`client_name`, `client_phone`);
 * field texts under `prefix` ("debt." in a nested capture, "" in a flat one) when it names neither.
 */
export function debtClient(db, capture, prefix) {
  const errors = {}
  let client
  if (capture.client_id !== undefined && capture.client_id !== null) {
    client = db.clients.find((row) => sameId(row.id, capture.client_id))
    if (!client) errors[`${prefix}client_id`] = ['The selected client is invalid.']
  } else {
    for (const key of ['client_name', 'client_phone']) {
      if (!trimmedOrNull(capture[key])) errors[`${prefix}${key}`] = [`The ${key} field is required.`]
    }
    client = db.clients.find((row) => phoneDigits(row.phone) === phoneDigits(capture.client_phone))
  }
  rejectInvalid(errors)
  return client ?? null
}

export function openDebt(db, capture, client, amount, saleId, notes) {
  let owner = client
  if (!owner) {
    owner = {
      id: newId(db, 'clients', db.clients),
      name: capture.client_name.trim(),
      phone: capture.client_phone.trim(),
      phone2: trimmedOrNull(capture.client_phone2),
      notes: trimmedOrNull(capture.client_notes),
    }
    db.clients.push(owner)
  }
  const debt = {
    id: newId(db, 'debts', db.debts),
    client_id: owner.id,
    sale_id: saleId,
    amount,
    notes: trimmedOrNull(notes),
    created_at: nowText(),
    paid_at: null,
    payments: [],
  }
  db.debts.push(debt)
  return debt
}

// ---- sales

/**
 * A line's cost: price × pieces, or price per kilogram × grams / 1000 to the nearest thousandth
 * (half up), as the service rounds it. Counted in big integers: price × grams outgrows a double.
 */
export function lineTotal(line) {
  const cost = BigInt(line.price) * BigInt(line.quantity)
  return Number(line.weighed ? (cost + 500n) / 1000n : cost)
}

export function saleTotals(db, sale) {
  const itemsSubtotal = sale.items.reduce((sum, line) => sum + lineTotal(line), 0)
  const extrasTotal = sale.extras.reduce((sum, line) => sum + line.price, 0)
  const subtotal = itemsSubtotal + extrasTotal
  const debt = db.debts.find((row) => sameId(row.sale_id, sale.id))
  return {
    itemsSubtotal,
    extrasTotal,
    subtotal,
    total: Math.max(0, subtotal + sale.service_fee - sale.discount),
    debtRemaining: debt ? remainingOf(debt) : 0,
  }
}

export function newSale(db, fields) {
  const id = newId(db, 'sales', db.sales)
  return {
    id,
    receipt_number: `R-${String(id).padStart(6, '0')}`,
    sale_type: 'takeaway',
    status: 'pending',
    room_id: null,
    user_id: null,
    items: [],
    extras: [],
    payments: [],
    service_fee_percent: 0,
    service_fee: 0,
    discount: 0,
    notes: null,
    created_at: nowText(),
    completed_at: null,
    ...fields,
  }
}

/** Product lines of a request, priced from the catalogue; field texts under `key`. */
export function priceLines(db, items, lang, errors, key = 'items') {
  if (items !== undefined && !Array.isArray(items)) {
    errors[key] = [`The ${key} must be a list.`]
    return []
  }
  return (items ?? []).flatMap((item, i) => {
    const product = db.products.find((row) => sameId(row.id, item?.product_id))
    if (!product) errors[`${key}.${i}.product_id`] = ['The selected product is invalid.']
    const quantity = quantityError(item?.quantity)
    if (quantity) errors[`${key}.${i}.quantity`] = quantity
    if (!product) return []
    return [{
      id: newId(db, 'saleLines'),
      product_id: product.id,
      product_name: pick(product.name, lang),
      quantity: item.quantity,
      price: product.price,
      weighed: isWeighed(db, product),
    }]
  })
}

export function extraLines(db, extras, userId, errors, key = 'extras') {
  if (extras !== undefined && !Array.isArray(extras)) {
    errors[key] = [`The ${key} must be a list.`]
    return []
  }
  return (extras ?? []).map((entry, i) => {
    if (!db.extras.some((row) => sameId(row.id, entry?.extra_id))) errors[`${key}.${i}.extra_id`] = ['The selected extra is invalid.']
    const price = amountMills(entry?.price, `${key}.${i}.price`, errors)
    return { id: newId(db, 'extraLines'), extra_id: entry?.extra_id, price, user_id: userId, created_at: nowText() }
  })
}

/** The payment rows of a request; each needs a known type and an amount above 0. */
export function paymentRows(db, payments, errors) {
  if (payments !== undefined && !Array.isArray(payments)) {
    errors.payments = ['The payments must be a list.']
    return []
  }
  return (payments ?? []).map((entry, i) => {
    if (!db.paymentTypes.some((row) => sameId(row.id, entry?.payment_type_id))) {
      errors[`payments.${i}.payment_type_id`] = ['The selected payment type is invalid.']
    }
    return { payment_type_id: entry?.payment_type_id, amount: amountMills(entry?.amount, `payments.${i}.amount`, errors, { positive: true }) }
  })
}

export function discountOf(body, errors) {
  return body.discount === undefined || body.discount === null ? 0 : amountMills(body.discount, 'discount', errors)
}

// How far the payments of a sale's create may run over its total: the till rounds to a hundredth.
const CREATE_ROUNDING = 10

/**
 * A create's payments against the total its lines make, before anything is stored: paid beyond
 * the rounding of the total is refused, as no change is handed out through a sale.
 */
export function refuseOverpayment(db, fields, payments) {
  const paid = payments.reduce((sum, p) => sum + p.amount, 0)
  const { total } = saleTotals(db, { id: null, service_fee: 0, ...fields })
  if (paid > total + CREATE_ROUNDING) throw invalid({ payments: ['The payments may not exceed the total.'] })
}

/**
 * Takes the payments of a sale into the cash box; an uncovered rest becomes the client's debt
 * when a capture is given. Without one a short payment leaves the sale pending, or is refused
 * with `mustCover`. Throws before anything is stored.
 */
export function settleSale(db, user, sale, payments, debt, { mustCover = false } = {}) {
  const client = debt ? debtClient(db, debt.capture, debt.prefix) : null
  const paid = payments.reduce((sum, p) => sum + p.amount, 0)
  const rest = Math.max(0, saleTotals(db, sale).total - paid)
  if (rest > 0 && !debt && mustCover) throw invalid({ payments: ['The payments do not cover the total.'] })
  for (const payment of payments) {
    sale.payments.push({ id: newId(db, 'salePayments'), ...payment })
    recordMovement(db, { type: 'income', ...payment, user_id: user?.id ?? null, sale_id: sale.id })
  }
  const owed = rest > 0 && debt ? openDebt(db, debt.capture, client, rest, sale.id, debt.notes) : null
  // The service decides the status: paid in full, or the rest taken as debt, is completed; less
  // than due with no debt stays pending, and so does a sale saved with no payment at all.
  if ((payments.length > 0 || owed) && (rest === 0 || owed)) {
    sale.status = 'completed'
    sale.completed_at = nowText()
  }
  return owed
}

/** What the payments recorded on a sale and the debt opened for it leave of its total. */
export function uncoveredOf(db, sale) {
  const paid = sale.payments.reduce((sum, p) => sum + p.amount, 0)
  const debt = db.debts.find((row) => sameId(row.sale_id, sale.id))
  return Math.max(0, saleTotals(db, sale).total - paid - (debt ? debt.amount : 0))
}

export function presentSale(db, sale, lang, include) {
  const totals = saleTotals(db, sale)
  const room = db.rooms.find((row) => sameId(row.id, sale.room_id))
  const debt = db.debts.find((row) => sameId(row.sale_id, sale.id))
  return {
    id: sale.id,
    receipt_number: sale.receipt_number,
    sale_type: sale.sale_type,
    status: sale.status,
    room_id: sale.room_id,
    room: include.has('room') && room ? { id: room.id, name: pick(room.name, lang) } : null,
    user: include.has('user') ? presentUserRef(db, sale.user_id) : null,
    items: sale.items.map((line) => {
      const product = db.products.find((row) => sameId(row.id, line.product_id))
      return {
        id: line.id,
        product_id: line.product_id,
        product: include.has('items.product') && product ? presentProduct(db, product, lang) : null,
        product_name: line.product_name,
        quantity: line.quantity,
        price: money(line.price),
        total: money(lineTotal(line)),
      }
    }),
    extras: sale.extras.map((line) => presentExtraLine(db, line, lang)),
    payments: sale.payments.map((payment) => ({
      id: payment.id,
      amount: money(payment.amount),
      payment_type: include.has('payments.paymentType') ? presentPaymentType(db, payment.payment_type_id, lang) : null,
    })),
    items_subtotal: money(totals.itemsSubtotal),
    extras_total: money(totals.extrasTotal),
    subtotal: money(totals.subtotal),
    service_fee_percent: sale.service_fee_percent,
    service_fee: money(sale.service_fee),
    discount: money(sale.discount),
    total: money(totals.total),
    debt_remaining: money(totals.debtRemaining),
    notes: sale.notes,
    created_at: sale.created_at,
    completed_at: sale.completed_at,
    debt: include.has('debt') && debt ? presentDebt(db, debt, lang) : null,
  }
}
