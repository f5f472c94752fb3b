import { describe, expect, it } from 'vitest'
import type { SaleExtra } from '@/core/types/sales'
import { buildKitchenTicket } from '@/core/receipt'
import {
  extraLineName,
  kitchenTicketData,
  preBillData,
  preBillNumber,
  roomAfterChange,
  roomExtraChoices,
  statusColor,
} from '@/pages/room-orders/roomService'
import { checkoutDue, checkoutFee, readAmount, readDiscount } from '@/core/money'
import { extra, product, room, roomLine } from '../records/builders'

const names = (ru: string, uz_latin = '', uz_cyrillic = '') => ({ ru, uz_latin, uz_cyrillic })
const extraLine = (patch: Partial<SaleExtra>): SaleExtra =>
  ({ id: 1, extra_id: 1, price: '50000.00', created_at: '', ...patch }) as SaleExtra

describe('checkout amounts', () => {
  it.each([
    // orders_total, extras_total, subtotal, percent, discount, fee, due
    [137500, 20000, 157500, 10, '', 13000, 170500],
    [137500, 20000, 157500, 10, 500, 13000, 170000],
    ['137500.00', '20000.00', '157500.00', '10.00', null, 13000, 170500],
    // extras bear no fee
    [0, 100000, 100000, 15, '', 0, 100000],
    // an exact thousand stays a thousand
    [30000, 0, 30000, 10, '', 3000, 33000],
    [9999, 0, 9999, 10, '', 0, 9999],
    [undefined, undefined, undefined, undefined, '', 0, 0],
    // a discount beyond subtotal and fee stops the due amount at 0
    [137500, 20000, 157500, 10, 999999, 13000, 0],
  ])('orders %s, extras %s, subtotal %s at %s %% with discount %j: fee %s, due %s', (orders, extras, subtotal, percent, discount, fee, due) => {
    const r = room(7, { orders_total: orders as number, extras_total: extras as number, subtotal: subtotal as number, service_fee_percent: percent as number })
    expect(checkoutFee(r)).toBe(fee)
    expect(checkoutDue(r, readDiscount(discount, readAmount(r.subtotal), false).used)).toBe(due)
  })
})

describe('extra line names', () => {
  const ru = (text: string) => names(text)
  it.each([
    ['own translations first', { name_translations: names('Своё', 'Own'), extra_name_translations: ru('Доп'), extra_name: 'x' }, 'uz_latin', 'Own'],
    ['missing language falls back to ru', { name_translations: names('Своё') }, 'uz_latin', 'Своё'],
    ['extra_name_translations next', { extra_name_translations: names('Караоке', 'Karaoke'), name: 'x' }, 'uz_latin', 'Karaoke'],
    ['embedded extra translations next', { extra: { id: 1, name: 'plain', name_translations: names('Торт') } }, 'ru', 'Торт'],
    ['a translation set without ru or the language gives nothing', { name_translations: { uz_latin: 'Only' } as never, extra_name: 'x' }, 'uz_cyrillic', ''],
    ['embedded plain name before extra_name', { extra: { id: 1, name: 'Embedded' }, extra_name: 'Line', name: 'Own' }, 'ru', 'Embedded'],
    ['extra_name before name', { extra_name: 'Line', name: 'Own' }, 'ru', 'Line'],
    ['name last', { name: 'Own' }, 'ru', 'Own'],
    ['nothing at all', {}, 'ru', ''],
  ])('%s', (_, patch, locale, expected) => {
    expect(extraLineName(extraLine(patch as Partial<SaleExtra>), locale)).toBe(expected)
  })

  it('offers the active extras not yet on the room', () => {
    const r = room(7, { extras: [extraLine({ id: 40, extra_id: 2 })] })
    expect(roomExtraChoices([extra(1), extra(2), extra(3, { is_active: false }), extra(4)], r).map((e) => e.id)).toEqual([1, 4])
    expect(roomExtraChoices([extra(2)], r)).toEqual([])
  })
})

describe('room after a change', () => {
  const stale = room(2, { total: 100 })
  const fresh = room(2, { total: 200 })
  const other = room(3)
  it.each([
    ['the reloaded room when it is this one', stale, fresh, [stale], fresh],
    ['the board copy when the selected room is another', stale, other, [fresh], fresh],
    ['the room it had when there is neither', stale, null, [], stale],
    ['the selected room when nothing was current', null, fresh, [], fresh],
  ])('%s', (_, current, selected, board, expected) => {
    expect(roomAfterChange(current, selected, board)).toBe(expected)
  })
})

describe('kitchen ticket of a room', () => {
  const r = room(7, {
    name: 'Зал 2',
    note: 'Стол у окна',
    orders: [
      roomLine(1, { product: product(1, { name: 'Плов', netto_short: 'порц.', is_kitchen: true }), quantity: 3 }),
      roomLine(2, { product: product(2, { name: 'Нон', is_kitchen: false }), quantity: 2 }),
      roomLine(3, { product: product(3, { name: 'Шашлык', is_weighed: true, is_kitchen: true }), quantity: 750 }),
      roomLine(4, { product: undefined, product_name: 'Удалённый' }),
    ],
  })

  it('sends only the chosen kitchen lines, in the room order, with the room and its note', () => {
    const data = kitchenTicketData(r, [3, 2, 1, 4])
    expect(data).toEqual({
      orderType: 'room',
      roomName: 'Зал 2',
      notes: 'Стол у окна',
      items: [
        { name: 'Плов', quantity: 3, isWeighed: false },
        { name: 'Шашлык', quantity: 750, isWeighed: true },
      ],
    })
    expect(buildKitchenTicket(data)).toContain('#C##BIG#Зал 2\n')
    expect(buildKitchenTicket(data)).toContain('#B#Шашлык - 750 g')
  })

  it('leaves the notes out when the room has none', () => {
    expect(kitchenTicketData(room(7, { note: '', orders: r.orders }), [1])).not.toHaveProperty('notes')
  })
})

describe('pre-bill', () => {
  it.each([
    [7, new Date(2025, 2, 14, 19, 35), '20250314-7-1935'],
    [12, new Date(2026, 0, 5, 8, 4), '20260105-12-0804'],
  ])('room %s at %s is numbered %s', (id, now, number) => {
    expect(preBillNumber(id, now)).toBe(number)
  })

  it('carries the lines, the extras and the service figures as numbers', () => {
    const now = new Date(2025, 2, 14, 19, 35)
    const r = room(7, {
      name: '',
      orders: [
        roomLine(1, { product: product(1, { name: 'Шашлык', is_weighed: true, is_kitchen: true }), quantity: 350, price: '180000.00' }),
        roomLine(2, { product: undefined, product_name: '', price: '5000.00', quantity: 2 }),
      ],
      extras: [extraLine({ extra_name: 'Караоке', price: '50000.00' })],
      subtotal: '168000.00',
      service_fee_percent: '10',
      service_fee: '6000',
      total: 'n/a',
    })
    expect(preBillData(r, now, '', 'ru')).toEqual({
      receiptNumber: '20250314-7-1935',
      date: now,
      cashierName: 'Kassir',
      roomName: '7',
      items: [
        { name: 'Шашлык', quantity: 350, price: 180000, isWeighed: true },
        { name: 'Unknown', quantity: 2, price: 5000, isWeighed: false },
      ],
      extras: [{ name: 'Караоке', price: 50000 }],
      subtotal: 168000,
      serviceFeePercent: 10,
      serviceFee: 6000,
      total: 0,
    })
  })
})

describe('status colours', () => {
  it.each([
    ['available', 'success'],
    ['booked', 'info'],
    ['occupied', 'warning'],
    ['repair', 'grey'],
    [undefined, 'grey'],
  ])('%s is %s', (status, color) => {
    expect(statusColor(status)).toBe(color)
  })
})
