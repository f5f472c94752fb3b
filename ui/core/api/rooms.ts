import { getBody, patchBody, type ListAnswer, type RecordAnswer } from '@/core/api/client'
import type { RoomListEntry } from '@/core/types/rooms'

export const roomsApi = {
  getAll: () => getBody<ListAnswer<'rooms', RoomListEntry>>('/v1/rooms'),
  toggleActive: (id: number) => patchBody<RecordAnswer<'room', RoomListEntry>>(`/v1/rooms/${id}/toggle-active`),
}
