// The debt list's request and its summary cards.
import type { DebtListQuery } from '@/core/api/debts'
import type { DebtStats } from '@/core/types/debts'
import { readAmount } from '@/core/money'
import type { SortEntry } from '@/core/listQuery'

export type { SortEntry }

export interface DebtListFilters {
  page: number
  perPage: number
  sort: SortEntry[]
  /** the debounced search text */
  search: string | null
  status: string | null
}

export const DEBT_LIST_START_SORT: SortEntry[] = [{ key: 'created_at', order: 'desc' }]

/** The debt list takes no sort: a change of the table's sort reloads it in the service's order. */
export function debtListQuery(f: DebtListFilters): DebtListQuery {
  return {
    page: f.page,
    per_page: f.perPage,
    status: f.status || undefined,
    search: f.search || undefined,
  }
}

export interface SummaryCard {
  key: string
  color: string
  label: string
  value: number
  money: boolean
}

export function debtSummaryCards(stats: DebtStats): SummaryCard[] {
  return [
    { key: 'total', color: 'error', label: 'debts.totalDebt', value: readAmount(stats.total_debt), money: true },
    { key: 'active', color: 'warning', label: 'debts.activeDebts', value: readAmount(stats.debts_count), money: false },
    { key: 'debtors', color: 'info', label: 'debts.debtors', value: readAmount(stats.total_clients), money: false },
    { key: 'partial', color: 'primary', label: 'debts.partiallyPaid', value: readAmount(stats.by_status?.partial?.amount), money: true },
  ]
}

const STATUS_COLORS: Record<string, string> = { pending: 'error', partial: 'warning', paid: 'success' }

export const debtStatusColor = (status: string | null | undefined): string => STATUS_COLORS[status ?? ''] ?? 'grey'
