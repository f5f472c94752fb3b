// Rules of the room board and the room dialog, free of Vue so each can be checked case by case.
import type { Extra } from '@/core/types/catalogue'
import type { Room, RoomOrder } from '@/core/types/rooms'
import type { SaleExtra } from '@/core/types/sales'
import type { TranslatedName } from '@/core/types/common'
import type { KitchenTicketData, ReceiptData } from '@/core/receipt'
import { readAmount } from '@/core/money'
import { listOf } from '@/core/records/answers'
import { quantityUnit } from '@/core/cartPieces'

type Translate = (key: string) => string

const STATUS_COLORS: Record<string, string> = { available: 'success', booked: 'info', occupied: 'warning' }

export function statusColor(status: string | null | undefined): string {
  return (status && STATUS_COLORS[status]) || 'grey'
}

// A room's lists as the service sent them; a missing one counts as empty.
export const orderLines = (room: Room | null | undefined): RoomOrder[] => listOf(room?.orders) ?? []
export const extraLines = (room: Room | null | undefined): SaleExtra[] => listOf(room?.extras) ?? []

/** Whether the room holds anything to print or settle. */
export function hasLines(room: Room | null | undefined): boolean {
  return orderLines(room).length > 0 || extraLines(room).length > 0
}

/** The unit written after a line's quantity; a line without its product counts in pieces. */
export function lineUnit(line: RoomOrder, t: Translate): string {
  return line.product ? quantityUnit(line.product, t) : t('common.pcs')
}

export const isWeighedLine = (line: RoomOrder) => line.product?.is_weighed === true

/** The unit price shown: the catalogue's, or the line's own when the product is gone. */
export function unitPrice(line: RoomOrder) {
  return line.product ? line.product.price : line.price
}

type Translations = Partial<TranslatedName> | null | undefined

function inLanguage(translations: Translations, locale: string): string {
  const own = (translations as Record<string, unknown>)[locale]
  if (typeof own === 'string' && own !== '') return own
  return typeof translations?.ru === 'string' ? translations.ru : ''
}

/** The name of a room's extra line or of a catalogue extra, whichever fields it carries. */
export function extraLineName(record: Partial<SaleExtra> | Extra, locale: string): string {
  const line = record as Partial<SaleExtra>
  const translations = line.name_translations ?? line.extra_name_translations ?? line.extra?.name_translations
  if (translations) return inLanguage(translations, locale)
  return line.extra?.name || line.extra_name || line.name || ''
}

/** Active extras that are not on the room yet: an extra goes on a room once. */
export function roomExtraChoices(extras: Extra[], room: Room | null | undefined): Extra[] {
  const onRoom = new Set(extraLines(room).map((line) => String(line.extra_id)))
  return extras.filter((extra) => extra.is_active && !onRoom.has(String(extra.id)))
}

/**
 * The room the dialogs show after a change of lines. The store's single-room answer when it is
 * this room; when that reload failed the selected room may be stale or another one, and the
 * dialog keeps this room (the board's copy, else the one it had).
 */
export function roomAfterChange(current: Room | null, selected: Room | null, board: Room[]): Room | null {
  if (!current) return selected
  if (selected && String(selected.id) === String(current.id)) return selected
  return board.find((room) => String(room.id) === String(current.id)) ?? current
}

export const kitchenLines = (room: Room | null | undefined) => orderLines(room).filter((line) => line.product?.is_kitchen === true)

export function kitchenTicketData(room: Room, selected: number[]): KitchenTicketData {
  const chosen = new Set(selected)
  const items = kitchenLines(room)
    .filter((line) => chosen.has(line.id))
    .map((line) => ({
      name: line.product?.name || line.product_name || '',
      quantity: line.quantity,
      isWeighed: line.product?.is_weighed ?? false,
    }))
  const note = room.note ?? ''
  return { orderType: 'room', roomName: room.name ?? '', ...(note !== '' ? { notes: note } : {}), items }
}

const pad = (n: number, width = 2) => String(n).padStart(width, '0')

/** yyyymmdd-room-hhmm on the local clock. */
export function preBillNumber(roomId: number, now: Date): string {
  const day = `${now.getFullYear()}${pad(now.getMonth() + 1)}${pad(now.getDate())}`
  return `${day}-${roomId}-${pad(now.getHours())}${pad(now.getMinutes())}`
}

export function preBillData(room: Room, now: Date, cashierName: string | null | undefined, locale: string): ReceiptData {
  return {
    receiptNumber: preBillNumber(room.id, now),
    date: now,
    cashierName: cashierName || 'Kassir',
    roomName: room.name || String(room.id),
    items: orderLines(room).map((line) => ({
      name: line.product?.name || line.product_name || 'Unknown',
      quantity: line.quantity,
      price: readAmount(line.price),
      isWeighed: line.product?.is_weighed ?? false,
    })),
    extras: extraLines(room).map((line) => ({ name: extraLineName(line, locale), price: readAmount(line.price) })),
    subtotal: readAmount(room.subtotal),
    serviceFeePercent: readAmount(room.service_fee_percent),
    serviceFee: readAmount(room.service_fee),
    total: readAmount(room.total),
  }
}
