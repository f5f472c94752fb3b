// The counter sale's rules: when a cart may be saved, and the bodies and print data built from it.
import type { CompletePendingBody, Sale, SaleCreateBody, DebtInput, PaymentEntry, SaleExtraInput, SaleLineInput } from '@/core/types/sales'
import type { Extra, Product } from '@/core/types/catalogue'
import type { Cart, CartExtra, CartForm } from '@/core/types/cart'
import { packDeliveryNotes } from '@/core/records/deliveryNotes'
import { listOf } from '@/core/records/answers'
import { amountText, cartTotals as totalsOf, compareMoney, readAmount, type CartTotals, type PaymentSplitResult } from '@/core/money'
import { t } from '@/core/i18n'
import { NOT_HELD, NOT_KNOWN, heldWith, type Holding } from '@/core/changes/outcome'
import { todayInTashkent } from '@/core/format'
import type { ListQuery } from '@/core/api/client'
import type { KitchenTicketData, ReceiptData } from '@/core/receipt'

export const cartTotals = (cart: Cart) => totalsOf(cart.lines, cart.extras, cart.form.discount)

/** Something to sell, an address for a delivery, and a discount that can be used. */
export function isCartValid(cart: Cart): boolean {
  if (cart.lines.length === 0 && cart.extras.length === 0) return false
  if (cartTotals(cart).discount.problem !== null) return false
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

const sameNotes = (held: string | null | undefined, sent: string | null | undefined) => (held ?? '').trim() === (sent ?? '').trim()

/**
 * How far the service's clock may run behind the till's. A sale stamped up to this long before the
 * till sent its create still counts as made after it: a till whose clock runs ahead must not take
 * its own sale for one that was never made (and sell the cart twice). Within that margin the
 * other rules tell sales apart: a sale numbered at or below the newest one this till knew when it
 * sent was made before, and a sale this till made is never taken for another.
 */
export const CLOCK_SLACK_MS = 10 * 60_000

/** What the read-back of a lost create needs to know of it: plain data, kept across a reload. */
export type CreateSent = {
  body: SaleCreateBody
  /** the signed-in user who sent it */
  userId: number | null
  /** the till's clock when it was sent, epoch milliseconds */
  sentAt: number
  /** the newest sale this till knew of then (0: none) */
  after: number
}

/** The earliest moment, on the service's clock, at which the sale sent can have been stamped. */
export const windowStart = (sent: Pick<CreateSent, 'sentAt'>) => sent.sentAt - CLOCK_SLACK_MS

/** Today's sales of the type sent, newest first: where a lost create is looked for. */
export function createdSalesQuery(sent: CreateSent, page: number): ListQuery {
  return {
    page,
    per_page: 50,
    sort: '-id',
    include: 'user',
    'filter[sale_type]': sent.body.sale_type,
    'filter[date_from]': todayInTashkent(new Date(windowStart(sent))),
  }
}

/** The sales read back, and whether they reach back past the window (false: older pages may hold more). */
export type SalesRead = { sales: Sale[]; reachesBack: boolean }

/** Whether a page of the list (newest first) reaches back before the window: nothing older can count. */
export function reachesBack(sales: Sale[], sent: Pick<CreateSent, 'sentAt'>, lastPage: boolean): boolean {
  if (lastPage) return true
  const oldest = sales.at(-1)
  const stamp = oldest ? new Date(oldest.created_at).getTime() : Number.NaN
  return Number.isFinite(stamp) && stamp < windowStart(sent)
}

/**
 * Finds the sale a create whose answer was lost made, in the sales read back: one made by the
 * signed-in user after the send, with the same sale type, lines, extras, discount and notes, and
 * not one this till already knows. Exactly one is held; none is not held; more than one, a
 * candidate whose maker or time cannot be read, or a list that may hold more, is not known.
 */
export function findCreatedSale(read: SalesRead, sent: CreateSent, knows: (saleId: number) => boolean): Holding<Sale> {
  const found: Sale[] = []
  let unsure = !read.reachesBack
  for (const sale of read.sales) {
    if (Number(sale.id) <= sent.after || knows(Number(sale.id))) continue
    if (sale.sale_type !== sent.body.sale_type || !holdsLines(sale, sent.body) || !sameNotes(sale.notes, sent.body.notes)) continue
    const stamp = new Date(sale.created_at).getTime()
    const maker = sale.user?.id
    if (Number.isFinite(stamp) && stamp < windowStart(sent)) continue
    if (maker !== undefined && maker !== null && sent.userId !== null && String(maker) !== String(sent.userId)) continue
    if (!Number.isFinite(stamp) || maker === undefined || maker === null || sent.userId === null) unsure = true
    else found.push(sale)
  }
  if (unsure || found.length > 1) return NOT_KNOWN
  return found.length === 1 ? heldWith(found[0]) : NOT_HELD
}

/** An amount as the texts that name both figures show it, with the currency word. */
export const moneyText = (amount: unknown) => `${amountText(amount)} ${t('common.currency')}`

/** Whether the service's total is the one the cashier confirmed. */
export const sameTotal = (sale: Pick<Sale, 'total'>, confirmed: number) => compareMoney(readAmount(sale.total), confirmed) === 0

/** The service's figures of a held sale, in the cart's terms. */
export function heldTotals(sale: Sale): CartTotals {
  return {
    items: readAmount(sale.items_subtotal),
    extras: readAmount(sale.extras_total),
    subtotal: readAmount(sale.subtotal),
    discount: { used: readAmount(sale.discount), problem: null, clampTo: null },
    total: readAmount(sale.total),
  }
}

/** The cart a sale was made from, its lines priced as the service priced them. */
export function pricedAsHeld(cart: Cart, sale: Sale): Cart {
  const items = listOf(sale.items) ?? []
  const lines = cart.lines.map((line, i) => {
    const item = items[i]
    if (!item || String(item.product_id) !== String(line.product.id)) return line
    const price = readAmount(item.price)
    return price === readAmount(line.product.price) ? line : { ...line, product: { ...line.product, price } }
  })
  return { ...cart, lines }
}

/**
 * The completion of a sale paid at the counter: what the panel confirmed, its debtor flat, with
 * the sale's discount.
 */
export function counterCompletionBody(result: Pick<PaymentSplitResult, 'payments' | 'debtMode' | 'debt'>, discount: number): CompletePendingBody {
  const body: CompletePendingBody = { payments: result.payments, discount }
  const debt = result.debtMode ? result.debt : undefined
  if (!debt) return body
  const { notes, ...client } = debt
  return { ...body, ...client, ...(notes ? { debt_notes: notes } : {}) }
}

/** A kept cart as the catalogue loaded now has it: what was left out, and what costs otherwise. */
export type CartCheck = { lines: Cart['lines']; extras: Cart['extras']; dropped: string[]; repriced: string[] }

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
      if (readAmount(now.price) !== readAmount(line.product.price) && !repriced.includes(now.name)) repriced.push(now.name)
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
  return { lines, extras, dropped, repriced }
}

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
