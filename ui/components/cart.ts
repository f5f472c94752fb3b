// Cart pieces shared by the counter sale, the sale view's edit dialog and the room dialog.
import type { Extra, Product } from '@/core/types/catalogue'
import { readAmount } from '@/core/types/money'
import { lineCost } from '@/core/records/weighedGoods'
import { typedNumber } from '@/core/records/amounts'

/** One product line of a cart: grams for a weighed product, else pieces. */
export type CartLine = { product: Product; quantity: number }

/** One extra service of a cart, with the price typed for it. */
export type CartExtra = { extra: Extra; price: number }

export const productPrice = (product: Product) => readAmount(product.price)

export const cartLineTotal = (line: CartLine) => lineCost(line.product.price, line.quantity, line.product.is_weighed)

/**
 * The grams a weighed line's field stores on Enter, or null to keep the line as it is. The field
 * shows exactly what was typed; an empty field, 0 or anything below 1 is never stored.
 */
export function weightToStore(typed: string | number | null | undefined, quantity: number): number | null {
  const grams = typedNumber(typed)
  if (grams === null || grams < 1 || grams === quantity) return null
  return grams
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

/** The toast after a product was picked: name (quantity unit); by the piece the unit is always pieces. */
export function pickedText(product: Product, quantity: number, t: (key: string) => string): string {
  const unit = product.is_weighed ? quantityUnit(product, t) : t('common.pcs')
  return `${product.name} (${quantity} ${unit})`
}
