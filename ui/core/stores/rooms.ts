import { defineStore } from 'pinia'
import { roomsApi } from '@/core/api/rooms'
import { replaceRecord } from '@/core/stores/recordLists'
import { storeAction } from '@/core/stores/storeAction'
import { listOf, recordOf } from '@/core/records/answers'
import type { RoomListEntry } from '@/core/types/rooms'

export const useRoomsStore = defineStore('rooms', {
  state: () => ({
    rooms: [] as RoomListEntry[],
    loading: false,
    error: null as string | null,
  }),
  actions: {
    fetchRooms() {
      return storeAction(this, () => roomsApi.getAll(), ({ rooms }) => {
        this.rooms = listOf(rooms) ?? this.rooms
      })
    },
    toggleActive(id: number) {
      return storeAction(this, () => roomsApi.toggleActive(id), ({ room }) => {
        const changed = recordOf(room)
        if (changed) replaceRecord(this.rooms, changed)
      })
    },
  },
})
