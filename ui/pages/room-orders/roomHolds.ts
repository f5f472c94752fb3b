// Whether a room read back from the service holds a change that was sent for it. Each rule takes
// what the room looked like when the change was sent (plain data) and the room as read back; a
// room that no longer tells (it was settled or closed meanwhile) holds no change of its lines.
import type { Room, RoomStatus } from '@/core/types/rooms'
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

/** What an added line is compared with: the room's line ids before, and the product's quantity then. */
export interface AddedLine {
  productId: number
  quantity: number
  lineIds: number[]
  had: number
}

/**
 * An added line is held when the room has a line of that product and quantity it did not have,
 * or the product's quantity grew by exactly what was sent (a service that adds to its line).
 */
export function holdsAddedLine(sent: AddedLine, room: Room): boolean {
  if (!occupied(room)) return false
  const before = new Set(sent.lineIds.map(String))
  const fresh = orderLines(room).some(
    (line) => !before.has(String(line.id)) && sameId(productOf(line), sent.productId) && Number(line.quantity) === sent.quantity,
  )
  return fresh || productQuantity(room, sent.productId) - sent.had === sent.quantity
}

/** A line changed to a quantity is held when the line has that quantity. */
export function holdsChangedLine(sent: { lineId: number; quantity: number }, room: Room): boolean {
  return occupied(room) && orderLines(room).some((line) => sameId(line.id, sent.lineId) && Number(line.quantity) === sent.quantity)
}

/** A deleted line is held when the room no longer has it. */
export function holdsDeletedLine(sent: { lineId: number }, room: Room): boolean {
  return occupied(room) && !orderLines(room).some((line) => sameId(line.id, sent.lineId))
}

/** An added extra is held when the room has a line of that extra it did not have. */
export function holdsAddedExtra(sent: { extraId: number; lineIds: number[] }, room: Room): boolean {
  const before = new Set(sent.lineIds.map(String))
  return occupied(room) && extraLines(room).some((line) => !before.has(String(line.id)) && sameId(line.extra_id, sent.extraId))
}

/** A removed extra is held when the room no longer has that line. */
export function holdsRemovedExtra(sent: { lineId: number }, room: Room): boolean {
  return occupied(room) && !extraLines(room).some((line) => sameId(line.id, sent.lineId))
}

/** Opening, booking, cancelling a booking and closing each leave the room in one status. */
export function holdsStatus(wanted: RoomStatus, room: Room): boolean {
  return room.status === wanted
}

/** A checkout is held once the room is no longer occupied: it was settled. */
export function holdsCheckout(room: Room): boolean {
  return !occupied(room)
}
