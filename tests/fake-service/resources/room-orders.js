// The room board: rooms opened, booked, given order lines and extras, and settled at checkout.
import { findById, httpError, invalid, notFound } from '../envelope.js'
import {
  amountMills, fieldErrors, languageOf, missing, money, moneyNumber, newId, nowText, pick, quantityError, rejectInvalid, removeById, sameId, trimmedOrNull,
} from './shared/fields.js'
import { isWeighed, presentExtraLine, presentProduct } from './shared/catalogue.js'
import { NESTED_DEBT_TEXTS, discountOf, extraLines, lineTotal, nestedDebt, newSale, paymentRows, presentDebt, settleSale } from './shared/ledger.js'

const STATUS_LABELS = {
  available: { ru: 'Свободна', uz_latin: "Bo'sh", uz_cyrillic: 'Бўш' },
  booked: { ru: 'Забронирована', uz_latin: 'Band qilingan', uz_cyrillic: 'Банд қилинган' },
  occupied: { ru: 'Занята', uz_latin: 'Band', uz_cyrillic: 'Банд' },
}

/** The fee the service charges: whole thousands of sum, rounded down, of the percentage of the product lines. */
export function serviceFee(ordersTotal, percent) {
  // Hundredths of thousandths, whole, so the rounding down is exact.
  const share = ordersTotal * percent
  return (share - (share % 100_000_000)) / 100
}

function orderLine(db, room, order) {
  const product = db.products.find((p) => sameId(p.id, order.product_id))
  return { product, line: { price: order.price, quantity: order.quantity, weighed: product ? isWeighed(db, product) : false } }
}

function roomTotals(db, room) {
  const ordersTotal = room.orders.reduce((sum, order) => sum + lineTotal(orderLine(db, room, order).line), 0)
  const extrasTotal = room.extras.reduce((sum, line) => sum + line.price, 0)
  const fee = serviceFee(ordersTotal, room.service_fee_percent)
  return { ordersTotal, extrasTotal, subtotal: ordersTotal + extrasTotal, fee, total: ordersTotal + extrasTotal + fee }
}

export function presentRoom(db, room, lang) {
  const totals = roomTotals(db, room)
  return {
    id: room.id,
    name: pick(room.name, lang),
    name_translations: { ...room.name },
    status: room.status,
    status_label: pick(STATUS_LABELS[room.status], lang),
    note: room.note,
    orders: room.orders.map((order) => {
      const { product, line } = orderLine(db, room, order)
      return {
        id: order.id,
        product_id: order.product_id,
        product: product ? presentProduct(db, product, lang) : undefined,
        product_name: product ? pick(product.name, lang) : order.product_name,
        quantity: order.quantity,
        price: money(order.price),
        total: money(lineTotal(line)),
      }
    }),
    extras: room.extras.map((line) => presentExtraLine(db, line, lang)),
    orders_total: moneyNumber(totals.ordersTotal),
    extras_total: moneyNumber(totals.extrasTotal),
    subtotal: moneyNumber(totals.subtotal),
    service_fee_percent: room.service_fee_percent,
    service_fee: moneyNumber(totals.fee),
    total: moneyNumber(totals.total),
    occupied_at: room.occupied_at,
  }
}

const boardRooms = (db) => db.rooms.filter((room) => room.is_active)

function boardRoom(db, id) {
  const room = boardRooms(db).find((row) => sameId(row.id, id))
  if (!room) throw notFound()
  return room
}

function requireStatus(room, ...allowed) {
  if (!allowed.includes(room.status)) throw httpError(422, { message: `The room is ${room.status}.` })
}

const roomAnswer = (db, room, headers, message) => ({ success: true, room: presentRoom(db, room, languageOf(headers)), message })

/** The room and the order line with that id. */
function findOrder(db, lineId) {
  for (const room of db.rooms) {
    const order = room.orders.find((row) => sameId(row.id, lineId))
    if (order) return { room, order }
  }
  throw notFound()
}

function checkout(db, room, body, user, headers) {
  requireStatus(room, 'occupied')
  if (room.orders.length === 0 && room.extras.length === 0) throw httpError(422, { message: 'The room has nothing to pay for.' })
  const errors = fieldErrors(body, { texts: ['notes', ...NESTED_DEBT_TEXTS] })
  const payments = paymentRows(db, body.payments, errors)
  const discount = discountOf(body, errors)
  rejectInvalid(errors)
  const lang = languageOf(headers)
  const totals = roomTotals(db, room)
  const sale = newSale(db, {
    sale_type: 'room',
    room_id: room.id,
    user_id: user.id,
    items: room.orders.map((order) => {
      const { product, line } = orderLine(db, room, order)
      return { id: newId(db, 'saleLines'), product_id: order.product_id, product_name: product ? pick(product.name, lang) : '', ...line }
    }),
    extras: room.extras.map((line) => ({ ...line })),
    service_fee_percent: room.service_fee_percent,
    service_fee: totals.fee,
    discount,
    notes: trimmedOrNull(body.notes),
  })
  const owed = settleSale(db, user, sale, payments, nestedDebt(body), { mustCover: true })
  sale.status = 'completed'
  sale.completed_at ??= nowText()
  db.sales.push(sale)
  Object.assign(room, { status: 'available', note: null, occupied_at: null, orders: [], extras: [] })
  return {
    success: true,
    message: 'Checkout complete',
    sale_id: sale.id,
    ...(owed ? { debt: presentDebt(db, owed, lang) } : {}),
  }
}

export function routes(route) {
  route('GET', '/v1/room-orders', ({ db, headers }) => ({
    success: true,
    rooms: boardRooms(db).map((room) => presentRoom(db, room, languageOf(headers))),
  }), { permission: 'show-RoomOrders' })

  route('GET', '/v1/room-orders/:id', ({ db, params, headers }) => roomAnswer(db, boardRoom(db, params.id), headers), { permission: 'show-RoomOrders' })

  route('POST', '/v1/room-orders/:id/open', ({ db, params, body, headers }) => {
    const room = boardRoom(db, params.id)
    requireStatus(room, 'available', 'booked')
    rejectInvalid(fieldErrors(body, { texts: ['note'] }))
    // A booked client arriving keeps the booking's note unless a new one is given.
    Object.assign(room, { status: 'occupied', note: trimmedOrNull(body.note) ?? room.note, occupied_at: nowText() })
    return roomAnswer(db, room, headers, 'Room opened')
  }, { permission: 'open-Room' })

  route('POST', '/v1/room-orders/:id/book', ({ db, params, body, headers }) => {
    const room = boardRoom(db, params.id)
    requireStatus(room, 'available')
    rejectInvalid(fieldErrors(body, { texts: ['note'] }))
    Object.assign(room, { status: 'booked', note: trimmedOrNull(body.note) })
    return roomAnswer(db, room, headers, 'Room booked')
  }, { permission: 'book-Room' })

  route('POST', '/v1/room-orders/:id/cancel-booking', ({ db, params, headers }) => {
    const room = boardRoom(db, params.id)
    requireStatus(room, 'booked')
    Object.assign(room, { status: 'available', note: null })
    return roomAnswer(db, room, headers, 'Booking cancelled')
  }, { permission: 'book-Room' })

  route('POST', '/v1/room-orders/:id/close', ({ db, params, headers }) => {
    const room = boardRoom(db, params.id)
    requireStatus(room, 'occupied')
    if (room.orders.length || room.extras.length) throw httpError(422, { message: 'A room with orders is settled at checkout.' })
    Object.assign(room, { status: 'available', note: null, occupied_at: null })
    return roomAnswer(db, room, headers, 'Room closed')
  }, { permission: 'open-Room' })

  route('POST', '/v1/room-orders', ({ db, body }) => {
    const errors = missing(body, ['room_id', 'product_id', 'quantity'])
    if (!errors.quantity && quantityError(body.quantity)) errors.quantity = quantityError(body.quantity)
    const product = db.products.find((p) => sameId(p.id, body.product_id))
    if (!errors.product_id && !product) errors.product_id = ['The selected product is invalid.']
    const room = db.rooms.find((r) => sameId(r.id, body.room_id))
    if (!errors.room_id && !room) errors.room_id = ['The selected room is invalid.']
    rejectInvalid(errors)
    requireStatus(room, 'occupied')
    room.orders.push({ id: newId(db, 'roomOrders'), product_id: product.id, product_name: product.name.ru, quantity: body.quantity, price: product.price })
    return { success: true, message: 'Order added' }
  }, { permission: 'create-RoomOrder' })

  // Here the id is an order line's, not a room's.
  route('PUT', '/v1/room-orders/:id', ({ db, params, body }) => {
    const { order } = findOrder(db, params.id)
    const error = quantityError(body.quantity)
    if (error) throw invalid({ quantity: error })
    order.quantity = body.quantity
    return { success: true, message: 'Order updated' }
  }, { permission: 'create-RoomOrder' })

  route('DELETE', '/v1/room-orders/:id', ({ db, params }) => {
    const { room } = findOrder(db, params.id)
    removeById(room.orders, params.id)
    return { success: true, message: 'Order deleted' }
  }, { permission: 'create-RoomOrder' })

  route('POST', '/v1/room-orders/:id/checkout', ({ db, params, body, user, headers }) =>
    checkout(db, boardRoom(db, params.id), body, user, headers), { permission: 'checkout-Room' })

  route('POST', '/v1/room-orders/:id/extras', ({ db, params, body, user }) => {
    const room = boardRoom(db, params.id)
    const errors = missing(body, ['extra_id', 'price'])
    const lines = extraLines(db, [body], user.id, errors)
    rejectInvalid(errors)
    requireStatus(room, 'occupied')
    room.extras.push(...lines)
    return { success: true, message: 'Extra added' }
  }, { permission: 'create-RoomOrder' })

  route('PUT', '/v1/room-orders/:id/extras/:line', ({ db, params, body }) => {
    const line = findById(boardRoom(db, params.id).extras, params.line)
    const errors = {}
    const price = amountMills(body.price, 'price', errors)
    rejectInvalid(errors)
    line.price = price
    return { success: true, message: 'Extra updated' }
  }, { permission: 'create-RoomOrder' })

  route('DELETE', '/v1/room-orders/:id/extras/:line', ({ db, params }) => {
    removeById(boardRoom(db, params.id).extras, params.line)
    return { success: true, message: 'Extra removed' }
  }, { permission: 'create-RoomOrder' })
}
