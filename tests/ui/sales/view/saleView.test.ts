import { describe, expect, it } from 'vitest'
import type { Product } from '@/core/types/catalogue'
import type { Sale } from '@/core/types/sales'
import {
  completionBody,
  editCopy,
  editKitchenTicket,
  hasLines,
  holdsUpdate,
  itemQuantityText,
  lineProduct,
  paymentsTotal,
  saleReceipt,
  updateBody,
} from '@/pages/sales/view/saleView'
import { readAmount, readDiscount, saleDue } from '@/core/money'
import { extra, names, product, sale as saleRecord, saleItem } from '../../records/builders'

const plov = product(1, { name: 'Плов', price: '45000.00', is_kitchen: true, netto_short: 'порц.' })
const kabob = product(2, { name: 'Kabob', price: 180000, is_weighed: true, is_kitchen: true, netto_short: 'г' })
const bread = product(6, { name: 'Non', price: 5000 })
const karaoke = extra(1, { name: 'Караоке', name_translations: names('Караоке', 'Karaoke', 'Караоке') })

/** The sale the view shows: R-7, one plov, pending. */
const sale = (patch: Partial<Sale> = {}): Sale =>
  saleRecord(7, { items: [saleItem(11, plov, 1)], items_subtotal: '45000.00', subtotal: '45000.00', discount: '0.00', total: '45000.00', ...patch })

const ADDRESS = 'ул. Навои, д. 5, кв. 12'
const PHONE = '+998 90 765 43 21'
const packed = `Адрес: ${ADDRESS}. Тел: ${PHONE}\nБез лука`

describe('the edit copy of a sale', () => {
  it('reads a delivery address with full stops whole, and writes the same notes back unchanged', () => {
    const copy = editCopy(sale({ sale_type: 'delivery', notes: packed }), [])
    expect(copy.form).toMatchObject({ sale_type: 'delivery', deliveryAddress: ADDRESS, deliveryPhone: PHONE, notes: 'Без лука' })
    expect(updateBody(copy).notes).toBe(packed)
  })

  it.each([
    ['an empty address keeps the phone alone', packed, { deliveryAddress: '  ', deliveryPhone: PHONE, notes: '' }, `Тел: ${PHONE}`],
    ['address and phone both empty leave only the free notes', packed, { deliveryAddress: '', deliveryPhone: ' ', notes: ' Без лука ' }, 'Без лука'],
    // The service keeps a key that is left out: notes emptied here must be cleared there.
    ['everything emptied clears the notes', packed, { deliveryAddress: '', deliveryPhone: '', notes: '  ' }, null],
    ['nothing typed on a sale without notes leaves them out', null, { deliveryAddress: '', deliveryPhone: '', notes: '  ' }, undefined],
  ])('delivery saved: %s', (_, before, form, notes) => {
    const copy = editCopy(sale({ sale_type: 'delivery', notes: before }), [])
    Object.assign(copy.form, form)
    const body = updateBody(copy, before)
    expect(body.notes).toBe(notes)
    expect('notes' in body).toBe(notes !== undefined)
  })

  it('keeps every line of a takeaway sale\'s notes, even one that starts like a delivery label', () => {
    const notes = 'Тел: позвонить за 10 минут\nБез лука'
    const copy = editCopy(sale({ notes }), [])
    expect(copy.form.notes).toBe(notes)
    expect(updateBody(copy).notes).toBe(notes)
  })

  it('carries old lines unmarked, amounts as numbers, and sends old and new lines in cart order', () => {
    const copy = editCopy(
      sale({
        discount: '5000.00',
        items: [saleItem(11, plov, '2'), saleItem(12, kabob, 350)],
        extras: [{ id: 3, extra_id: 1, extra_name: 'Караоке', price: '100000.00', created_at: '2025-03-05T09:00:00Z' }],
      }),
      [karaoke],
    )
    expect(copy.form.discount).toBe(5000)
    expect(copy.lines.map((l) => [l.product.id, l.quantity, l.isNew])).toEqual([
      [1, 2, false],
      [2, 350, false],
    ])
    expect(copy.extras).toEqual([{ extra: karaoke, price: 100000 }])
    copy.lines.push({ product: bread, quantity: 3, isNew: true })
    expect(updateBody(copy)).toEqual({
      items: [
        { product_id: 1, quantity: 2 },
        { product_id: 2, quantity: 350 },
        { product_id: 6, quantity: 3 },
      ],
      extras: [{ extra_id: 1, price: 100000 }],
      discount: 5000,
    })
  })

  it('makes an extra the store does not hold from its line', () => {
    const now = new Date('2025-03-05T10:00:00Z')
    const [withNames, bare] = editCopy(
      sale({
        extras: [
          { id: 3, extra_id: 4, extra_name: 'Кальян', extra_name_translations: { ru: 'Кальян', uz_latin: 'Qalyon', uz_cyrillic: 'Қалён' }, price: 20000, created_at: '2025-03-05T09:00:00Z' },
          { id: 4, extra_id: 5, extra_name: '', price: 1000, created_at: '' },
        ],
      }),
      [karaoke],
      now,
    ).extras.map((e) => e.extra)
    expect(withNames).toEqual({
      id: 4,
      name: 'Кальян',
      name_translations: { ru: 'Кальян', uz_latin: 'Qalyon', uz_cyrillic: 'Қалён' },
      is_active: true,
      created_at: '2025-03-05T09:00:00Z',
      updated_at: now.toISOString(),
    })
    expect(bare).toMatchObject({ id: 5, name_translations: names(''), created_at: now.toISOString() })
  })

  it.each([
    ['by the piece', { quantity: 3, price: '8000.00', total: '24000.00' }, false],
    ['by weight', { quantity: 350, price: 180000, total: 63000 }, true],
  ])('keeps a line whose product was deleted, sold %s', (_, line, weighed) => {
    const made = lineProduct({ id: 1, product_id: 42, product: null, product_name: 'Старый товар', ...line })
    expect(made).toMatchObject({ id: 42, name: 'Старый товар', is_weighed: weighed, is_kitchen: false })
  })
})

describe('the kitchen ticket after an edit', () => {
  it('sends only the lines added now that the kitchen cooks, not raised old ones', () => {
    const shown = sale({ sale_type: 'delivery', notes: packed })
    const copy = editCopy({ ...shown, items: [saleItem(11, plov, 1)] }, [])
    copy.lines[0].quantity = 4
    copy.lines.push({ product: kabob, quantity: 250, isNew: true }, { product: bread, quantity: 2, isNew: true })
    expect(editKitchenTicket(copy.lines, shown)).toEqual({
      orderType: 'delivery',
      orderId: 7,
      deliveryAddress: ADDRESS,
      deliveryPhone: PHONE,
      notes: 'Без лука',
      items: [{ name: 'Kabob', quantity: 250, isWeighed: true }],
    })
  })

  it.each([
    ['nothing new', [{ product: plov, quantity: 2, isNew: false }]],
    ['only new lines the kitchen does not cook', [{ product: bread, quantity: 1, isNew: true }]],
  ])('sends nothing with %s', (_, lines) => {
    expect(editKitchenTicket(lines, sale())).toBeNull()
  })

  it('leaves out empty notes and delivery data for a takeaway', () => {
    const ticket = editKitchenTicket([{ product: plov, quantity: 1, isNew: true }], sale({ notes: '' }))
    expect(ticket).toEqual({ orderType: 'takeaway', orderId: 7, items: [{ name: 'Плов', quantity: 1, isWeighed: false }] })
  })
})

describe('the receipt of a stored sale', () => {
  it('prints a delivery with its address read whatever the letter case, payments and numbers', () => {
    const { kind, data } = saleReceipt(
      sale({
        sale_type: 'delivery',
        notes: `манзил: ${ADDRESS}. тел: ${PHONE}`,
        discount: '5000.00',
        total: '40000.00',
        extras: [{ id: 1, extra_id: 1, extra_name: 'Торт', price: '20000.00', created_at: '' }],
        payments: [
          { id: 1, amount: '30000.00', payment_type: { id: 1, name: 'Нал', name_translations: { ru: 'Наличные', uz_latin: 'Naqd', uz_cyrillic: 'Нақд' }, allow_expense: true } },
          { id: 2, amount: 10000, payment_type: null },
        ],
      }),
      'Admin',
    )
    expect(kind).toBe('sale')
    expect(data).toMatchObject({
      receiptNumber: 'R-7',
      cashierName: 'Kamola',
      saleType: 'delivery',
      deliveryAddress: ADDRESS,
      deliveryPhone: PHONE,
      items: [{ name: 'Плов', quantity: 1, price: 45000, isWeighed: false }],
      extras: [{ name: 'Торт', price: 20000 }],
      subtotal: 45000,
      discount: 5000,
      total: 40000,
      payments: [
        { typeName: 'Наличные', amount: 30000 },
        { typeName: '-', amount: 10000 },
      ],
    })
  })

  it.each([
    [{ name: 'Kamola' }, 'Admin', 'Kamola'],
    [null, 'Admin', 'Admin'],
    [null, undefined, 'Kassir'],
  ])('names the cashier: sale user %o, signed in %s', (user, signedIn, expected) => {
    expect(saleReceipt(sale({ user }), signedIn).data.cashierName).toBe(expected)
  })

  it('prints a room sale on the hall receipt with its room and service fee', () => {
    const { kind, data } = saleReceipt(
      sale({ sale_type: 'room', room: { id: 3, name: 'VIP' }, service_fee_percent: '15', service_fee: '27000.00' }),
      null,
    )
    expect(kind).toBe('room')
    expect(data).toMatchObject({ roomName: 'VIP', serviceFeePercent: 15, serviceFee: 27000 })
  })
})

describe('shown amounts', () => {
  it('sums payments that arrive as decimal texts the same as numbers', () => {
    const payments = (a: number | string, b: number | string) => ({ payments: [{ id: 1, amount: a }, { id: 2, amount: b }] })
    expect(paymentsTotal(payments('30000.50', '19999.50'))).toBe(50000)
    expect(paymentsTotal(payments(30000.5, 19999.5))).toBe(50000)
  })

  it('reads a sale whose lists did not come as lists as a sale without lines or payments', () => {
    const bare = sale({ items: null, payments: undefined, extras: {} } as unknown as Partial<Sale>)
    expect([hasLines(bare), paymentsTotal(bare)]).toEqual([false, 0])
    expect(editCopy(bare, []).lines).toEqual([])
    expect(saleReceipt(bare, 'Ali').data).toMatchObject({ items: [], extras: [], payments: [] })
  })

  it.each([
    [kabob, 350, '350г'],
    [plov, '2', '2 порц.'],
    [bread, 3, '3 шт'],
    [null, 1, '1 шт'],
  ])('writes the quantity of %o', (p, quantity, text) => {
    expect(itemQuantityText(saleItem(1, p as Product | null, quantity), (key) => ({ 'common.pcs': 'шт' })[key] ?? key)).toBe(text)
  })
})

describe('the completion of a pending sale', () => {
  it.each([
    ['no discount', { subtotal: '100000.00', service_fee: '10000.00' }, '', 110000],
    ['the dialog discount', { subtotal: 100000, service_fee: 10000 }, 15000, 95000],
    ['never below 0', { subtotal: 1000, service_fee: 0 }, 5000, 0],
  ])('owes the subtotal and fee less %s', (_, amounts, discount, due) => {
    expect(saleDue({ ...amounts, discount: 0 }, readDiscount(discount, readAmount(amounts.subtotal), false).used)).toBe(due)
  })

  it('sends the debt fields flat only in debt mode, and 0 for an empty discount', () => {
    const payments = [{ payment_type_id: 1, amount: 20000 }]
    const debtFields = { client_id: 2, debt_notes: 'до пятницы' }
    expect(completionBody({ payments, debtMode: true, debtAmount: 25000, debtFields }, 0)).toEqual({
      payments,
      discount: 0,
      client_id: 2,
      debt_notes: 'до пятницы',
    })
    expect(completionBody({ payments, debtMode: false, debtAmount: 0, debtFields }, 5000)).toEqual({ payments, discount: 5000 })
  })
})

describe('reading back a sale after its update lost its answer', () => {
  const body = { items: [{ product_id: 1, quantity: 1 }, { product_id: 6, quantity: 2 }], extras: [{ extra_id: 1, price: 10000 }], discount: 5000 }
  const stored = sale({
    items: [saleItem(11, plov, '1.000'), saleItem(12, bread, 2)],
    extras: [{ id: 3, extra_id: 1, extra_name: 'Караоке', price: '10000.00', created_at: '' }],
    discount: '5000.00',
    notes: 'Без лука',
  })
  it.each<[string, Partial<Sale>, object, boolean]>([
    ['holds every line, extra and the discount as sent (amounts as decimal texts)', {}, {}, true],
    ['notes sent are compared trimmed', {}, { notes: ' Без лука ' }, true],
    ['notes not sent are not compared', { notes: 'Другое' }, {}, true],
    ['notes cleared by null match a sale without notes', { notes: null }, { notes: null }, true],
    ['the old notes', {}, { notes: 'Острое' }, false],
    ['a line fewer', { items: [saleItem(11, plov, 1)] }, {}, false],
    ['another quantity', { items: [saleItem(11, plov, 1), saleItem(12, bread, 3)] }, {}, false],
    ['the lines in another order', { items: [saleItem(12, bread, 2), saleItem(11, plov, 1)] }, {}, false],
    ['no extra', { extras: [] }, {}, false],
    ['another discount', { discount: '0.00' }, {}, false],
  ])('%s', (_name, patch, sent, holds) => {
    expect(holdsUpdate({ ...stored, ...patch }, { ...body, ...sent })).toBe(holds)
  })
})
