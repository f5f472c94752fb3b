import type { Money } from './money'
import type { TranslatedName } from './common'

export interface Product {
  id: number
  name: string
  name_translations: TranslatedName
  /** Per piece, or per kilogram when `is_weighed`. */
  price: Money
  /** The `value` of the product's `Unit`. */
  netto: string
  netto_label?: string
  netto_short?: string
  is_weighed: boolean
  is_sale: boolean
  is_kitchen: boolean
  is_active: boolean
}

/** Full create or update body of a product; `is_weighed` is the service's to set. */
export interface ProductBody {
  name: TranslatedName
  price: number
  netto: string
  is_sale: boolean
  is_kitchen: boolean
  is_active: boolean
}

/** The list's check boxes send one key only. */
export type ProductToggleBody = Pick<ProductBody, 'is_sale'> | Pick<ProductBody, 'is_active'>

export interface Unit {
  value: string
  label: string
}

export interface Extra {
  id: number
  name: string
  name_translations: TranslatedName
  is_active: boolean
}

export interface ExtraBody {
  name: TranslatedName
  is_active: boolean
}

export interface PaymentType {
  id: number
  name: string
  name_translations: TranslatedName
  allow_expense: boolean
}

export interface ProductSalesStat {
  name: string
  /** Grams when `unit` is "g", pieces when "pcs". */
  quantity: number
  unit: 'g' | 'pcs'
  unit_label: string
  revenue: Money
}
