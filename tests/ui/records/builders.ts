// Records as the service sends them, for the unit tests: each builder gives a whole record with
// plain defaults, and a test names only what its case is about.
import type { Extra, PaymentType, Product } from '@/core/types/catalogue'
import type { TranslatedName } from '@/core/types/common'
import type { CashBalance } from '@/core/types/debts'
import type { Room, RoomOrder } from '@/core/types/rooms'
import type { Sale, SaleItem } from '@/core/types/sales'
import { emptyCartForm, type Cart, type CartForm } from '@/core/types/cart'
import type { PaymentSplitResult } from '@/core/money'
import { emptyUserForm, type UserForm } from '@/pages/users/userForm'

/** A name in the three languages, each the Russian one unless given. */
export const names = (ru: string, uz_latin = ru, uz_cyrillic = ru): TranslatedName => ({ ru, uz_latin, uz_cyrillic })

/** A product on sale by the piece, not for the kitchen; named P<id> in every language unless given a name. */
export function product(id: number, patch: Partial<Product> = {}): Product {
  const name = patch.name ?? `P${id}`
  return {
    id,
    name,
    name_translations: names(name),
    price: 10000,
    netto: 'pcs',
    is_weighed: false,
    is_sale: true,
    is_kitchen: false,
    is_active: true,
    ...patch,
  }
}

/** A kitchen dish sold by the portion, named as given in every language. */
export const dish = (id: number, name: string, price: number, patch: Partial<Product> = {}): Product =>
  product(id, { name, price, netto: 'portion', is_kitchen: true, ...patch })

/** An active extra, named E<id> in every language unless given a name. */
export function extra(id: number, patch: Partial<Extra> = {}): Extra {
  const name = patch.name ?? `E${id}`
  return { id, name, name_translations: names(name), is_active: true, ...patch }
}

/** A payment type that may pay expenses. */
export function paymentType(id: number, patch: Partial<PaymentType> = {}): PaymentType {
  const name = patch.name ?? `type ${id}`
  return { id, name, name_translations: names(name), allow_expense: true, ...patch }
}

export const CASH = paymentType(1, { name: 'Наличные', name_translations: names('Наличные', 'Naqd', 'Нақд') })

/** The cash box's balance: nothing in total unless given, and the balances per payment type. */
export function balance(byType: CashBalance['by_payment_type'] = [], total: Partial<CashBalance['total']> = {}): CashBalance {
  return { total: { balance: '0', income: '0', expense: '0', encashment: '0', ...total }, by_payment_type: byType }
}

/** One piece of the product of the same id on a room's bill. */
export function roomLine(id: number, patch: Partial<RoomOrder> = {}): RoomOrder {
  return { id, product: product(id), product_name: `P${id}`, quantity: 1, price: '10000.00', total: '10000.00', ...patch }
}

/** An occupied room with nothing on its bill, named "Зал <id>" in every language unless given a name. */
export function room(id: number, patch: Partial<Room> = {}): Room {
  const name = patch.name ?? `Зал ${id}`
  return {
    id,
    name,
    name_translations: names(name),
    status: 'occupied',
    status_label: 'Занята',
    note: null,
    orders: [],
    orders_total: 0,
    extras_total: 0,
    subtotal: 0,
    service_fee_percent: 0,
    service_fee: 0,
    total: 0,
    ...patch,
  }
}

/** One line of a sale of the product given, at its price; without a product, one gone from the catalogue (#99). */
export function saleItem(id: number, of: Product | null, quantity: number | string, patch: Partial<SaleItem> = {}): SaleItem {
  return {
    id,
    product_id: of?.id ?? 99,
    product: of,
    product_name: of?.name ?? 'Удалённый',
    quantity: quantity as number,
    price: of?.price ?? 1000,
    total: 0,
    ...patch,
  }
}

/** A pending takeaway sale numbered R-<id>, made by Kamola, with nothing on it unless given. */
export function sale(id: number, patch: Partial<Sale> = {}): Sale {
  return {
    id,
    receipt_number: `R-${id}`,
    sale_type: 'takeaway',
    status: 'pending',
    room: null,
    user: { name: 'Kamola' },
    items: [],
    payments: [],
    items_subtotal: 0,
    extras_total: 0,
    subtotal: 0,
    service_fee_percent: 0,
    service_fee: 0,
    discount: 0,
    total: 0,
    debt_remaining: 0,
    notes: null,
    created_at: '2025-03-05T09:07:00Z',
    ...patch,
  }
}

/** A counter cart: the form's fields given over an empty form, and its lines and extras. */
export const cart = (form: Partial<CartForm> = {}, lines: Cart['lines'] = [], extras: Cart['extras'] = []): Cart => ({
  form: { ...emptyCartForm(), ...form },
  lines,
  extras,
})

/** What the payment panel hands on confirming: nothing paid and no debt unless given. */
export const paymentSplitResult = (patch: Partial<PaymentSplitResult> = {}): PaymentSplitResult => ({
  payments: [],
  debtMode: false,
  debtAmount: 0,
  ...patch,
})

/** The user form as typed for Нодира, with the fields given. */
export const userForm = (fields: Partial<UserForm> = {}): UserForm => ({ ...emptyUserForm(), name: 'Нодира', username: 'nodira', ...fields })
