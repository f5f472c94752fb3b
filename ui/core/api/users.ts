import { getBody, type ListAnswer, type ListQuery } from '@/core/api/client'

export interface User {
  id: number
  [field: string]: unknown
}

export const usersApi = {
  getAll: (query?: ListQuery) => getBody<ListAnswer<'users', User>>('/v1/users', query),
}
