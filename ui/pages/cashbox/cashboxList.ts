// The movement list's request and filters, and how movements and totals are signed.
import type { ListQuery } from '@/core/api/client'
import type { CashBalance, CashTransaction } from '@/core/types/debts'
import { readAmount } from '@/core/money'
import { dayRange } from '@/core/dayRange'
import { sortParam, type SortEntry } from '@/core/listQuery'

export type { SortEntry }

export const CASHBOX_INCLUDE = 'user,sale,paymentType'
export const MOVEMENT_TYPES = ['income', 'expense', 'encashment'] as const

export interface CashboxFilters {
  page: number
  perPage: number
  sort: SortEntry[]
  type: string | null
  /** calendar days as YYYY-MM-DD, any order */
  days: string[]
}

export function cashboxListQuery(f: CashboxFilters): ListQuery {
  const range = dayRange(f.days)
  return {
    page: f.page,
    per_page: f.perPage,
    sort: sortParam(f.sort, '-id'),
    'filter[type]': f.type || undefined,
    'filter[date_from]': range?.from,
    'filter[date_to]': range?.to,
    include: CASHBOX_INCLUDE,
  }
}

export const cashboxFilterCount = (f: Pick<CashboxFilters, 'type' | 'days'>): number =>
  (f.days.length > 0 ? 1 : 0) + (f.type ? 1 : 0)

const TYPE_COLORS: Record<string, string> = { income: 'success', expense: 'error', encashment: 'warning' }

export const movementTypeColor = (type: string | null | undefined): string => TYPE_COLORS[type ?? ''] ?? 'grey'

/** Money in carries "+", money out "-", a movement of 0 no sign. */
export function movementSign(movement: Pick<CashTransaction, 'type' | 'amount'>): string {
  if (readAmount(movement.amount) === 0) return ''
  return movement.type === 'income' ? '+' : '-'
}

export interface TotalFigure {
  type: (typeof MOVEMENT_TYPES)[number]
  color: string
  sign: string
  value: number
}

/** Income, expense and collected, each signed only when not 0. */
export function balanceTotals(balance: CashBalance | null | undefined): TotalFigure[] {
  return MOVEMENT_TYPES.map((type) => {
    const value = readAmount(balance?.total?.[type])
    return { type, color: movementTypeColor(type), sign: value === 0 ? '' : type === 'income' ? '+' : '-', value }
  })
}

export const hasMoneyInBox = (balance: CashBalance | null | undefined): boolean =>
  (balance?.by_payment_type ?? []).some((entry) => readAmount(entry.balance) > 0)
