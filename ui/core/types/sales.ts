import type { Money } from './money'
import type { PersonRef, TranslatedName } from './common'
import type { Extra, PaymentType, Product } from './catalogue'
import type { Debt } from './debts'
import type { PaymentEntry } from './payments'

export type SaleType = 'room' | 'takeaway' | 'delivery'
export type SaleStatus = 'pending' | 'completed' | 'cancelled'

export interface SaleItem {
  id: number
  product_id: number
  product?: Product | null
  product_name: string
  /** Grams for a weighed product, else pieces. */
  quantity: number
  /** Per kilogram for a weighed product. */
  price: Money
  total: Money
}

/** An extra line of a sale; rooms carry the same shape. */
export interface SaleExtra {
  id: number
  extra_id: number
  extra_name: string
  extra_name_translations?: TranslatedName
  /** Rooms may also send these; the room page reads them first. */
  name_translations?: TranslatedName
  name?: string
  extra?: Pick<Extra, 'id' | 'name'> & { name_translations?: TranslatedName }
  price: Money
  user?: PersonRef | null
  created_at: string
}

export interface SalePayment {
  id: number
  amount: Money
  payment_type?: PaymentType | null
}

export interface Sale {
  id: number
  receipt_number: string
  sale_type: SaleType
  status: SaleStatus
  room?: { id: number; name: string } | null
  user?: PersonRef | null
  items: SaleItem[]
  /** Absent counts as empty. */
  extras?: SaleExtra[]
  payments: SalePayment[]
  items_subtotal: Money
  extras_total: Money
  subtotal: Money
  service_fee_percent: Money
  service_fee: Money
  discount: Money
  total: Money
  debt_remaining: Money
  notes?: string | null
  created_at: string
  completed_at?: string | null
  debt?: Debt | null
}

export type { PaymentEntry } from './payments'

export interface SaleLineInput {
  product_id: number
  quantity: number
}

export interface SaleExtraInput {
  extra_id: number
  price: number
}

/** Debt capture under `debt`: a found client, or a new one typed at the till. */
export type DebtInput =
  | { client_id: number; notes?: string }
  | {
      client_name: string
      client_phone: string
      client_phone2?: string
      client_notes?: string
      notes?: string
    }

export interface SaleCreateBody {
  sale_type: Exclude<SaleType, 'room'>
  items: SaleLineInput[]
  extras: SaleExtraInput[]
  payments: PaymentEntry[]
  discount: number
  notes?: string
  debt?: DebtInput
}

export interface SaleUpdateBody {
  items: SaleLineInput[]
  extras: SaleExtraInput[]
  discount: number
  /** null clears notes the sale had; left out, the service keeps them. */
  notes?: string | null
}

/** The debt fields travel flat here, not under `debt`. */
export interface CompletePendingBody {
  payments: PaymentEntry[]
  discount: number
  client_id?: number
  client_name?: string
  client_phone?: string
  client_phone2?: string
  client_notes?: string
  debt_notes?: string
}

/** Include lists the pages ask for. */
export const SALE_LIST_INCLUDE = 'room,payments.paymentType,user'
export const SALE_VIEW_INCLUDE =
  'room,items.product,extras.user,payments.paymentType,user,debt.client,debt.payments.paymentType,debt.payments.user'
