// Cart pieces shared by the counter sale, the sale view's edit dialog and the room dialog.
import type { Extra, Product } from '@/core/types/catalogue'
import type { CartExtra } from '@/core/types/cart'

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
