import { getBody, type ListAnswer, type ListQuery } from '@/core/api/client'

export interface Role {
  id: number
  [field: string]: unknown
}

export const rolesApi = {
  getAll: (query?: ListQuery) => getBody<ListAnswer<'roles', Role>>('/v1/roles', query),
}
