import { defineStore } from 'pinia'
import type { ListQuery, Pagination } from '@/core/api/client'
import { telegramApi } from '@/core/api/telegram'
import { storeAction } from '@/core/stores/storeAction'
import { DEFAULT_CLEAR_DAYS, TELEGRAM_LOG_INCLUDE, type TelegramLog } from '@/core/types/telegram'

export const useTelegramStore = defineStore('telegram', {
  state: () => ({
    logs: [] as TelegramLog[],
    currentLog: null as TelegramLog | null,
    pagination: null as Pagination | null,
    loading: false,
    error: null as string | null,
    // Numbers of the newest calls: an answer that arrives after a newer call was made is dropped.
    latestListCall: 0,
    latestLogCall: 0,
  }),
  actions: {
    fetchLogs(params?: ListQuery) {
      const call = ++this.latestListCall
      return storeAction(this, () => telegramApi.getLogs({ ...params, include: TELEGRAM_LOG_INCLUDE }), (body) => {
        if (call !== this.latestListCall) return
        this.logs = body.logs
        this.pagination = body.meta?.pagination ?? null
      })
    },
    /** Keeps the entry held before while asking, and after a failed or refused answer. */
    fetchLogById(id: number) {
      const call = ++this.latestLogCall
      return storeAction(this, () => telegramApi.getLogById(id), ({ log }) => {
        if (call === this.latestLogCall) this.currentLog = log
      })
    },
    /**
     * After a clearing the list is reloaded with `reloadQuery` (the page's current one), or
     * with the service's defaults when none is given.
     */
    clearOldLogs(days: number | string = DEFAULT_CLEAR_DAYS, reloadQuery?: ListQuery) {
      return storeAction(this, async () => {
        const body = await telegramApi.clearOldLogs(days)
        if (body?.success === true) await this.fetchLogs(reloadQuery)
        return body
      })
    },
  },
})
