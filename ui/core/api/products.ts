import { deleteBody, getBody, postBody, putBody, type ApiResponse, type ListAnswer, type ListQuery, type RecordAnswer } from '@/core/api/client'
import type { Product, ProductBody, ProductToggleBody } from '@/core/types/catalogue'

export type { Product }

export const productsApi = {
  /** `filter[is_sale]` and `filter[is_active]` take 1 or 0. */
  getAll: (query?: ListQuery) => getBody<ListAnswer<'products', Product>>('/v1/products', query),
  getForSale: () => getBody<ListAnswer<'products', Product>>('/v1/products/for-sale'),
  getById: (id: number) => getBody<RecordAnswer<'product', Product>>(`/v1/products/${id}`),
  create: (body: ProductBody) => postBody<RecordAnswer<'product', Product>>('/v1/products', body),
  update: (id: number, body: ProductBody | ProductToggleBody) => putBody<RecordAnswer<'product', Product>>(`/v1/products/${id}`, body),
  delete: (id: number) => deleteBody<ApiResponse>(`/v1/products/${id}`),
}
