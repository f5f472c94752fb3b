import { defineStore } from 'pinia'
import { debtsApi, type DebtListAnswer, type DebtListQuery } from '@/core/api/debts'
import { countCall, storeAction } from '@/core/stores/storeAction'
import { replaceRecord } from '@/core/stores/recordLists'
import { isRecord, listOf, recordOf } from '@/core/records/answers'
import type { Debt, DebtPayBody, DebtPagination, DebtStats } from '@/core/types/debts'

/** The store's paging block from the list's flat `meta`, with the shown range. */
export function debtPagination(meta: NonNullable<DebtListAnswer['meta']>, shown: number): DebtPagination {
  const from = shown > 0 ? (meta.current_page - 1) * meta.per_page + 1 : 0
  return {
    total: meta.total,
    per_page: meta.per_page,
    current_page: meta.current_page,
    last_page: meta.last_page,
    from,
    to: shown > 0 ? from + shown - 1 : 0,
  }
}

export const useDebtsStore = defineStore('debts', {
  state: () => ({
    debts: [] as Debt[],
    selectedDebt: null as Debt | null,
    stats: null as DebtStats | null,
    pagination: null as DebtPagination | null,
    loading: false,
    error: null as string | null,
  }),
  actions: {
    // The debt list is read whatever `success` says.
    fetchDebts(params?: DebtListQuery) {
      const isLatest = countCall(this, 'list')
      return storeAction(this, async () => {
        const body = await debtsApi.getDebts(params)
        if (isLatest()) {
          this.debts = listOf(body.data) ?? []
          if (body.meta && typeof body.meta === 'object') this.pagination = debtPagination(body.meta, this.debts.length)
        }
        return body as DebtListAnswer & { success: boolean }
      })
    },
    fetchDebt(id: number) {
      return storeAction(this, () => debtsApi.getDebt(id), ({ debt }) => {
        this.selectedDebt = recordOf(debt)
      })
    },
    /** The debt as the service holds it now, for a check (null when its answer cannot be read); nothing shown changes. */
    async readDebt(id: number): Promise<Debt | null> {
      const body = await storeAction(this, () => debtsApi.getDebt(id), undefined, { trackLoading: false })
      return body.success === true ? recordOf(body.debt) : null
    },
    payDebt(id: number, body: DebtPayBody) {
      return storeAction(this, () => debtsApi.payDebt(id, body), ({ debt }) => {
        if (!isRecord(debt)) return
        replaceRecord(this.debts, debt)
        this.selectedDebt = debt
      })
    },
    fetchStats() {
      return storeAction(this, () => debtsApi.getStats(), ({ data }) => {
        this.stats = data
      })
    },
    clearSelectedDebt() {
      this.selectedDebt = null
    },
  },
})
