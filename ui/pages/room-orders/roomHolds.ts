// Whether a room read back from the service holds a change that was sent for it. Each rule takes
// what the room looked like when the change was sent (plain data), what it held just before the
// send (its mark, when that could be read) and the room as read back; a room that no longer holds
// the party the change was sent for (settled, or occupied again) holds no change of its lines.
import type { Room, RoomOrder, RoomStatus } from '@/core/types/rooms'
import { SALE_LIST_INCLUDE, type Sale, type SaleExtra } from '@/core/types/sales'
import type { ListQuery } from '@/core/api/client'
import type { PersonRef } from '@/core/types/common'
import { compareMoney, readAmount } from '@/core/money'
import { NOT_HELD, askPerson, heldWith, type Holding } from '@/core/changes/outcome'
import { beforeMark, judgeAgainstMark, makerOf, markOf, type Mark } from '@/core/records/marks'
import { extraLines, orderLines } from './roomService'

const sameId = (a: number | string | undefined | null, b: number | string) => a !== undefined && a !== null && String(a) === String(b)
const occupied = (room: Room) => room.status === 'occupied'

/** The product a line is of: its embedded product, else the id the service put on the line. */
function productOf(line: Room['orders'][number]): number | string | undefined {
  return line.product?.id ?? (line as { product_id?: number | string }).product_id
}

/** The pieces or grams of `productId` over all the room's lines. */
export function productQuantity(room: Room | null | undefined, productId: number): number {
  return orderLines(room)
    .filter((line) => sameId(productOf(line), productId))
    .reduce((sum, line) => sum + (Number(line.quantity) || 0), 0)
}

/** What a room held just before a change was sent: its party (`occupied_at`), its lines, and a product's quantity. */
export interface RoomMark {
  occupiedAt: string | null
  lines: Mark
  extras: Mark
  /** The pieces or grams of the product an added line is of. */
  had?: number
  /** The room's sales, newest first, before a checkout; absent when they could not be read. */
  sales?: Mark
}

export function roomMark(room: Room, productId?: number): RoomMark {
  return {
    occupiedAt: room.occupied_at ?? null,
    lines: markOf(orderLines(room).map((line) => line.id)),
    extras: markOf(extraLines(room).map((line) => line.id)),
    ...(productId === undefined ? {} : { had: productQuantity(room, productId) }),
  }
}

/**
 * The party a change was sent for still holds the room: it is occupied since the same moment. A
 * room occupied again is a new party, and nothing sent for the old one is ever judged on it.
 */
export function sameParty(party: string | null | undefined, room: Room): boolean {
  return occupied(room) && (party ?? null) === (room.occupied_at ?? null)
}

/** The party a change is judged against: the one the room held just before the send, else the one shown. */
export const partyOf = (sent: { occupiedAt?: string | null }, mark: RoomMark | undefined): string | null =>
  mark ? mark.occupiedAt : (sent.occupiedAt ?? null)

const heldIf = (held: boolean, room: Room): Holding<Room> => (held ? heldWith(room) : NOT_HELD)

/** What an added line is compared with: the room's party and line ids as shown, and the product's quantity then. */
export interface AddedLine {
  productId: number
  quantity: number
  lineIds: number[]
  had: number
  occupiedAt?: string | null
}

/**
 * An added line is a line of that product and quantity the room did not have before the send
 * (or, for a service that adds to its line, the product's quantity grown by exactly what was
 * sent). A line says nothing of who added it: another waiter's is as like as ours, so whatever
 * is found goes to the person. Another party's room holds none of it.
 */
export function addedLineHolding(sent: AddedLine, room: Room, mark: RoomMark | undefined): Holding<RoomOrder> {
  if (!sameParty(partyOf(sent, mark), room)) return NOT_HELD
  const known = mark?.lines ?? markOf(sent.lineIds)
  const alike = orderLines(room).filter(
    (line) => !beforeMark(line.id, known) && sameId(productOf(line), sent.productId) && Number(line.quantity) === sent.quantity,
  )
  if (alike.length > 0) return askPerson(alike)
  const grown = productQuantity(room, sent.productId) - (mark?.had ?? sent.had) === sent.quantity
  const merged = orderLines(room).filter((line) => sameId(productOf(line), sent.productId))
  return grown ? askPerson(merged) : NOT_HELD
}

/** A line changed to a quantity is held when the party's line has that quantity. */
export function changedLineHolding(sent: { lineId: number; quantity: number; occupiedAt?: string | null }, room: Room, mark?: RoomMark): Holding<Room> {
  return heldIf(
    sameParty(partyOf(sent, mark), room) && orderLines(room).some((line) => sameId(line.id, sent.lineId) && Number(line.quantity) === sent.quantity),
    room,
  )
}

/** A deleted line is held when the party's room no longer has it; a room settled meanwhile tells nothing of it. */
export function deletedLineHolding(sent: { lineId: number; occupiedAt?: string | null }, room: Room, mark?: RoomMark): Holding<Room> {
  return heldIf(sameParty(partyOf(sent, mark), room) && !orderLines(room).some((line) => sameId(line.id, sent.lineId)), room)
}

/**
 * An added extra is a line of that extra at that price the room did not have before the send:
 * one of ours is it, another user's is not, and what cannot be told goes to the person.
 */
export function addedExtraHolding(
  sent: { extraId: number; price: number; lineIds: number[]; occupiedAt?: string | null },
  room: Room,
  mark: RoomMark | undefined,
  me: Partial<PersonRef> | null,
): Holding<SaleExtra> {
  if (!sameParty(partyOf(sent, mark), room)) return NOT_HELD
  const shown = new Set(sent.lineIds.map(String))
  const alike = extraLines(room).filter(
    (line) => sameId(line.extra_id, sent.extraId) && compareMoney(readAmount(line.price), sent.price) === 0 && (mark !== undefined || !shown.has(String(line.id))),
  )
  return judgeAgainstMark(alike, mark?.extras, { id: (line) => line.id, maker: (line) => makerOf(line.user, me) })
}

/** A removed extra is held when the party's room no longer has that line. */
export function removedExtraHolding(sent: { lineId: number; occupiedAt?: string | null }, room: Room, mark?: RoomMark): Holding<Room> {
  return heldIf(sameParty(partyOf(sent, mark), room) && !extraLines(room).some((line) => sameId(line.id, sent.lineId)), room)
}

/** Opening, booking, cancelling a booking and closing each leave the room in one status. */
export function holdsStatus(wanted: RoomStatus, room: Room): boolean {
  return room.status === wanted
}

/** How far back of the send a sale still counts as made since, when no mark was read: the clocks may differ. */
export const SALE_CLOCK_ALLOWANCE_MS = 60_000

/** The sale list's newest sales of a room, with their makers: where the sale a checkout made shows. */
export const roomSalesQuery = (roomId: number): ListQuery => ({
  page: 1,
  per_page: 20,
  sort: '-id',
  'filter[room_id]': roomId,
  include: SALE_LIST_INCLUDE,
})

/** What a checkout is judged with: the party it was sent for, and when it went. */
export interface CheckoutParty {
  occupiedAt: string | null
  at: number
}

/**
 * Whether the room and its sales read back hold the checkout sent for a party. The party still in
 * the room: not held. The party gone (the room free, or occupied again by a new party): the sale
 * the checkout made is a completed sale of the room above the newest one before the send, made by
 * us; another user's is not ours (that party was settled by someone else); a sale whose maker
 * cannot be told, or one found without a mark, the person decides. Sales that could not be read
 * leave the party's going to tell: the checkout was held.
 */
export function checkoutHolding(
  sent: CheckoutParty,
  room: Room,
  sales: Sale[] | null,
  mark: RoomMark | undefined,
  me: Partial<PersonRef> | null,
): Holding<Sale> {
  // The party confirmed on the screen; a screen that had no opening time takes the one read just before the send.
  if (sameParty(sent.occupiedAt ?? mark?.occupiedAt ?? null, room)) return NOT_HELD
  if (sales === null) return { held: true }
  const alike = sales.filter(
    (sale) =>
      sameId(sale.room?.id ?? (sale as { room_id?: number }).room_id ?? room.id, room.id) &&
      sale.status === 'completed' &&
      (mark?.sales !== undefined || !(Date.parse(sale.created_at) < sent.at - SALE_CLOCK_ALLOWANCE_MS)),
  )
  return judgeAgainstMark(alike, mark?.sales, { id: (sale) => sale.id, maker: (sale) => makerOf(sale.user, me) })
}
