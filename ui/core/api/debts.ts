import { getBody, postBody, type ApiResponse, type RecordAnswer } from '@/core/api/client'
import type { Debt, DebtListMeta, DebtPayBody, DebtStats } from '@/core/types/debts'
import { withoutEmpty } from '@/core/records/requestBodies'

/** The debt list's own parameters: plain `status` and `search`, not filters. */
export interface DebtListQuery {
  page?: number
  per_page?: number
  status?: string | null
  search?: string | null
}

/** `data` with a flat `meta`; `success` is not read. */
export type DebtListAnswer = Partial<ApiResponse> & { data?: Debt[]; meta?: DebtListMeta }

export const debtsApi = {
  getDebts: (params?: DebtListQuery) => getBody<DebtListAnswer>('/v1/debts', { ...params }),
  getDebt: (id: number) => getBody<RecordAnswer<'debt', Debt>>(`/v1/debts/${id}`),
  payDebt: (id: number, body: DebtPayBody) => postBody<RecordAnswer<'debt', Debt>>(`/v1/debts/${id}/pay`, withoutEmpty(body, ['notes'])),
  getStats: () => getBody<RecordAnswer<'data', DebtStats>>('/v1/debts/stats'),
}
