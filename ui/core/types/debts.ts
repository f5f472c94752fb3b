import type { Money } from './money'
import type { PersonRef } from './common'
import type { PaymentType } from './catalogue'
import type { PaymentEntry } from './payments'

export interface Client {
  id: number
  name: string
  phone: string
  phone2?: string | null
  notes?: string | null
  total_debt: Money
  debts_count: number
}

/** The service keeps what it is not sent: an emptied `phone2` or `notes` goes as "". */
export interface ClientUpdateBody {
  name: string
  phone: string
  phone2?: string
  notes?: string
}

export interface ClientSearchResult {
  found: boolean
  client?: Client
  warning?: string
}

export type DebtStatus = 'pending' | 'partial' | 'paid'

export interface DebtPayment {
  id: number
  created_at: string
  amount: Money
  payment_type?: PaymentType | null
  notes?: string | null
  user?: PersonRef | null
}

/** The sale that left a debt, as far as the debt answer carries it. */
export interface DebtSale {
  id: number
  receipt_number: string
  total: Money
  items: Array<{
    id: number
    product?: { name: string; price?: Money } | null
    price: Money
    quantity: number
    total: Money
  }>
}

export interface Debt {
  id: number
  status: DebtStatus
  status_label: string
  amount: Money
  paid_amount: Money
  remaining: Money
  notes?: string | null
  created_at: string
  paid_at?: string | null
  client: Client
  sale?: DebtSale | null
  payments?: DebtPayment[]
}

/** `notes` left out when empty. */
export interface DebtPayBody {
  amount: number
  payment_type_id: number
  notes?: string
}

export interface DebtStats {
  total_debt: Money
  debts_count: number
  total_clients: number
  by_status: Partial<Record<DebtStatus, { amount: Money; count?: number }>>
}

/** The debt list's own flat paging block. */
export interface DebtListMeta {
  total: number
  per_page: number
  current_page: number
  last_page: number
}

/** What the debts store keeps from a `DebtListMeta`, with the shown range. */
export interface DebtPagination extends DebtListMeta {
  from: number
  to: number
}

export type CashTransactionType = 'income' | 'expense' | 'encashment'

export interface CashTransaction {
  id: number
  type: CashTransactionType
  payment_type?: PaymentType | null
  amount: Money
  balance: Money
  comment?: string | null
  user?: PersonRef | null
  sale?: { id: number; receipt_number?: string } | null
  created_at: string
}

export interface CashBalance {
  total: { balance: Money; income: Money; expense: Money; encashment: Money }
  by_payment_type: Array<{ payment_type_id: number; name: string; balance: Money }>
}

/** `comment` left out when empty. */
export interface CashboxBody {
  type: 'expense' | 'encashment'
  payments: PaymentEntry[]
  comment?: string
}
