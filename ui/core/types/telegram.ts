import type { PersonRef } from './common'

/** One call the service made to the Telegram API, as its log keeps it. */
export interface TelegramLog {
  id: number
  endpoint: string
  method: string
  chat_id?: string | number | null
  /** 200 to 299 counts as good. */
  status_code?: number | null
  success: boolean
  /** Seconds. */
  duration: number | null
  /** Null: the system itself made the call. */
  user: PersonRef | null
  topic?: string | null
  created_at: string
  error_message?: string | null
  payload?: unknown
  response?: unknown
}

/** The list asks for the user who caused each call. */
export const TELEGRAM_LOG_INCLUDE = 'user'

/** Entries older than this many days go when nothing else is entered. */
export const DEFAULT_CLEAR_DAYS = 30
