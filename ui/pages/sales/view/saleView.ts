// The sale view's rules: how a sale is shown, and the edit copy, bodies and print data made from it.
import type { CompletePendingBody, Sale, SaleExtra, SaleItem, SalePayment, SaleUpdateBody } from '@/core/types/sales'
import type { Extra, Product } from '@/core/types/catalogue'
import type { DebtStatus } from '@/core/types/debts'
import { cartTotals, readAmount, sumMoney, type PaymentSplitResult } from '@/core/money'
import { localizedName } from '@/core/localizedName'
import { readDeliveryNotes, readReceiptDeliveryNotes } from '@/core/records/deliveryNotes'
import { listOf } from '@/core/records/answers'
import type { Cart, CartExtra, CartForm, CartLine } from '@/core/types/cart'
import type { KitchenTicketData, ReceiptData } from '@/core/receipt'
import { holdsLines, saleNotes } from '../counter/counterSale'

type Translate = (key: string) => string

export const statusColor = (status: string) =>
  ({ pending: 'warning', completed: 'success', cancelled: 'error' })[status] ?? 'grey'
export const typeColor = (type: string) => (type === 'room' ? 'primary' : type === 'delivery' ? 'warning' : 'secondary')
export const typeIcon = (type: string) => (type === 'room' ? 'mdi-door' : type === 'delivery' ? 'mdi-moped' : 'mdi-shopping')
export const debtColor = (status: DebtStatus | string) =>
  ({ pending: 'error', partial: 'warning', paid: 'success' })[status] ?? 'grey'

export const isPending = (sale: Pick<Sale, 'status'> | null | undefined) => sale?.status === 'pending'

// A sale's lists as the service sent them; a missing one counts as empty.
export const saleItems = (sale: Pick<Sale, 'items'>): SaleItem[] => listOf(sale.items) ?? []
export const saleExtras = (sale: Pick<Sale, 'extras'>): SaleExtra[] => listOf(sale.extras) ?? []
export const salePayments = (sale: Pick<Sale, 'payments'>): SalePayment[] => listOf(sale.payments) ?? []

/** Only a sale with something on it has a receipt to print. */
export const hasLines = (sale: Sale) => saleItems(sale).length > 0 || saleExtras(sale).length > 0

export const paymentsTotal = (sale: Pick<Sale, 'payments'>) => sumMoney(salePayments(sale).map((payment) => readAmount(payment.amount)))

export const itemName = (item: SaleItem) => item.product?.name ?? `Product #${item.product_id}`

/** Weighed: 350г; by the piece: 2 шт (or the product's own unit). */
export function itemQuantityText(item: SaleItem, t: Translate): string {
  const quantity = readAmount(item.quantity)
  if (item.product?.is_weighed) return `${quantity}${item.product.netto_short ?? ''}`
  return `${quantity} ${item.product?.netto_short || t('common.pcs')}`
}

/** Lines of the edit dialog remember whether they came with the sale or were added now. */
export type EditLine = CartLine & { isNew: boolean }
export type EditCopy = Omit<Cart, 'lines'> & { lines: EditLine[] }

const CENT = 0.005

/**
 * A line whose product was deleted still belongs to the sale: it is carried under a product made
 * from the line, so that saving keeps it. Whether it was weighed is read off its own total.
 */
export function lineProduct(item: SaleItem): Product {
  if (item.product) return item.product
  const price = readAmount(item.price)
  const quantity = readAmount(item.quantity)
  const total = readAmount(item.total)
  const weighed = Math.abs(total - (price * quantity) / 1000) < CENT && Math.abs(total - price * quantity) >= CENT
  const name = item.product_name || itemName(item)
  return {
    id: item.product_id,
    name,
    name_translations: { ru: name, uz_latin: name, uz_cyrillic: name },
    price: item.price,
    netto: weighed ? 'kg' : 'pcs',
    is_weighed: weighed,
    is_sale: false,
    is_kitchen: false,
    is_active: false,
  }
}

type EditExtra = Extra & { created_at?: string; updated_at?: string }

/** The catalogue's extra, or, for one the store does not hold, a record made from the line. */
export function lineExtra(line: SaleExtra, extras: Extra[], now: Date): EditExtra {
  const known = extras.find((extra) => String(extra.id) === String(line.extra_id))
  if (known) return known
  const stamp = now.toISOString()
  return {
    id: line.extra_id,
    name: line.extra_name || localizedName(line),
    name_translations: line.extra_name_translations ?? { ru: '', uz_latin: '', uz_cyrillic: '' },
    is_active: true,
    created_at: line.created_at || stamp,
    updated_at: stamp,
  }
}

/** The sale's notes split for editing; only a delivery carries its address and phone in them. */
function editableNotes(sale: Sale) {
  if (sale.sale_type === 'delivery') return readDeliveryNotes(sale.notes)
  return { address: '', phone: '', notes: sale.notes ?? '' }
}

export function editCopy(sale: Sale, extras: Extra[], now: Date = new Date()): EditCopy {
  const notes = editableNotes(sale)
  const form: CartForm = {
    sale_type: sale.sale_type === 'delivery' ? 'delivery' : 'takeaway',
    discount: readAmount(sale.discount),
    notes: notes.notes,
    deliveryAddress: notes.address,
    deliveryPhone: notes.phone,
  }
  return {
    form,
    lines: saleItems(sale).map((item) => ({ product: lineProduct(item), quantity: readAmount(item.quantity), isNew: false })),
    extras: saleExtras(sale).map((line): CartExtra => ({ extra: lineExtra(line, extras, now), price: readAmount(line.price) })),
  }
}

export const copyHasLines = (copy: Cart) => copy.lines.length > 0 || copy.extras.length > 0

/** The edited cart; notes emptied in the dialog are sent as null, since a key left out keeps its value. */
export function updateBody(copy: Cart, notesBefore?: string | null): SaleUpdateBody {
  const notes = saleNotes(copy.form) ?? (notesBefore ? null : undefined)
  return {
    items: copy.lines.map((line) => ({ product_id: line.product.id, quantity: line.quantity })),
    extras: copy.extras.map((entry) => ({ extra_id: entry.extra.id, price: entry.price })),
    discount: cartTotals(copy.lines, copy.extras, copy.form.discount).discount.used,
    ...(notes !== undefined ? { notes } : {}),
  }
}

/**
 * Whether the sale holds exactly what an update sent: its lines and extras in order, its discount,
 * and its notes when they were sent. Read after an answer was lost, to tell a stored edit.
 */
export function holdsUpdate(sale: Sale, body: SaleUpdateBody): boolean {
  return holdsLines(sale, body) && (body.notes === undefined || (sale.notes ?? '').trim() === (body.notes ?? '').trim())
}

/** What the kitchen gets after an edit: the lines added now, or null when none of them is cooked. */
export function editKitchenTicket(lines: EditLine[], sale: Sale): KitchenTicketData | null {
  const cooked = lines.filter((line) => line.isNew && line.product.is_kitchen)
  if (cooked.length === 0) return null
  const orderType = sale.sale_type || 'takeaway'
  const notes = sale.notes ? editableNotes(sale) : null
  const free = notes?.notes.trim() ? { notes: notes.notes } : {}
  const delivery = notes && orderType === 'delivery' ? { deliveryAddress: notes.address, deliveryPhone: notes.phone } : {}
  const room = orderType === 'room' && sale.room?.name ? { roomName: sale.room.name } : {}
  return {
    orderType,
    orderId: sale.id,
    ...room,
    ...delivery,
    ...free,
    items: cooked.map((line) => ({ name: line.product.name, quantity: line.quantity, isWeighed: line.product.is_weighed })),
  }
}

export type SaleReceipt = { kind: 'room' | 'sale'; data: ReceiptData }

/**
 * The receipt of a stored sale. A room sale prints the hall's receipt, with its room and service fee,
 * as its checkout did; every other sale prints the takeaway or delivery receipt.
 */
export function saleReceipt(sale: Sale, signedInName: string | null | undefined): SaleReceipt {
  const delivery = sale.sale_type === 'delivery' && sale.notes ? readReceiptDeliveryNotes(sale.notes) : null
  const data: ReceiptData = {
    receiptNumber: sale.receipt_number,
    date: sale.created_at,
    cashierName: sale.user?.name || signedInName || 'Kassir',
    saleType: sale.sale_type,
    deliveryAddress: delivery?.address ?? '',
    deliveryPhone: delivery?.phone ?? '',
    items: saleItems(sale).map((item) => ({
      name: item.product_name || item.product?.name || '',
      quantity: readAmount(item.quantity),
      price: readAmount(item.price),
      isWeighed: item.product?.is_weighed ?? false,
    })),
    extras: saleExtras(sale).map((line) => ({ name: localizedName(line), price: readAmount(line.price) })),
    subtotal: readAmount(sale.subtotal),
    discount: readAmount(sale.discount),
    total: readAmount(sale.total),
    payments: salePayments(sale).map((payment) => ({
      typeName: localizedName(payment.payment_type, '-') || '-',
      amount: readAmount(payment.amount),
    })),
  }
  if (sale.sale_type !== 'room') return { kind: 'sale', data }
  return {
    kind: 'room',
    data: {
      ...data,
      roomName: sale.room?.name ?? '',
      serviceFeePercent: readAmount(sale.service_fee_percent),
      serviceFee: readAmount(sale.service_fee),
    },
  }
}

export function completionBody(result: PaymentSplitResult, discount: number): CompletePendingBody {
  return { payments: result.payments, discount, ...(result.debtMode ? result.debtFields : {}) }
}
