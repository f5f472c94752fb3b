import { getBody, type ListAnswer } from '@/core/api/client'
import type { Permission } from '@/core/types/users'

export const permissionsApi = {
  getAll: () => getBody<ListAnswer<'permissions', Permission>>('/v1/permissions'),
}
