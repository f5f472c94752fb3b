import { defineStore } from 'pinia'
import type { ListQuery, Pagination } from '@/core/api/client'
import { salesApi } from '@/core/api/sales'
import { prependRecord, replaceRecord } from '@/core/stores/recordLists'
import { storeAction, supersedeCalls } from '@/core/stores/storeAction'
import { listOf, recordOf } from '@/core/records/answers'
import type { CompletePendingBody, Sale, SaleCreateBody, SaleUpdateBody } from '@/core/types/sales'

export const useSalesStore = defineStore('sales', {
  state: () => ({
    sales: [] as Sale[],
    currentSale: null as Sale | null,
    pagination: null as Pagination | null,
    loading: false,
    error: null as string | null,
  }),
  actions: {
    fetchSales(query?: ListQuery) {
      return storeAction(this, () => salesApi.getAll(query), (body) => {
        const page = listOf(body.sales)
        if (!page) return
        this.sales = page
        this.pagination = body.meta?.pagination ?? null
      }, { newestOf: 'list' })
    },
    /** A page of the list read for a check, leaving the list page's state alone. */
    readSales(query: ListQuery) {
      return storeAction(this, () => salesApi.getAll(query), undefined, { trackLoading: false })
    },
    fetchSale(id: number, include?: string) {
      return storeAction(this, () => salesApi.getById(id, include), ({ sale }) => {
        this.currentSale = recordOf(sale)
      }, { newestOf: 'sale' })
    },
    createSale(body: SaleCreateBody) {
      return storeAction(this, () => salesApi.create(body), ({ sale }) => {
        const created = recordOf(sale)
        if (!created) return
        prependRecord(this.sales, created)
        this.currentSale = created
      })
    },
    updateSale(id: number, body: SaleUpdateBody) {
      return storeAction(this, () => salesApi.update(id, body), ({ sale }) => this.putSale(sale))
    },
    completeSale(id: number) {
      return storeAction(this, () => salesApi.complete(id), ({ sale }) => this.putSale(sale))
    },
    completePending(id: number, body: CompletePendingBody) {
      return storeAction(this, () => salesApi.completePending(id, body), ({ sale }) => this.putSale(sale))
    },
    // The cancel answer carries no record: the status is set in place.
    cancelSale(id: number) {
      return storeAction(this, () => salesApi.cancel(id), () => {
        for (const sale of [...this.sales, this.currentSale]) {
          if (sale && String(sale.id) === String(id)) sale.status = 'cancelled'
        }
      })
    },
    clearCurrentSale() {
      // An answer still due for the sale put away must not bring it back.
      supersedeCalls(this, 'sale')
      this.currentSale = null
    },
    /** The changed sale replaces its list entry, and the current sale when it is that one. */
    putSale(sale: Sale | null | undefined) {
      const changed = recordOf(sale)
      if (changed) this.currentSale = replaceRecord(this.sales, changed, this.currentSale)
    },
  },
})

