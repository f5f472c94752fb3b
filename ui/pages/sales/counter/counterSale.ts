// The counter sale's rules: when a cart may be saved, and the bodies and print data built from it.
import type { Sale, SaleCreateBody, DebtInput, PaymentEntry, SaleExtraInput, SaleLineInput } from '@/core/types/sales'
import type { Extra, Product } from '@/core/types/catalogue'
import type { Cart, CartExtra, CartForm } from '@/core/types/cart'
import { packDeliveryNotes } from '@/core/records/deliveryNotes'
import { listOf } from '@/core/records/answers'
import { amountText, cartTotals as totalsOf, compareMoney, readAmount } from '@/core/money'
import { t } from '@/core/i18n'
import type { KitchenTicketData, ReceiptData } from '@/core/receipt'

export const cartTotals = (cart: Cart) => totalsOf(cart.lines, cart.extras, cart.form.discount)

/**
 * Something to sell, an address for a delivery, and a discount that can be used: one above the
 * subtotal holds everything back while its field says so, so that no sale is saved with a
 * discount other than the one on the screen.
 */
export function isCartValid(cart: Cart): boolean {
  if (cart.lines.length === 0 && cart.extras.length === 0) return false
  const discount = cartTotals(cart).discount
  if (discount.problem !== null || discount.clampTo !== null) return false
  return cart.form.sale_type !== 'delivery' || cart.form.deliveryAddress.trim() !== ''
}

const isDelivery = (form: CartForm) => form.sale_type === 'delivery'

/** The notes sent with the sale: for a delivery the address and phone lead them. */
export function saleNotes(form: CartForm): string | undefined {
  if (!isDelivery(form)) return form.notes.trim() || undefined
  return packDeliveryNotes({ address: form.deliveryAddress, phone: form.deliveryPhone, notes: form.notes })
}

export function createBody(cart: Cart, payments: PaymentEntry[] = [], debt?: DebtInput): SaleCreateBody {
  const notes = saleNotes(cart.form)
  return {
    sale_type: cart.form.sale_type,
    items: cart.lines.map((line) => ({ product_id: line.product.id, quantity: line.quantity })),
    extras: cart.extras.map((e) => ({ extra_id: e.extra.id, price: e.price })),
    payments,
    discount: cartTotals(cart).discount.used,
    ...(notes !== undefined ? { notes } : {}),
    ...(debt ? { debt } : {}),
  }
}

/** The lines, extras and discount a sale was sent with, as the service holds them (amounts as decimal texts or numbers). */
export function holdsLines(
  sale: Pick<Sale, 'items' | 'extras' | 'discount'>,
  sent: { items: SaleLineInput[]; extras: SaleExtraInput[]; discount: number },
): boolean {
  const items = listOf(sale.items) ?? []
  const extras = listOf(sale.extras) ?? []
  const same = (held: unknown, value: number) => compareMoney(readAmount(held), value) === 0
  return (
    items.length === sent.items.length &&
    items.every((item, i) => String(item.product_id) === String(sent.items[i].product_id) && same(item.quantity, sent.items[i].quantity)) &&
    extras.length === sent.extras.length &&
    extras.every((line, i) => String(line.extra_id) === String(sent.extras[i].extra_id) && same(line.price, sent.extras[i].price)) &&
    same(sale.discount ?? 0, sent.discount)
  )
}

/**
 * The payments a sale was created with, as the service records them: the same amounts in order,
 * each of the type sent where the answer names its type.
 */
export function holdsPayments(sale: Pick<Sale, 'payments'>, sent: { payments: PaymentEntry[] }): boolean {
  const held = listOf(sale.payments) ?? []
  return (
    held.length === sent.payments.length &&
    held.every((payment, i) => {
      const type = payment.payment_type?.id
      const sameType = type === undefined || type === null || String(type) === String(sent.payments[i].payment_type_id)
      return sameType && compareMoney(readAmount(payment.amount), sent.payments[i].amount) === 0
    })
  )
}

/** An amount as the texts that name both figures show it, with the currency word. */
export const moneyText = (amount: unknown) => `${amountText(amount)} ${t('common.currency')}`

/** Whether the service's total is the one the cashier confirmed. */
export const sameTotal = (sale: Pick<Sale, 'total'>, confirmed: number) => compareMoney(readAmount(sale.total), confirmed) === 0

/** A product whose price the catalogue loaded now gives otherwise than the cart held it. */
export type Repricing = { name: string; was: number; now: number }

/** A kept cart as the catalogue loaded now has it: what was left out, and what costs otherwise. */
export type CartCheck = { lines: Cart['lines']; extras: Cart['extras']; dropped: string[]; repriced: string[]; repricings: Repricing[] }

/**
 * A cart kept from an earlier visit, checked against the catalogue loaded now (`null`: not
 * loaded, those entries stay as they are): each line takes its product's current record, so the
 * price shown is the one the service will charge; a product no longer on sale, gone, or now sold
 * by another measure (grams against pieces) leaves the cart, and so does an extra no longer active.
 */
export function checkCart(
  cart: Cart,
  sellable: Product[] | null,
  activeExtras: Extra[] | null,
  extraName: (entry: CartExtra) => string = (entry) => entry.extra.name,
): CartCheck {
  const dropped: string[] = []
  const repriced: string[] = []
  const repricings: Repricing[] = []
  let lines = cart.lines
  if (sellable) {
    const byId = new Map(sellable.map((product) => [product.id, product]))
    lines = []
    for (const line of cart.lines) {
      const now = byId.get(line.product.id)
      if (!now || now.is_weighed !== line.product.is_weighed) {
        dropped.push(line.product.name)
        continue
      }
      const [was, price] = [readAmount(line.product.price), readAmount(now.price)]
      if (price !== was && !repriced.includes(now.name)) {
        repriced.push(now.name)
        repricings.push({ name: now.name, was, now: price })
      }
      lines.push(now === line.product ? line : { product: now, quantity: line.quantity })
    }
  }
  let extras = cart.extras
  if (activeExtras) {
    const byId = new Map(activeExtras.map((extra) => [extra.id, extra]))
    extras = []
    for (const entry of cart.extras) {
      const now = byId.get(entry.extra.id)
      if (now) extras.push(now === entry.extra ? entry : { extra: now, price: entry.price })
      else dropped.push(extraName(entry))
    }
  }
  return { lines, extras, dropped, repriced, repricings }
}

/** Whether a check changed anything of the cart it was given. */
export const cartChanged = (check: CartCheck) => check.dropped.length > 0 || check.repriced.length > 0

/** The kitchen's part of a saved sale, or null when nothing in it goes to the kitchen. */
export function kitchenTicketData(cart: Cart, saleId: number): KitchenTicketData | null {
  const lines = cart.lines.filter((line) => line.product.is_kitchen)
  if (lines.length === 0) return null
  const delivery = isDelivery(cart.form)
  return {
    orderType: cart.form.sale_type,
    orderId: saleId,
    ...(delivery ? { deliveryAddress: cart.form.deliveryAddress, deliveryPhone: cart.form.deliveryPhone } : {}),
    ...(cart.form.notes ? { notes: cart.form.notes } : {}),
    items: lines.map((line) => ({ name: line.product.name, quantity: line.quantity, isWeighed: line.product.is_weighed })),
  }
}

const pad2 = (n: number) => String(n).padStart(2, '0')

/** YYYYMMDD-HHMMSS of the local time: the number of a receipt printed before the sale exists. */
export function provisionalReceiptNumber(at: Date): string {
  const date = `${at.getFullYear()}${pad2(at.getMonth() + 1)}${pad2(at.getDate())}`
  return `${date}-${pad2(at.getHours())}${pad2(at.getMinutes())}${pad2(at.getSeconds())}`
}

export function cartReceiptData(cart: Cart, at: Date, cashierName: string | null | undefined, extraName: (e: CartExtra) => string): ReceiptData {
  const totals = cartTotals(cart)
  const delivery = isDelivery(cart.form)
  return {
    receiptNumber: provisionalReceiptNumber(at),
    date: at,
    cashierName: cashierName || 'Kassir',
    saleType: cart.form.sale_type,
    ...(delivery ? { deliveryAddress: cart.form.deliveryAddress, deliveryPhone: cart.form.deliveryPhone } : {}),
    items: cart.lines.map((line) => ({
      name: line.product.name,
      quantity: line.quantity,
      price: readAmount(line.product.price),
      isWeighed: line.product.is_weighed,
    })),
    extras: cart.extras.map((e) => ({ name: extraName(e), price: e.price })),
    subtotal: totals.subtotal,
    discount: totals.discount.used,
    total: totals.total,
  }
}
