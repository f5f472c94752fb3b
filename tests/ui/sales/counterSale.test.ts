import { describe, expect, it } from 'vitest'
import type { Extra, Product } from '@/core/types/catalogue'
import {
  afterRefusedCompletion,
  cartReceiptData,
  checkCart,
  cartTotals,
  createBody,
  isCartValid,
  kitchenTicketData,
  needsCompletion,
  provisionalReceiptNumber,
} from '@/pages/sales/counterSale'
import { emptyCartForm, type Cart, type CartForm } from '@/core/types/cart'
import { choosableExtras, pickedText } from '@/components/cart'

const names = { ru: '', uz_latin: '', uz_cyrillic: '' }
const product = (id: number, patch: Partial<Product> = {}): Product => ({
  id,
  name: 'P' + id,
  name_translations: names,
  price: 10000,
  netto: 'pcs',
  is_weighed: false,
  is_sale: true,
  is_kitchen: false,
  is_active: true,
  ...patch,
})
const extra = (id: number, patch: Partial<Extra> = {}): Extra => ({ id, name: 'E' + id, name_translations: names, is_active: true, ...patch })
const cart = (form: Partial<CartForm>, lines: Cart['lines'] = [], extras: Cart['extras'] = []): Cart => ({
  form: { ...emptyCartForm(), ...form },
  lines,
  extras,
})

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

describe('completing a sale paid at the counter', () => {
  it.each([
    ['left pending, paid in full', 'pending', false, 45000, true],
    ['completed on creation', 'completed', false, 45000, false],
    ['the rest left as debt', 'pending', true, 45000, false],
    ['nothing to pay', 'pending', false, 0, false],
  ] as const)('%s → completion sent %s', (_, status, debtMode, total, sent) => {
    expect(needsCompletion({ status }, debtMode, total)).toBe(sent)
  })

  it.each([
    ['completed meanwhile: done', { status: 'completed' as const }, 'completed'],
    ['still pending: the retry completes the same sale', { status: 'pending' as const }, 'held'],
    ['not to be read: still held, never posted again', null, 'held'],
    ['cancelled: the cart is free again', { status: 'cancelled' as const }, 'released'],
  ])('a refused completion, the sale %s', (_, stored, outcome) => {
    expect(afterRefusedCompletion(stored)).toBe(outcome)
  })
})

describe('a kept cart checked against the catalogue loaded now', () => {
  const kept = cart({}, [{ product: kabob, quantity: 350 }, { product: cola, quantity: 2 }], [{ extra: extra(1), price: 5000 }])
  it.each([
    { name: 'all still sold: kept, the records taken from the catalogue', products: [kabob, cola], extras: [extra(1)], lines: [['Kabob', 350], ['Cola', 2]], extrasLeft: [1], dropped: [], repriced: [] },
    { name: 'not loaded: left as they are', products: null, extras: null, lines: [['Kabob', 350], ['Cola', 2]], extrasLeft: [1], dropped: [], repriced: [] },
    { name: 'a product gone and an extra no longer active', products: [kabob], extras: [], lines: [['Kabob', 350]], extrasLeft: [], dropped: ['Cola', 'E1'], repriced: [] },
    { name: 'a product now sold by the piece: 350 would be pieces', products: [{ ...kabob, is_weighed: false }, cola], extras: null, lines: [['Cola', 2]], extrasLeft: [1], dropped: ['Kabob'], repriced: [] },
    { name: 'a new price: the line costs what the service will charge', products: [kabob, { ...cola, price: '9000.00' }], extras: null, lines: [['Kabob', 350], ['Cola', 2]], extrasLeft: [1], dropped: [], repriced: ['Cola'] },
  ])('$name', ({ products, extras, lines, extrasLeft, dropped, repriced }) => {
    const checked = checkCart(kept, products, extras)
    expect(checked.lines.map((line) => [line.product.name, line.quantity])).toEqual(lines)
    expect(checked.extras.map((entry) => entry.extra.id)).toEqual(extrasLeft)
    expect([checked.dropped, checked.repriced]).toEqual([dropped, repriced])
    if (products) expect(checked.lines.every((line) => products.includes(line.product))).toBe(true)
  })
})
