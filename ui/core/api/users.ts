import { deleteBody, getBody, patchBody, postBody, putBody, type ApiResponse, type ListAnswer, type ListQuery, type RecordAnswer } from '@/core/api/client'
import type { User, UserBody } from '@/core/types/users'

export type { User }

export const usersApi = {
  getAll: (query?: ListQuery) => getBody<ListAnswer<'users', User>>('/v1/users', query),
  getById: (id: number) => getBody<RecordAnswer<'user', User>>(`/v1/users/${id}`),
  create: (body: UserBody) => postBody<RecordAnswer<'user', User>>('/v1/users', body),
  update: (id: number, body: UserBody) => putBody<RecordAnswer<'user', User>>(`/v1/users/${id}`, body),
  delete: (id: number) => deleteBody<ApiResponse>(`/v1/users/${id}`),
  toggleActive: (id: number) => patchBody<RecordAnswer<'user', User>>(`/v1/users/${id}/toggle-active`),
}
