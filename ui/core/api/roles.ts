import { deleteBody, getBody, postBody, putBody, type ApiResponse, type ListAnswer, type ListQuery, type RecordAnswer } from '@/core/api/client'
import type { Role, RoleBody } from '@/core/types/users'

export type { Role }

export const rolesApi = {
  getAll: (query?: ListQuery) => getBody<ListAnswer<'roles', Role>>('/v1/roles', query),
  getAllForDropdown: () => getBody<ListAnswer<'roles', Role>>('/v1/roles/all'),
  getById: (id: number) => getBody<RecordAnswer<'role', Role>>(`/v1/roles/${id}`),
  create: (body: RoleBody) => postBody<RecordAnswer<'role', Role>>('/v1/roles', body),
  update: (id: number, body: RoleBody) => putBody<RecordAnswer<'role', Role>>(`/v1/roles/${id}`, body),
  delete: (id: number) => deleteBody<ApiResponse>(`/v1/roles/${id}`),
}
