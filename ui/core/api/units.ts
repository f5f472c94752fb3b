import { getBody, type ListAnswer } from '@/core/api/client'
import type { Unit } from '@/core/types/catalogue'

export const unitsApi = {
  getAll: () => getBody<ListAnswer<'units', Unit>>('/v1/units'),
}
