import type { Extra, Product } from './catalogue'

/** One product line of a cart: grams for a weighed product, else pieces. */
export type CartLine = { product: Product; quantity: number }

/** One extra service of a cart, with the price typed for it. */
export type CartExtra = { extra: Extra; price: number }

export type CartForm = {
  sale_type: 'takeaway' | 'delivery'
  /** as typed into its field */
  discount: number | string | null
  notes: string
  deliveryAddress: string
  deliveryPhone: string
}

export type Cart = { form: CartForm; lines: CartLine[]; extras: CartExtra[] }

export function emptyCartForm(): CartForm {
  return { sale_type: 'takeaway', discount: null, notes: '', deliveryAddress: '', deliveryPhone: '' }
}
