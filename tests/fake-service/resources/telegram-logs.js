import { findById, invalid } from '../envelope.js'
import { contains, flag, includeSet, sortedList } from './shared/fields.js'

const HOUR = 3600_000
const DAY = 24 * HOUR
const CHAT = -1001234567890

// [method name, hours ago, status, seconds, user id, topic, error]; the payload and answer follow from them.
const CALLS = [
  ['sendMessage', 1, 200, 0.25, 2, 'sale', null],
  ['sendMessage', 2, 200, 0.31, 3, 'sale', null],
  ['sendMessage', 3, 429, 0.12, 2, 'sale', 'Too Many Requests: retry after 5'],
  ['sendDocument', 5, 200, 1.5, null, 'report', null],
  ['sendMessage', 8, 200, 0.42, 1, 'debt', null],
  ['sendMessage', 12, null, null, null, 'cashbox', 'cURL error 28: Connection timed out after 10000 milliseconds'],
  ['getMe', 20, 200, 0.09, null, '', null],
  ['sendMessage', 26, 400, 0.18, 3, 'sale', 'Bad Request: chat not found'],
  ['sendMessage', 30, 200, 0.27, 2, 'sale', null],
  ['sendMessage', 36, 200, 0.33, 2, 'room', null],
  ['sendPhoto', 44, 200, 2.04, 1, 'report', null],
  ['sendMessage', 50, 200, 0.29, 3, 'debt', null],
  ['sendMessage', 60, 0, 0.01, null, 'cashbox', 'Could not resolve host: api.telegram.org'],
  ['sendMessage', 72, 200, 0.24, 2, 'sale', null],
  ['sendMessage', 96, 200, 0.26, 2, 'room', null],
  ['sendMessage', 120, 200, 0.38, 3, 'sale', null],
  ['sendDocument', 150, 200, 1.21, null, 'report', null],
  ['sendMessage', 200, 403, 0.2, 1, 'sale', 'Forbidden: bot was blocked by the user'],
  ['sendMessage', 35 * 24, 200, 0.3, 2, 'sale', null],
  ['sendMessage', 45 * 24, 200, 0.28, null, 'report', null],
  ['sendMessage', 60 * 24, 502, 0.5, 3, 'sale', 'Bad Gateway'],
  ['sendMessage', 90 * 24, 200, 0.22, 2, 'debt', null],
]

function entry([name, hoursAgo, status, seconds, userId, topic, error], index, now) {
  const ok = error === null
  const text = `Продажа №${1000 + index}: 45 000 сум`
  return {
    id: index + 1,
    endpoint: name,
    method: 'POST',
    chat_id: name === 'getMe' ? null : CHAT,
    status_code: status,
    success: ok,
    duration: seconds,
    user_id: userId,
    topic,
    created_at: new Date(now - hoursAgo * HOUR).toISOString(),
    error_message: error,
    payload: name === 'getMe' ? null : { chat_id: CHAT, text, parse_mode: 'HTML' },
    response: ok
      ? { ok: true, result: { message_id: 500 + index, chat: { id: CHAT, type: 'supergroup' }, date: Math.floor((now - hoursAgo * HOUR) / 1000), text } }
      : status
        ? { ok: false, error_code: status, description: error }
        : null,
  }
}

export function seed(db) {
  const now = Date.now()
  db.telegramLogs = CALLS.map((call, index) => entry(call, index, now))
}

function presentLog(db, log, withUser) {
  const { user_id: userId, ...fields } = log
  if (!withUser) return fields
  const user = db.users.find((u) => u.id === userId)
  return { ...fields, user: user ? { id: user.id, name: user.name } : null }
}

const SORT_KEYS = {
  id: (l) => l.id,
  endpoint: (l) => l.endpoint,
  chat_id: (l) => l.chat_id ?? '',
  status_code: (l) => l.status_code ?? -1,
  success: (l) => Number(l.success),
  duration: (l) => l.duration ?? -1,
  created_at: (l) => l.created_at,
}

/** A whole number of days, at least 1: anything else would clear more than anyone meant. */
function daysOf(query) {
  const text = query.get('days') ?? ''
  if (!/^\d+$/.test(text) || Number(text) < 1) throw invalid({ days: ['The days must be a whole number of at least 1.'] })
  return Number(text)
}

export function routes(route) {
  route('GET', '/v1/telegram/logs', ({ db, query }) => {
    const endpoint = query.get('filter[endpoint]')
    const success = flag(query.get('filter[success]'))
    const rows = db.telegramLogs.filter(
      (l) => (!endpoint || contains(l.endpoint, endpoint)) && (success === undefined || l.success === success),
    )
    const withUser = includeSet(query).has('user')
    return sortedList(rows.map((l) => presentLog(db, l, withUser)), query, 'logs', SORT_KEYS, '-created_at')
  }, { permission: 'view-Telegram-Logs' })

  // The entry view asks without `include`; the service sends the user all the same.
  route('GET', '/v1/telegram/logs/:id', ({ db, params }) => ({
    success: true,
    log: presentLog(db, findById(db.telegramLogs, params.id), true),
  }), { permission: 'view-Telegram-Logs' })

  route('POST', '/v1/telegram/logs/clear', ({ db, query }) => {
    const days = daysOf(query)
    const before = Date.now() - days * DAY
    const kept = db.telegramLogs.filter((l) => Date.parse(l.created_at) >= before)
    const deleted = db.telegramLogs.length - kept.length
    db.telegramLogs = kept
    return { success: true, message: `Deleted ${deleted} log entries older than ${days} days` }
  }, { permission: 'manage-Telegram-Logs' })
}
