import { defineStore } from 'pinia'
import type { ListQuery, Pagination } from '@/core/api/client'
import { extrasApi } from '@/core/api/extras'
import { prependRecord, removeRecord, replaceRecord } from '@/core/stores/recordLists'
import { storeAction } from '@/core/stores/storeAction'
import { listOf, recordOf } from '@/core/records/answers'
import { markAfterCreate, markAfterList, markAfterRecord, type ReadMark } from '@/core/records/readMark'
import type { Extra, ExtraBody } from '@/core/types/catalogue'

export const useExtrasStore = defineStore('extras', {
  state: () => ({
    extras: [] as Extra[],
    currentExtra: null as Extra | null,
    pagination: null as Pagination | null,
    /** The newest extra read so far: a create whose answer is lost is looked for above it. */
    readMark: null as ReadMark | null,
    loading: false,
    error: null as string | null,
  }),
  actions: {
    fetchExtras(query?: ListQuery) {
      return storeAction(this, () => extrasApi.getAll(query), (body) => {
        this.extras = listOf(body.extras) ?? []
        this.pagination = body.meta?.pagination ?? null
        this.readMark = markAfterList(this.readMark, this.extras, this.pagination, query)
      }, { newestOf: 'list' })
    },
    fetchExtra(id: number) {
      return storeAction(this, () => extrasApi.getById(id), ({ extra }) => {
        this.currentExtra = recordOf(extra)
        this.readMark = markAfterRecord(this.readMark, extra)
      })
    },
    createExtra(body: ExtraBody) {
      return storeAction(this, () => extrasApi.create(body), ({ extra }) => {
        prependRecord(this.extras, extra)
        this.readMark = markAfterCreate(this.readMark, extra)
      })
    },
    updateExtra(id: number, body: ExtraBody | Pick<ExtraBody, 'is_active'>) {
      return storeAction(this, () => extrasApi.update(id, body), ({ extra }) => {
        this.currentExtra = replaceRecord(this.extras, extra, this.currentExtra)
      })
    },
    deleteExtra(id: number) {
      return storeAction(this, () => extrasApi.delete(id), () => {
        this.currentExtra = removeRecord(this.extras, id, this.currentExtra)
      })
    },
    // The line calls change nothing here: the caller reloads its sale or room.
    addExtraToSale(saleId: number, extraId: number, price: number) {
      return storeAction(this, () => extrasApi.addToSale(saleId, extraId, price))
    },
    updateExtraInSale(saleId: number, lineId: number, price: number) {
      return storeAction(this, () => extrasApi.updateInSale(saleId, lineId, price))
    },
    removeExtraFromSale(saleId: number, lineId: number) {
      return storeAction(this, () => extrasApi.removeFromSale(saleId, lineId))
    },
    addExtraToRoom(roomId: number, extraId: number, price: number) {
      return storeAction(this, () => extrasApi.addToRoom(roomId, extraId, price))
    },
    updateExtraInRoom(roomId: number, lineId: number, price: number) {
      return storeAction(this, () => extrasApi.updateInRoom(roomId, lineId, price))
    },
    /** `lineId` is the room's extra line, not the catalogue extra. */
    removeExtraFromRoom(roomId: number, lineId: number) {
      return storeAction(this, () => extrasApi.removeFromRoom(roomId, lineId))
    },
    clearCurrentExtra() {
      this.currentExtra = null
    },
  },
})
