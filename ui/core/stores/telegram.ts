import { defineStore } from 'pinia'
import { logApiFailure } from '@/core/api/failureLog'
import type { ListQuery, Pagination } from '@/core/api/client'
import { telegramApi } from '@/core/api/telegram'
import { storeAction } from '@/core/stores/storeAction'
import { listOf, recordOf } from '@/core/records/answers'
import { DEFAULT_CLEAR_DAYS, TELEGRAM_LOG_INCLUDE, type TelegramLog } from '@/core/types/telegram'

export const useTelegramStore = defineStore('telegram', {
  state: () => ({
    logs: [] as TelegramLog[],
    currentLog: null as TelegramLog | null,
    pagination: null as Pagination | null,
    loading: false,
    error: null as string | null,
  }),
  actions: {
    fetchLogs(params?: ListQuery) {
      return storeAction(this, () => telegramApi.getLogs({ ...params, include: TELEGRAM_LOG_INCLUDE }), (body) => {
        this.logs = listOf(body.logs) ?? []
        this.pagination = body.meta?.pagination ?? null
      }, { newestOf: 'list' })
    },
    /** Keeps the entry held before while asking, and after a failed or refused answer. */
    fetchLogById(id: number) {
      return storeAction(this, () => telegramApi.getLogById(id), ({ log }) => {
        this.currentLog = recordOf(log)
      }, { newestOf: 'log' })
    },
    /**
     * After a clearing the list is reloaded with `reloadQuery` (the page's current one), or
     * with the service's defaults when none is given.
     */
    clearOldLogs(days: number | string = DEFAULT_CLEAR_DAYS, reloadQuery?: ListQuery) {
      return storeAction(this, async () => {
        const body = await telegramApi.clearOldLogs(days)
        // The entries are gone by now: a failed reload is its own failure (its toast, `error`,
        // its console line), not the clearing's.
        if (body?.success === true) {
          await this.fetchLogs(reloadQuery).catch((failure: unknown) => logApiFailure('Reload telegram logs error:', failure))
        }
        return body
      })
    },
  },
})
