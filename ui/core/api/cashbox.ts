import { getBody, postBody, type ApiResponse, type ListAnswer, type ListQuery, type RecordAnswer } from '@/core/api/client'
import type { CashBalance, CashTransaction, CashboxBody } from '@/core/types/debts'
import type { Money } from '@/core/types/money'
import type { PaymentEntry } from '@/core/types/sales'
import { withoutEmpty } from '@/core/records/requestBodies'

/** The movements one request created, one per payment row. */
export type CashboxCreateAnswer = ListAnswer<'cashbox', CashTransaction>

const create = (body: CashboxBody) => postBody<CashboxCreateAnswer>('/v1/cashbox', withoutEmpty(body, ['comment']))

export const cashboxApi = {
  getBalance: () => getBody<RecordAnswer<'balance', CashBalance>>('/v1/cashbox/balance'),
  getBalancePeriod: (from: string, to: string) => getBody<ApiResponse>('/v1/cashbox/balance/period', { from, to }),
  getTransactions: (params?: ListQuery) => getBody<ListAnswer<'cashbox', CashTransaction>>('/v1/cashbox', params),
  create,
  createExpense: (payments: PaymentEntry[], comment?: string) => create({ type: 'expense', payments, comment }),
  createEncashment: (payments: PaymentEntry[], comment?: string) => create({ type: 'encashment', payments, comment }),
  collectAll: () => postBody<RecordAnswer<'total', Money>>('/v1/cashbox/collect-all'),
}
