// Cart pieces shared by the counter sale, the sale view's edit dialog and the room dialog.
import type { Extra, Product } from '@/core/types/catalogue'
import { readAmount } from '@/core/types/money'
import { lineCost } from '@/core/records/weighedGoods'

/** One product line of a cart: grams for a weighed product, else pieces. */
export type CartLine = { product: Product; quantity: number }

/** One extra service of a cart, with the price typed for it. */
export type CartExtra = { extra: Extra; price: number }

export const productPrice = (product: Product) => readAmount(product.price)

export const cartLineTotal = (line: CartLine) => lineCost(line.product.price, line.quantity, line.product.is_weighed)

/** Sellable products whose name holds the search text, in the store's order. */
export function sellableProducts(products: Product[], search: string | null, nameOf: (p: Product) => string = (p) => p.name) {
  const needle = (search ?? '').toLowerCase()
  return products.filter((p) => p.is_sale && p.is_active && (!needle || nameOf(p).toLowerCase().includes(needle)))
}

/** A typed quantity as a number, or null while the field is empty or unreadable. */
export function typedQuantity(value: unknown): number | null {
  if (value === null || value === undefined || value === '') return null
  const n = typeof value === 'number' ? value : parseFloat(String(value))
  return Number.isFinite(n) ? n : null
}

/** Whether the quantity dialog may confirm: the edit dialog wants whole units, the others anything above 0. */
export function quantityAccepted(quantity: number | null, minimumOne = false): boolean {
  if (quantity === null) return false
  return minimumOne ? quantity >= 1 : quantity > 0
}

/** Active extras not yet in the cart: an extra goes into a cart at most once. */
export function choosableExtras(extras: Extra[], cart: CartExtra[]): Extra[] {
  const inCart = new Set(cart.map((c) => c.extra.id))
  return extras.filter((e) => e.is_active && !inCart.has(e.id))
}

/** The unit written after a quantity: the product's own short unit, else grams or pieces. */
export function quantityUnit(product: Product, t: (key: string) => string): string {
  return product.netto_short || (product.is_weighed ? t('common.gram') : t('common.pcs'))
}

/** The toast after a product was picked: name (quantity unit). */
export function pickedText(product: Product, quantity: number, t: (key: string) => string): string {
  return `${product.name} (${quantity} ${quantityUnit(product, t)})`
}
