import { getBody, type ListAnswer, type ListQuery } from '@/core/api/client'

export interface Product {
  id: number
  [field: string]: unknown
}

export const productsApi = {
  getAll: (query?: ListQuery) => getBody<ListAnswer<'products', Product>>('/v1/products', query),
}
