import type { Money } from './money'
import type { TranslatedName } from './common'
import type { Product } from './catalogue'
import type { DebtInput, PaymentEntry, SaleExtra } from './sales'

export type RoomStatus = 'available' | 'booked' | 'occupied'

export interface RoomOrder {
  id: number
  product?: Product
  product_name: string
  /** Grams for a weighed product, pieces otherwise. */
  quantity: number
  price: Money
  total: Money
}

export interface Room {
  id: number
  name: string
  name_translations: TranslatedName
  status: RoomStatus
  status_label: string
  note?: string | null
  orders: RoomOrder[]
  /** Absent counts as no extra lines. */
  extras?: SaleExtra[]
  orders_total: Money
  extras_total: Money
  subtotal: Money
  service_fee_percent: Money
  service_fee: Money
  total: Money
  occupied_at?: string | null
}

/** A row of the rooms administration list. */
export interface RoomListEntry {
  id: number
  name: string
  name_translations?: TranslatedName
  is_active: boolean
}

/** `discount`, `notes` and `debt` are left out when empty. */
export interface CheckoutBody {
  payments: PaymentEntry[]
  discount?: number
  notes?: string
  debt?: DebtInput
}
