import { defineStore } from 'pinia'
import { roomsApi } from '@/core/api/rooms'
import { replaceRecord, storeAction } from '@/core/stores/storeAction'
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
        this.rooms = rooms
      })
    },
    toggleActive(id: number) {
      return storeAction(this, () => roomsApi.toggleActive(id), ({ room }) => {
        replaceRecord(this.rooms, room)
      })
    },
  },
})
