import { deleteBody, getBody, postBody, putBody, type ApiResponse, type ListAnswer, type ListQuery, type RecordAnswer } from '@/core/api/client'
import type { ProductSalesStat } from '@/core/types/catalogue'
import type { CompletePendingBody, Sale, SaleCreateBody, SaleLineInput, SaleUpdateBody } from '@/core/types/sales'

export type SaleAnswer = RecordAnswer<'sale', Sale>

export const salesApi = {
  getAll: (query?: ListQuery) => getBody<ListAnswer<'sales', Sale>>('/v1/sales', query),
  getStats: () => getBody<ApiResponse>('/v1/sales/stats'),
  getProductStats: (date?: string) => getBody<ListAnswer<'products', ProductSalesStat>>('/v1/sales/stats/products', { date }),
  getById: (id: number, include?: string) => getBody<SaleAnswer>(`/v1/sales/${id}`, { include }),
  create: (body: SaleCreateBody) => postBody<SaleAnswer>('/v1/sales', body),
  update: (id: number, body: SaleUpdateBody) => putBody<SaleAnswer>(`/v1/sales/${id}`, body),
  completePending: (id: number, body: CompletePendingBody) => postBody<SaleAnswer>(`/v1/sales/${id}/complete-pending`, body),
  addItem: (id: number, body: SaleLineInput) => postBody<ApiResponse>(`/v1/sales/${id}/items`, body),
  removeItem: (id: number, itemId: number) => deleteBody<ApiResponse>(`/v1/sales/${id}/items/${itemId}`),
  complete: (id: number) => postBody<SaleAnswer>(`/v1/sales/${id}/complete`),
  /** Answers only `success`. */
  cancel: (id: number) => postBody<ApiResponse>(`/v1/sales/${id}/cancel`),
}
