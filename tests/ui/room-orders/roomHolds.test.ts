// Whether a room read back holds the change that was sent for it: the room after the change
// holds it, the room as it was does not, whatever else it carries.
import { describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import type { Room, RoomOrder } from '@/core/types/rooms'
import type { SaleExtra } from '@/core/types/sales'
import type { Sale } from '@/core/types/sales'
import type { Holding } from '@/core/changes/outcome'
import {
  addedExtraHolding,
  addedLineHolding,
  changedLineHolding,
  checkoutHolding,
  deletedLineHolding,
  holdsStatus,
  partyOf,
  productQuantity,
  removedExtraHolding,
  roomMark,
  roomSalesQuery,
  sameParty,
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
const extra = (id: number, extraId: number, user: { id?: number; name: string } | null = { id: 4, name: 'Официант' }): SaleExtra =>
  ({ id, extra_id: extraId, extra_name: `E${extraId}`, price: 1000, user, created_at: '' })
const room = (orders: RoomOrder[], extras: SaleExtra[] = [], status: Room['status'] = 'occupied', occupiedAt: string | null = '2025-12-14T09:00:00Z'): Room =>
  ({ id: 2, name: 'Зал 2', status, orders, extras, occupied_at: occupiedAt }) as unknown as Room

const PLOV = [line(11, 1, 3), line(12, 2, 750)]
const PARTY = '2025-12-14T09:00:00Z'
const ME = { id: 4, name: 'Официант' }
const OTHER = { id: 5, name: 'Официант 2' }
const held = (holding: Holding<unknown>) => holding.held
const ids = (holding: Holding<{ id: number }>) =>
  holding.held === null ? (holding.candidates ?? []).map((r) => r.id) : holding.held === true && holding.record ? [holding.record.id] : []

describe('the party a change was sent for', () => {
  it.each<[string, string | null, Room, boolean]>([
    ['the room occupied since the same moment', PARTY, room([], [], 'occupied', PARTY), true],
    ['the room occupied again by a new party', PARTY, room([], [], 'occupied', '2025-12-14T11:30:00Z'), false],
    ['the room settled', PARTY, room([], [], 'available', null), false],
    ['a service that gives no opening time, the room occupied', null, room([], [], 'occupied', null), true],
  ])('%s: %s', (_name, party, now, same) => {
    expect(sameParty(party, now)).toBe(same)
  })

  it('is the one the room held just before the send, else the one shown', () => {
    expect(partyOf({ occupiedAt: PARTY }, roomMark(room([], [], 'occupied', '2025-12-14T11:30:00Z')))).toBe('2025-12-14T11:30:00Z')
    expect(partyOf({ occupiedAt: PARTY }, undefined)).toBe(PARTY)
  })

  it('marks the room’s lines, extras, party and the product’s quantity as plain data', () => {
    expect(JSON.parse(JSON.stringify(roomMark(room(PLOV, [extra(21, 2)], 'occupied', PARTY), 1)))).toEqual({
      occupiedAt: PARTY,
      lines: { newest: 12, ids: ['11', '12'] },
      extras: { newest: 21, ids: ['21'] },
      had: 3,
    })
  })
})

describe('an added line', () => {
  // A line says nothing of who added it: what may be ours goes to the person.
  const sent = { productId: 1, quantity: 2, lineIds: [11, 12], had: 3, occupiedAt: PARTY }
  const MARK = roomMark(room(PLOV, [], 'occupied', PARTY), 1)
  it.each<[string, Room, boolean | null, number[]]>([
    ['a new line of it', room([...PLOV, line(13, 1, 2)]), null, [13]],
    ['a new line named by product_id only', room([...PLOV, line(13, 1, 2, false)]), null, [13]],
    ['two new lines alike (another waiter’s too)', room([...PLOV, line(13, 1, 2), line(14, 1, 2)]), null, [13, 14]],
    ['its line grown by what was sent', room([line(11, 1, 5), PLOV[1]!]), null, [11]],
    ['the room as it was', room(PLOV), false, []],
    ['a new line of another product', room([...PLOV, line(13, 4, 2)]), false, []],
    ['a new line of it with another quantity', room([...PLOV, line(13, 1, 1)]), false, []],
    ['its line grown by another amount', room([line(11, 1, 4), PLOV[1]!]), false, []],
    ['the room settled meanwhile', room([], [], 'available', null), false, []],
    ['a new party with a line alike', room([line(40, 1, 2)], [], 'occupied', '2025-12-14T11:30:00Z'), false, []],
  ])('%s', (_name, after, verdict, found) => {
    const holding = addedLineHolding(sent, after, MARK)
    expect(held(holding)).toBe(verdict)
    expect(ids(holding)).toEqual(found)
  })

  it('a line the room had just before the send is never ours, though the screen did not show it', () => {
    const marked = roomMark(room([...PLOV, line(13, 1, 2)], [], 'occupied', PARTY), 1)
    expect(held(addedLineHolding(sent, room([...PLOV, line(13, 1, 2)]), marked))).toBe(false)
    // Without a mark, the lines the screen showed are what the room had.
    expect(held(addedLineHolding(sent, room([...PLOV, line(13, 1, 2)]), undefined))).toBe(null)
  })
})

describe('the other changes of a room', () => {
  const party = { occupiedAt: PARTY }
  const newParty = (orders: RoomOrder[], extras: SaleExtra[] = []) => room(orders, extras, 'occupied', '2025-12-14T11:30:00Z')
  it.each<[string, Holding<unknown>, boolean | null]>([
    ['a line changed to 4', changedLineHolding({ lineId: 11, quantity: 4, ...party }, room([line(11, 1, 4)])), true],
    ['a line still at 3', changedLineHolding({ lineId: 11, quantity: 4, ...party }, room([line(11, 1, 3)])), false],
    ['a changed line gone', changedLineHolding({ lineId: 11, quantity: 4, ...party }, room([])), false],
    ['a deleted line gone', deletedLineHolding({ lineId: 11, ...party }, room([PLOV[1]!])), true],
    ['a deleted line still there', deletedLineHolding({ lineId: 11, ...party }, room(PLOV)), false],
    ['a deleted line of a room settled meanwhile', deletedLineHolding({ lineId: 11, ...party }, room([], [], 'available', null)), false],
    ['a deleted line of a room occupied again', deletedLineHolding({ lineId: 11, ...party }, newParty([])), false],
    ['an extra of ours added', addedExtraHolding({ extraId: 1, price: 1000, lineIds: [21], ...party }, room([], [extra(21, 2), extra(22, 1)]), undefined, ME), null],
    ['an extra of ours added, above the mark', addedExtraHolding({ extraId: 1, price: 1000, lineIds: [21], ...party }, room([], [extra(21, 2), extra(22, 1)]), roomMark(room([], [extra(21, 2)], 'occupied', PARTY)), ME), true],
    ['the extra added by another waiter', addedExtraHolding({ extraId: 1, price: 1000, lineIds: [21], ...party }, room([], [extra(21, 2), extra(22, 1, OTHER)]), roomMark(room([], [extra(21, 2)], 'occupied', PARTY)), ME), false],
    ['an extra at another price', addedExtraHolding({ extraId: 1, price: 2000, lineIds: [21], ...party }, room([], [extra(21, 2), extra(22, 1)]), roomMark(room([], [extra(21, 2)], 'occupied', PARTY)), ME), false],
    ['an extra not added', addedExtraHolding({ extraId: 1, price: 1000, lineIds: [21], ...party }, room([], [extra(21, 2)]), undefined, ME), false],
    ['an extra on a new party', addedExtraHolding({ extraId: 1, price: 1000, lineIds: [21], ...party }, newParty([], [extra(30, 1)]), undefined, ME), false],
    ['an extra removed', removedExtraHolding({ lineId: 21, ...party }, room([], [])), true],
    ['an extra still there', removedExtraHolding({ lineId: 21, ...party }, room([], [extra(21, 2)])), false],
    ['an extra gone with a new party', removedExtraHolding({ lineId: 21, ...party }, newParty([])), false],
  ])('%s', (_, holding, expected) => {
    expect(held(holding)).toBe(expected)
  })

  it.each([
    ['opened', holdsStatus('occupied', room([])), true],
    ['not opened', holdsStatus('occupied', room([], [], 'available')), false],
    ['booked', holdsStatus('booked', room([], [], 'booked')), true],
  ])('%s', (_, holds, expected) => {
    expect(holds).toBe(expected)
  })
})

describe('a checkout read back', () => {
  const SENT_AT = Date.parse('2025-12-14T12:00:00Z')
  const sent = { occupiedAt: PARTY, at: SENT_AT }
  const sale = (id: number, user: { id?: number; name: string } | null = ME, patch: Partial<Sale> = {}): Sale =>
    ({ id, receipt_number: `R-${id}`, status: 'completed', room: { id: 2, name: 'Зал 2' }, user, total: '99000.00', created_at: '2025-12-14T12:00:01Z', ...patch }) as unknown as Sale
  const MARK = { ...roomMark(room(PLOV, [], 'occupied', PARTY)), sales: { newest: 40, ids: [] } }
  const reopened = room([line(50, 1, 1)], [], 'occupied', '2025-12-14T12:00:20Z')
  const free = room([], [], 'available', null)
  it.each<[string, Room, Sale[] | null, typeof MARK | undefined, boolean | null, number[]]>([
    ['the party still in the room', room(PLOV, [], 'occupied', PARTY), [], MARK, false, []],
    ['the room free, our sale above the mark', free, [sale(41)], MARK, true, [41]],
    ['the room occupied again, our sale above the mark', reopened, [sale(41)], MARK, true, [41]],
    ['the room occupied again, only another waiter’s sale: that party was settled by someone else', reopened, [sale(41, OTHER)], MARK, false, []],
    ['the room free, only older sales', free, [sale(40), sale(12)], MARK, false, []],
    ['a sale above the mark whose maker is not given', free, [sale(41, null)], MARK, null, [41]],
    ['a pending sale of the room is none a checkout makes', free, [sale(41, ME, { status: 'pending' })], MARK, false, []],
    ['no mark: our sale since the send goes to the person', reopened, [sale(41)], undefined, null, [41]],
    ['no mark: a sale from before the send is not it', reopened, [sale(41, ME, { created_at: '2025-12-14T10:00:00Z' })], undefined, false, []],
    ['the sales could not be read: the party’s going tells', reopened, null, MARK, true, []],
  ])('%s', (_name, now, sales, mark, verdict, found) => {
    const holding = checkoutHolding(sent, now, sales, mark, ME)
    expect(held(holding)).toBe(verdict)
    expect(ids(holding)).toEqual(found)
  })

  it('a screen that had no opening time judges by the one read just before the send', () => {
    expect(held(checkoutHolding({ occupiedAt: null, at: SENT_AT }, room(PLOV, [], 'occupied', PARTY), [], MARK, ME))).toBe(false)
    expect(held(checkoutHolding({ occupiedAt: null, at: SENT_AT }, reopened, [sale(41)], MARK, ME))).toBe(true)
  })

  it('asks the sale list for the room’s newest sales with their makers, with its documented parameters only', () => {
    expect(roomSalesQuery(2)).toEqual({ page: 1, per_page: 20, sort: '-id', 'filter[room_id]': 2, include: 'room,payments.paymentType,user' })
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
    'an added line is offered once added, as a new line or to its own, and never before; a line from before the mark never',
    (orders, productId, quantity, merged, pick) => {
      const before = room(orders)
      const mark = roomMark(before, productId)
      const sent = { productId, quantity, lineIds: orders.map((l) => l.id), had: productQuantity(before, productId), occupiedAt: PARTY }
      const own = orders.filter((l) => l.product?.id === productId)
      const after = merged && own.length
        ? room(orders.map((l) => (l === own[pick % own.length] ? line(l.id, productId, l.quantity + quantity) : l)))
        : room([...orders, line(100, productId, quantity)])
      const found = addedLineHolding(sent, after, mark)
      expect(held(found)).toBe(null)
      if (!merged || !own.length) expect(ids(found)).toEqual([100])
      expect(held(addedLineHolding(sent, before, mark))).toBe(false)
    },
  )

  test.prop([lines.filter((orders) => orders.length > 0), fc.nat(), fc.integer({ min: 1, max: 2000 })])(
    'a changed or deleted line is held in the room after, not in the room before',
    (orders, pick, quantity) => {
      const target = orders[pick % orders.length]!
      fc.pre(target.quantity !== quantity)
      const changed = room(orders.map((l) => (l === target ? line(l.id, l.product!.id, quantity) : l)))
      expect(held(changedLineHolding({ lineId: target.id, quantity, occupiedAt: PARTY }, changed))).toBe(true)
      expect(held(changedLineHolding({ lineId: target.id, quantity, occupiedAt: PARTY }, room(orders)))).toBe(false)
      const deleted = room(orders.filter((l) => l !== target))
      expect(held(deletedLineHolding({ lineId: target.id, occupiedAt: PARTY }, deleted))).toBe(true)
      expect(held(deletedLineHolding({ lineId: target.id, occupiedAt: PARTY }, room(orders)))).toBe(false)
    },
  )

  test.prop([lines, fc.integer({ min: 1, max: 4 }), fc.integer({ min: 1, max: 2000 }), fc.constantFrom('available' as const, 'occupied' as const)])(
    'nothing sent for one party is ever found on the next',
    (orders, productId, quantity, status) => {
      const next = room([...orders, line(100, productId, quantity)], [extra(200, 1)], status, status === 'occupied' ? '2025-12-14T13:00:00Z' : null)
      const sent = { productId, quantity, lineIds: [], had: 0, occupiedAt: PARTY }
      expect(held(addedLineHolding(sent, next, undefined))).toBe(false)
      expect(held(addedExtraHolding({ extraId: 1, price: 1000, lineIds: [], occupiedAt: PARTY }, next, undefined, ME))).toBe(false)
      for (const target of orders) {
        expect(held(deletedLineHolding({ lineId: target.id + 1000, occupiedAt: PARTY }, next))).toBe(false)
        expect(held(changedLineHolding({ lineId: target.id, quantity: target.quantity, occupiedAt: PARTY }, next))).toBe(false)
      }
    },
  )
})
