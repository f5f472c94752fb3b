// Whether a room read back holds the change that was sent for it: the room after the change
// holds it, the room as it was does not, whatever else it carries.
import { describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import type { Room, RoomOrder } from '@/core/types/rooms'
import type { SaleExtra } from '@/core/types/sales'
import {
  holdsAddedExtra,
  holdsAddedLine,
  holdsChangedLine,
  holdsCheckout,
  holdsDeletedLine,
  holdsRemovedExtra,
  holdsStatus,
  productQuantity,
} from '@/pages/room-orders/roomHolds'

const line = (id: number, productId: number, quantity: number, embedded = true): RoomOrder =>
  ({
    id,
    ...(embedded ? { product: { id: productId } } : { product_id: productId }),
    product_name: `P${productId}`,
    quantity,
    price: 1000,
    total: 1000 * quantity,
  }) as unknown as RoomOrder
const extra = (id: number, extraId: number): SaleExtra => ({ id, extra_id: extraId, extra_name: `E${extraId}`, price: 1000, created_at: '' })
const room = (orders: RoomOrder[], extras: SaleExtra[] = [], status: Room['status'] = 'occupied'): Room =>
  ({ id: 2, name: 'Зал 2', status, orders, extras }) as unknown as Room

const PLOV = [line(11, 1, 3), line(12, 2, 750)]

describe('an added line', () => {
  const sent = { productId: 1, quantity: 2, lineIds: [11, 12], had: 3 }
  it.each([
    ['a new line of it', room([...PLOV, line(13, 1, 2)]), true],
    ['a new line named by product_id only', room([...PLOV, line(13, 1, 2, false)]), true],
    ['its line grown by what was sent', room([line(11, 1, 5), PLOV[1]]), true],
    ['the room as it was', room(PLOV), false],
    ['a new line of another product', room([...PLOV, line(13, 4, 2)]), false],
    ['a new line of it with another quantity', room([...PLOV, line(13, 1, 1)]), false],
    ['its line grown by another amount', room([line(11, 1, 4), PLOV[1]]), false],
    ['the room settled meanwhile', room([], [], 'available'), false],
  ])('%s: %s', (_, after, held) => {
    expect(holdsAddedLine(sent, after)).toBe(held)
  })
})

describe('the other changes of a room', () => {
  it.each([
    ['a line changed to 4', holdsChangedLine({ lineId: 11, quantity: 4 }, room([line(11, 1, 4)])), true],
    ['a line still at 3', holdsChangedLine({ lineId: 11, quantity: 4 }, room([line(11, 1, 3)])), false],
    ['a changed line gone', holdsChangedLine({ lineId: 11, quantity: 4 }, room([])), false],
    ['a deleted line gone', holdsDeletedLine({ lineId: 11 }, room([PLOV[1]])), true],
    ['a deleted line still there', holdsDeletedLine({ lineId: 11 }, room(PLOV)), false],
    ['a deleted line of a room settled meanwhile', holdsDeletedLine({ lineId: 11 }, room([], [], 'available')), false],
    ['an extra added', holdsAddedExtra({ extraId: 1, lineIds: [21] }, room([], [extra(21, 2), extra(22, 1)])), true],
    ['an extra not added', holdsAddedExtra({ extraId: 1, lineIds: [21] }, room([], [extra(21, 2)])), false],
    ['an extra removed', holdsRemovedExtra({ lineId: 21 }, room([], [])), true],
    ['an extra still there', holdsRemovedExtra({ lineId: 21 }, room([], [extra(21, 2)])), false],
    ['opened', holdsStatus('occupied', room([])), true],
    ['not opened', holdsStatus('occupied', room([], [], 'available')), false],
    ['booked', holdsStatus('booked', room([], [], 'booked')), true],
    ['a checkout taken', holdsCheckout(room([], [], 'available')), true],
    ['a checkout not taken', holdsCheckout(room(PLOV)), false],
  ])('%s', (_, held, expected) => {
    expect(held).toBe(expected)
  })
})

const lines = fc
  .uniqueArray(fc.record({ id: fc.integer({ min: 1, max: 60 }), product: fc.integer({ min: 1, max: 4 }), quantity: fc.integer({ min: 1, max: 2000 }) }), {
    selector: (entry) => entry.id,
    maxLength: 8,
  })
  .map((entries) => entries.map((entry) => line(entry.id, entry.product, entry.quantity)))

describe('whatever the room holds', () => {
  test.prop([lines, fc.integer({ min: 1, max: 4 }), fc.integer({ min: 1, max: 2000 }), fc.boolean(), fc.nat()])(
    'an added line is held once added, as a new line or to its own, and not before',
    (orders, productId, quantity, merged, pick) => {
      const before = room(orders)
      const sent = { productId, quantity, lineIds: orders.map((l) => l.id), had: productQuantity(before, productId) }
      const own = orders.filter((l) => l.product?.id === productId)
      const after = merged && own.length
        ? room(orders.map((l) => (l === own[pick % own.length] ? line(l.id, productId, l.quantity + quantity) : l)))
        : room([...orders, line(100, productId, quantity)])
      expect(holdsAddedLine(sent, after)).toBe(true)
      expect(holdsAddedLine(sent, before)).toBe(false)
    },
  )

  test.prop([lines.filter((orders) => orders.length > 0), fc.nat(), fc.integer({ min: 1, max: 2000 })])(
    'a changed or deleted line is held in the room after, not in the room before',
    (orders, pick, quantity) => {
      const target = orders[pick % orders.length]
      fc.pre(target.quantity !== quantity)
      const changed = room(orders.map((l) => (l === target ? line(l.id, l.product!.id, quantity) : l)))
      expect(holdsChangedLine({ lineId: target.id, quantity }, changed)).toBe(true)
      expect(holdsChangedLine({ lineId: target.id, quantity }, room(orders))).toBe(false)
      const deleted = room(orders.filter((l) => l !== target))
      expect(holdsDeletedLine({ lineId: target.id }, deleted)).toBe(true)
      expect(holdsDeletedLine({ lineId: target.id }, room(orders))).toBe(false)
    },
  )
})
