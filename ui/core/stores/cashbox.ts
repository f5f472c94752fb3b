import { defineStore } from 'pinia'
import { logApiFailure } from '@/core/api/failureLog'
import type { ListQuery, Pagination } from '@/core/api/client'
import { cashboxApi, type CashboxCreateAnswer } from '@/core/api/cashbox'
import { storeAction } from '@/core/stores/storeAction'
import { listOf } from '@/core/records/answers'
import type { CashBalance, CashTransaction } from '@/core/types/debts'
import type { PaymentEntry } from '@/core/types/sales'

export const useCashboxStore = defineStore('cashbox', {
  state: () => ({
    transactions: [] as CashTransaction[],
    balanceData: null as CashBalance | null,
    pagination: null as Pagination | null,
    loading: false,
    error: null as string | null,
  }),
  actions: {
    fetchBalance() {
      return storeAction(this, () => cashboxApi.getBalance(), ({ balance }) => {
        this.balanceData = balance
      })
    },
    fetchTransactions(params?: ListQuery) {
      return storeAction(this, () => cashboxApi.getTransactions(params), (body) => {
        this.transactions = listOf(body.cashbox) ?? []
        this.pagination = body.meta?.pagination ?? null
      }, { newestOf: 'list' })
    },
    /**
     * Movements as the service holds them now, for a read-back (null when its answer cannot be
     * read): the list shown is left as it is.
     */
    async readMovements(params: ListQuery): Promise<CashTransaction[] | null> {
      const body = await storeAction(this, () => cashboxApi.getTransactions(params), undefined, { trackLoading: false })
      return body.success === true ? listOf<CashTransaction>(body.cashbox) : null
    },
    createExpense(payments: PaymentEntry[], comment?: string) {
      return this.takeOut(() => cashboxApi.createExpense(payments, comment))
    },
    createEncashment(payments: PaymentEntry[], comment?: string) {
      return this.takeOut(() => cashboxApi.createEncashment(payments, comment))
    },
    async collectAll() {
      const body = await storeAction(this, () => cashboxApi.collectAll())
      if (body.success === true) await this.refreshBalance()
      return body
    },
    /** The created movements go first, in the order received; then the balance is refreshed once. */
    async takeOut(call: () => Promise<CashboxCreateAnswer>) {
      const body = await storeAction(this, call, ({ cashbox }) => {
        this.transactions.unshift(...(listOf<CashTransaction>(cashbox) ?? []))
      })
      if (body.success === true) await this.refreshBalance()
      return body
    },
    // The money has moved by now: a failed refresh must not make the caller think it did not
    // (and try again). fetchBalance has recorded the failure in `error` and the toast is shown.
    async refreshBalance() {
      await this.fetchBalance().catch((failure: unknown) => logApiFailure('Refresh balance error:', failure))
    },
  },
})
