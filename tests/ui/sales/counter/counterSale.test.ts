import { describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import type { Sale, SaleCreateBody } from '@/core/types/sales'
import {
  cartReceiptData,
  cartChanged,
  checkCart,
  cartTotals,
  createBody,
  isCartValid,
  kitchenTicketData,
  provisionalReceiptNumber,
  sameTotal,
} from '@/pages/sales/counter/counterSale'
import { CLOCK_SLACK_MS, findCreatedSale, reachesBack, saleMarkOf, type CreateSent, type SaleMark } from '@/pages/sales/counter/lostCreate'
import { choosableExtras, pickedText } from '@/core/cartPieces'
import { cart, extra, product, sale } from '../../records/builders'

const kabob = product(2, { name: 'Kabob', price: '45000.00', is_weighed: true, is_kitchen: true })
const cola = product(3, { name: 'Cola', price: 8000 })

describe('cart totals', () => {
  it.each([
    { name: 'weighed by the gram and pieces', c: cart({}, [{ product: kabob, quantity: 250 }, { product: cola, quantity: 3 }]), items: 35250, subtotal: 35250, total: 35250 },
    { name: 'extras and a discount given as text', c: cart({ discount: '5000' }, [{ product: cola, quantity: 1 }], [{ extra: extra(1), price: 10000 }]), items: 8000, subtotal: 18000, total: 13000 },
    { name: 'discount above the subtotal never makes a negative total', c: cart({ discount: 99999 }, [{ product: cola, quantity: 1 }]), items: 8000, subtotal: 8000, total: 0 },
    { name: 'an empty discount counts 0', c: cart({ discount: '' }, [{ product: cola, quantity: 2 }]), items: 16000, subtotal: 16000, total: 16000 },
    { name: 'weighed lines to the three decimals shown', c: cart({}, [{ product: product(4, { price: 12345.678, is_weighed: true }), quantity: 7 }, { product: product(5, { price: 0.001 }), quantity: 3 }]), items: 86.423, subtotal: 86.423, total: 86.423 },
  ])('$name', ({ c, items, subtotal, total }) => {
    expect(cartTotals(c)).toMatchObject({ items, subtotal, total })
  })

  it.each([
    { name: 'empty cart', c: cart({}), valid: false },
    { name: 'extras only', c: cart({}, [], [{ extra: extra(1), price: 1 }]), valid: true },
    { name: 'delivery with an all-blank address', c: cart({ sale_type: 'delivery', deliveryAddress: '   ' }, [{ product: cola, quantity: 1 }]), valid: false },
    { name: 'the same address kept after switching to takeaway', c: cart({ sale_type: 'takeaway', deliveryAddress: '   ' }, [{ product: cola, quantity: 1 }]), valid: true },
    { name: 'delivery with an address', c: cart({ sale_type: 'delivery', deliveryAddress: 'Navoi 5' }, [{ product: cola, quantity: 1 }]), valid: true },
    { name: 'a discount below 0', c: cart({ discount: '-5000' }, [{ product: cola, quantity: 1 }]), valid: false },
    { name: 'a discount that is no number', c: cart({ discount: Number.NaN }, [{ product: cola, quantity: 1 }]), valid: false },
    { name: 'a discount finer than shown', c: cart({ discount: '0.0004' }, [{ product: cola, quantity: 1 }]), valid: false },
    // Its field says so until it is left: nothing is saved with a discount the screen does not show.
    { name: 'a discount above the subtotal', c: cart({ discount: '8001' }, [{ product: cola, quantity: 1 }]), valid: false },
    { name: 'a discount of the whole subtotal', c: cart({ discount: '8000' }, [{ product: cola, quantity: 1 }]), valid: true },
  ])('$name → valid $valid', ({ c, valid }) => {
    expect(isCartValid(c)).toBe(valid)
  })
})

describe('create body', () => {
  it('packs the delivery address and phone into the notes and sends numbers', () => {
    const c = cart(
      { sale_type: 'delivery', deliveryAddress: 'ул. Навои, д. 5', deliveryPhone: '+998 90 1', notes: ' no onions ', discount: '1500' },
      [{ product: kabob, quantity: 350 }],
      [{ extra: extra(4), price: 5000 }],
    )
    expect(createBody(c, [{ payment_type_id: 1, amount: 19250 }], { client_id: 3 })).toEqual({
      sale_type: 'delivery',
      items: [{ product_id: 2, quantity: 350 }],
      extras: [{ extra_id: 4, price: 5000 }],
      payments: [{ payment_type_id: 1, amount: 19250 }],
      discount: 1500,
      notes: 'Адрес: ул. Навои, д. 5. Тел: +998 90 1\nno onions',
      debt: { client_id: 3 },
    })
  })

  it('leaves empty notes out and keeps delivery fields out of a takeaway', () => {
    const body = createBody(cart({ deliveryAddress: 'kept', notes: '  ' }, [{ product: cola, quantity: 1 }]))
    expect(body).toEqual({ sale_type: 'takeaway', items: [{ product_id: 3, quantity: 1 }], extras: [], payments: [], discount: 0 })
  })
})

describe('kitchen ticket data', () => {
  it('takes only kitchen lines and the free notes as typed', () => {
    const c = cart({ sale_type: 'delivery', deliveryAddress: 'Navoi 5', deliveryPhone: '901', notes: 'hot' }, [
      { product: cola, quantity: 2 },
      { product: kabob, quantity: 400 },
    ])
    expect(kitchenTicketData(c, 17)).toEqual({
      orderType: 'delivery',
      orderId: 17,
      deliveryAddress: 'Navoi 5',
      deliveryPhone: '901',
      notes: 'hot',
      items: [{ name: 'Kabob', quantity: 400, isWeighed: true }],
    })
  })

  it('gives nothing when no line goes to the kitchen', () => {
    expect(kitchenTicketData(cart({}, [{ product: cola, quantity: 2 }]), 1)).toBeNull()
  })
})

describe('receipt of the unsaved cart', () => {
  it('numbers the receipt by the local time', () => {
    expect(provisionalReceiptNumber(new Date(2025, 2, 3, 9, 5, 7))).toBe('20250303-090507')
  })

  it('prices lines as numbers and falls back to "Kassir"', () => {
    const at = new Date(2025, 2, 3, 9, 5, 7)
    const data = cartReceiptData(cart({ discount: 250 }, [{ product: kabob, quantity: 100 }], [{ extra: extra(1), price: 1000 }]), at, '', (e) => e.extra.name)
    expect(data).toMatchObject({
      receiptNumber: '20250303-090507',
      cashierName: 'Kassir',
      items: [{ name: 'Kabob', quantity: 100, price: 45000, isWeighed: true }],
      extras: [{ name: 'E1', price: 1000 }],
      subtotal: 5500,
      discount: 250,
      total: 5250,
    })
    expect(data.payments).toBeUndefined()
  })
})

describe('extra choices', () => {
  it('offers an extra once per cart and again after it is removed', () => {
    const extras = [extra(1), extra(2), extra(3, { is_active: false })]
    expect(choosableExtras(extras, [{ extra: extras[0], price: 1 }]).map((e) => e.id)).toEqual([2])
    expect(choosableExtras(extras, []).map((e) => e.id)).toEqual([1, 2])
  })
})

describe('picked products and typed weights', () => {
  const t = (key: string) => ({ 'common.pcs': 'шт', 'common.gram': 'г' })[key] ?? key
  it.each([
    ['by the piece: always pieces, never the product\'s own unit', product(1, { name: 'Плов', netto_short: 'порц.' }), 1, 'Плов (1 шт)'],
    ['weighed: the product\'s own unit', product(2, { name: 'Шашлык', is_weighed: true, netto_short: 'g' }), 350, 'Шашлык (350 g)'],
    ['weighed without one: grams', product(2, { name: 'Шашлык', is_weighed: true }), 350, 'Шашлык (350 г)'],
  ])('%s', (_, picked, quantity, text) => {
    expect(pickedText(picked, quantity, t)).toBe(text)
  })
})

/** A sale as the service lists it, made by user 2 a second after the send of 12:00. */
const SENT_AT = Date.UTC(2026, 11, 17, 7, 0, 0)
const BODY: SaleCreateBody = {
  sale_type: 'takeaway',
  items: [{ product_id: 1, quantity: 2 }, { product_id: 6, quantity: 1 }],
  extras: [{ extra_id: 1, price: 20000 }],
  payments: [],
  discount: 5000,
  notes: 'Без лука',
}
const SENT: CreateSent = { body: BODY, userId: 2, sentAt: SENT_AT }
/** The newest sale on the service just before the send. */
const MARK: SaleMark = { newest: 40 }
const listed = (id: number, patch: Partial<Sale> = {}): Sale =>
  sale(id, {
    user: { id: 2, name: 'Kamola' },
    items: [
      { id: 1, product_id: 1, product_name: 'Плов', quantity: '2.000' as unknown as number, price: '45000.00', total: '90000.00' },
      { id: 2, product_id: 6, product_name: 'Лепёшка', quantity: 1, price: 5000, total: 5000 },
    ],
    extras: [{ id: 3, extra_id: 1, extra_name: 'Караоке', price: '20000.00', created_at: '' }],
    items_subtotal: 95000,
    extras_total: 20000,
    subtotal: 115000,
    discount: '5000.00',
    total: 110000,
    notes: 'Без лука',
    created_at: new Date(SENT_AT + 1000).toISOString(),
    ...patch,
  })

describe('finding the sale a lost create made', () => {
  const read = (...sales: Sale[]) => ({ sales, reachesBack: true })
  const nothingKnown = () => false
  /** The sale held, false, null (not known), or the candidates' ids that go to the person. */
  const holding = (found: ReturnType<typeof findCreatedSale>) => {
    if (found.held === true) return (found.record as Sale).id
    if (found.held === null && found.candidates) return found.candidates.map((candidate) => candidate.id)
    return found.held
  }

  it.each([
    ['the one sale that matches', [listed(41)], 41],
    ['nothing today', [], false],
    ['made by another user', [listed(41, { user: { id: 3, name: 'Rustam' } })], false],
    ['stamped before the send, beyond the clocks\' margin', [listed(41, { created_at: new Date(SENT_AT - CLOCK_SLACK_MS - 1000).toISOString() })], false],
    ['stamped before the send, within the clocks\' margin', [listed(41, { created_at: new Date(SENT_AT - CLOCK_SLACK_MS + 1000).toISOString() })], 41],
    ['numbered at the mark', [listed(40)], false],
    ['numbered below the mark', [listed(12)], false],
    ['another sale type', [listed(41, { sale_type: 'delivery' })], false],
    ['another quantity', [listed(41, { items: [{ ...listed(0).items[0], quantity: 3 }, listed(0).items[1]] })], false],
    ['its lines in another order', [listed(41, { items: [listed(0).items[1], listed(0).items[0]] })], false],
    ['a line fewer', [listed(41, { items: [listed(0).items[0]] })], false],
    ['another extra price', [listed(41, { extras: [{ ...listed(0).extras![0], price: 25000 }] })], false],
    ['no extras (the key missing)', [listed(41, { extras: undefined })], false],
    ['another discount', [listed(41, { discount: 0 })], false],
    ['other notes', [listed(41, { notes: 'Острое' })], false],
    ['the notes trimmed by the service', [listed(41, { notes: ' Без лука ' })], 41],
    ['a sale this till already knows', [listed(41)], false, (id: number) => id === 41],
    ['two that match: both go to the person', [listed(42), listed(41)], [42, 41]],
    ['one whose maker is not shown goes to the person', [listed(41, { user: null })], [41]],
    ['one whose maker is not shown beside one that is: both go to the person', [listed(42, { user: null }), listed(41)], [42, 41]],
    ['one whose time cannot be read: the mark tells it is new', [listed(41, { created_at: 'вчера' })], 41],
    ['one that matches beside others that do not', [listed(43, { notes: null }), listed(42, { user: { id: 3, name: 'Rustam' } }), listed(41)], 41],
  ] as const)('%s', (_, sales, held, knows: (id: number) => boolean = nothingKnown) => {
    expect(holding(findCreatedSale(read(...sales), SENT, knows, MARK))).toEqual(held)
  })

  it.each([
    ['one that matches: it may be from before, so the person says', [listed(41)], [41]],
    ['two that match', [listed(42), listed(41)], [42, 41]],
    ['none that matches', [listed(41, { notes: 'Острое' })], false],
    ['made by another user, still never ours', [listed(41, { user: { id: 3, name: 'Rustam' } })], false],
  ] as const)('without a mark, %s', (_, sales, held) => {
    expect(holding(findCreatedSale(read(...sales), SENT, nothingKnown))).toEqual(held)
  })

  it('the mark is the newest sale read, whatever the order of the list', () => {
    expect([saleMarkOf([]), saleMarkOf([sale(7), sale(41), sale(12)])]).toEqual([{ newest: 0 }, { newest: 41 }])
  })

  describe('a create paid now: its payments too, the sale completed or still pending', () => {
    const cash = { id: 1, name: 'Наличные' } as NonNullable<Sale['payments'][number]['payment_type']>
    const card = { id: 2, name: 'Карта' } as NonNullable<Sale['payments'][number]['payment_type']>
    const paidSent: CreateSent = { ...SENT, body: { ...BODY, payments: [{ payment_type_id: 1, amount: 60000 }, { payment_type_id: 2, amount: 50000 }] } }
    const paid = (payments: Sale['payments'], status: Sale['status'] = 'completed') => listed(41, { status, payments })
    it.each([
      ['completed with the same payments, amounts as text', paid([{ id: 1, amount: '60000.00', payment_type: cash }, { id: 2, amount: '50000.00', payment_type: card }]), 41],
      ['left pending with the same payments', paid([{ id: 1, amount: 60000, payment_type: cash }, { id: 2, amount: 50000, payment_type: card }], 'pending'), 41],
      ['the types not named in the answer', paid([{ id: 1, amount: 60000 }, { id: 2, amount: 50000 }]), 41],
      ['no payments: an unpaid sale of the same cart', paid([], 'pending'), false],
      ['the types the other way round', paid([{ id: 1, amount: 60000, payment_type: card }, { id: 2, amount: 50000, payment_type: cash }]), false],
      ['another amount', paid([{ id: 1, amount: 60000, payment_type: cash }, { id: 2, amount: 50000.001, payment_type: card }]), false],
      ['a payment fewer', paid([{ id: 1, amount: 60000, payment_type: cash }]), false],
    ] as const)('%s', (_, stored, held) => {
      expect(holding(findCreatedSale(read(stored), paidSent, nothingKnown, MARK))).toBe(held)
    })

    it('an unpaid create is never taken for a paid sale of the same cart', () => {
      expect(holding(findCreatedSale(read(paid([{ id: 1, amount: 110000, payment_type: cash }])), SENT, nothingKnown, MARK))).toBe(false)
    })
  })

  it('a list that may go on past the send tells nothing for sure', () => {
    expect(holding(findCreatedSale({ sales: [listed(41)], reachesBack: false }, SENT, nothingKnown, MARK))).toBeNull()
    expect(holding(findCreatedSale({ sales: [], reachesBack: false }, SENT, nothingKnown, MARK))).toBeNull()
  })

  it.each([
    ['the last page', [listed(41)], true, true],
    ['a page whose oldest sale is before the margin', [listed(41), listed(30, { created_at: new Date(SENT_AT - CLOCK_SLACK_MS - 1).toISOString() })], false, true],
    ['a full page, all of it after the margin', [listed(42), listed(41)], false, false],
    ['a page whose oldest time cannot be read', [listed(41, { created_at: '' })], false, false],
  ] as const)('%s reaches back past the send: %s', (_, sales, lastPage, reaches) => {
    expect(reachesBack([...sales], SENT, lastPage)).toBe(reaches)
  })

  it.each([
    ['a full page down to the mark', [listed(42), listed(40)], true],
    ['a full page above the mark, stamped after the margin', [listed(43), listed(41)], false],
    ['an empty page', [], false],
  ] as const)('with the mark, %s reaches back: %s', (_, sales, reaches) => {
    expect(reachesBack([...sales], SENT, false, MARK)).toBe(reaches)
  })

  test.prop([fc.array(fc.record({ id: fc.integer({ min: 1, max: 60 }), user: fc.constantFrom(2, 3), late: fc.integer({ min: -2, max: 2 }), notes: fc.constantFrom('Без лука', 'Острое') }), { maxLength: 8 })])(
    'held names a sale that matches every rule, and only when no other one does',
    (rows) => {
      const sales = rows.map((row, i) =>
        listed(row.id + i * 100, {
          user: { id: row.user, name: '' },
          notes: row.notes,
          created_at: new Date(SENT_AT + row.late * CLOCK_SLACK_MS).toISOString(),
        }),
      )
      const matches = sales.filter(
        (sale) => sale.id > MARK.newest && sale.user?.id === 2 && sale.notes === 'Без лука' && new Date(sale.created_at).getTime() >= SENT_AT - CLOCK_SLACK_MS,
      )
      const found = findCreatedSale({ sales, reachesBack: true }, SENT, nothingKnown, MARK)
      expect(holding(found)).toEqual(matches.length === 1 ? matches[0].id : matches.length === 0 ? false : matches.map((sale) => sale.id))
    },
  )

  test.prop([
    fc.integer({ min: 0, max: 80 }),
    fc.array(fc.record({ id: fc.integer({ min: 1, max: 80 }), user: fc.constantFrom<number | null>(2, 3, null), late: fc.integer({ min: -2, max: 2 }), paid: fc.boolean() }), { maxLength: 8 }),
    fc.boolean(),
  ])('a sale at or below the mark is never ours: never held, never offered to the person', (newest, rows, paidNow) => {
    const cash = { id: 1, name: 'Наличные' } as NonNullable<Sale['payments'][number]['payment_type']>
    const sent: CreateSent = paidNow ? { ...SENT, body: { ...BODY, payments: [{ payment_type_id: 1, amount: 110000 }] } } : SENT
    const sales = rows.map((row) =>
      listed(row.id, {
        user: row.user === null ? null : { id: row.user, name: '' },
        payments: row.paid ? [{ id: 1, amount: 110000, payment_type: cash }] : [],
        created_at: new Date(SENT_AT + row.late * CLOCK_SLACK_MS).toISOString(),
      }),
    )
    const found = findCreatedSale({ sales, reachesBack: true }, sent, nothingKnown, { newest })
    const named = found.held === true ? [found.record as Sale] : found.held === null ? (found.candidates ?? []) : []
    for (const candidate of named) expect(candidate.id).toBeGreaterThan(newest)
    // What this till sent paid is never taken for a sale left unpaid, nor the other way round.
    for (const candidate of named) expect(candidate.payments.length > 0).toBe(paidNow)
  })
})

describe('a sale the service priced otherwise', () => {
  const plov = product(1, { name: 'Плов', price: 45000 })
  const sent = cart({}, [{ product: plov, quantity: 2 }])

  it.each([
    ['the same total, as a decimal text', '90000.00', true],
    ['a new price', 100000, false],
    ['a total a thousandth off', 90000.001, false],
  ])('%s: the same as confirmed is %s', (_, total, same) => {
    expect(sameTotal({ total }, 90000)).toBe(same)
  })
})

describe('a kept cart checked against the catalogue loaded now', () => {
  const kept = cart({}, [{ product: kabob, quantity: 350 }, { product: cola, quantity: 2 }], [{ extra: extra(1), price: 5000 }])
  it.each([
    { name: 'all still sold: kept, the records taken from the catalogue', products: [kabob, cola], extras: [extra(1)], lines: [['Kabob', 350], ['Cola', 2]], extrasLeft: [1], dropped: [], repriced: [] },
    { name: 'not loaded: left as they are', products: null, extras: null, lines: [['Kabob', 350], ['Cola', 2]], extrasLeft: [1], dropped: [], repriced: [] },
    { name: 'a product gone and an extra no longer active', products: [kabob], extras: [], lines: [['Kabob', 350]], extrasLeft: [], dropped: ['Cola', 'E1'], repriced: [] },
    { name: 'a product now sold by the piece: 350 would be pieces', products: [{ ...kabob, is_weighed: false }, cola], extras: null, lines: [['Cola', 2]], extrasLeft: [1], dropped: ['Kabob'], repriced: [] },
    { name: 'a new price: the line costs what the service will charge', products: [kabob, { ...cola, price: '9000.00' }], extras: null, lines: [['Kabob', 350], ['Cola', 2]], extrasLeft: [1], dropped: [], repriced: ['Cola'], figures: [{ name: 'Cola', was: 8000, now: 9000 }] },
    { name: 'a product twice, repriced: named once', products: [{ ...kabob, price: 40000 }, cola], extras: null, lines: [['Kabob', 350], ['Cola', 2], ['Kabob', 100]], extrasLeft: [1], dropped: [], repriced: ['Kabob'], figures: [{ name: 'Kabob', was: 45000, now: 40000 }], twice: true },
  ])('$name', ({ products, extras, lines, extrasLeft, dropped, repriced, figures = [], twice = false }) => {
    const given = twice ? { ...kept, lines: [...kept.lines, { product: kabob, quantity: 100 }] } : kept
    const checked = checkCart(given, products, extras)
    expect(checked.lines.map((line) => [line.product.name, line.quantity])).toEqual(lines)
    expect(checked.extras.map((entry) => entry.extra.id)).toEqual(extrasLeft)
    expect([checked.dropped, checked.repriced, checked.repricings]).toEqual([dropped, repriced, figures])
    expect(cartChanged(checked)).toBe(dropped.length + repriced.length > 0)
    if (products) expect(checked.lines.every((line) => products.includes(line.product))).toBe(true)
  })
})
