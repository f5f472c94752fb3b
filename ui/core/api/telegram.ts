import { getBody, postBody, type ApiResponse, type ListAnswer, type ListQuery, type RecordAnswer } from '@/core/api/client'
import { DEFAULT_CLEAR_DAYS, type TelegramLog } from '@/core/types/telegram'

export type TelegramLogAnswer = RecordAnswer<'log', TelegramLog>

export const telegramApi = {
  getLogs: (params?: ListQuery) => getBody<ListAnswer<'logs', TelegramLog>>('/v1/telegram/logs', params),
  getLogById: (id: number) => getBody<TelegramLogAnswer>(`/v1/telegram/logs/${id}`),
  /** The days travel in the address; the answer carries the service's own `message`. */
  clearOldLogs: (days: number | string = DEFAULT_CLEAR_DAYS) =>
    postBody<ApiResponse>(`/v1/telegram/logs/clear?days=${encodeURIComponent(String(days))}`),
}
