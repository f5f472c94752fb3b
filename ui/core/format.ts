// How every page shows money and dates: "ru-RU" conventions in every language.

const moneyFormat = new Intl.NumberFormat('ru-RU', { maximumFractionDigits: 3, useGrouping: true })

/** A text counts from its leading decimal ("12.5 kg" is 12.5). */
function readAmount(value: unknown): number {
  if (typeof value === 'number') return value
  if (typeof value === 'string') return Number.parseFloat(value)
  return Number.NaN
}

/** Grouped by no-break spaces, decimal comma, at most three decimals; no currency word. */
export function formatMoney(value: unknown): string {
  const amount = readAmount(value)
  if (!Number.isFinite(amount)) return '0'
  // Intl writes U+2212 for minus and a narrow no-break space between groups.
  return moneyFormat.format(amount).replace(/\u2212/g, '-').replace(/[\u202F\u00A0\s]/g, '\u00A0')
}

const minutes: Intl.DateTimeFormatOptions = {
  day: '2-digit',
  month: '2-digit',
  year: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
  hour12: false,
}
const seconds: Intl.DateTimeFormatOptions = { ...minutes, second: '2-digit' }

function format(value: unknown, options: Intl.DateTimeFormatOptions): string {
  const date = new Date(value as string)
  if (Number.isNaN(date.getTime())) return 'Invalid Date'
  return new Intl.DateTimeFormat('ru-RU', options).format(date)
}

/** 14.12.2025, 17:08 in the computer's own time zone. */
export function formatDateTime(value: unknown): string {
  return format(value, minutes)
}

/** As `formatDateTime`; "-" for a missing value. */
export function formatDateTimeOrDash(value: unknown): string {
  return value === null || value === undefined || value === '' ? '-' : formatDateTime(value)
}

/** 14.12.2025, 17:08:05. */
export function formatDateTimeWithSeconds(value: unknown): string {
  return format(value, seconds)
}

/** The "ru-RU" default form of a date-time, the same as with seconds. */
export function formatDateTimePlain(value: unknown): string {
  const date = new Date(value as string)
  return Number.isNaN(date.getTime()) ? 'Invalid Date' : date.toLocaleString('ru-RU')
}

/** A day text such as 2025-03-05 as 05.03.2025 (midnight of the computer's time zone). */
export function formatDateLabel(day: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day)
  const date = match ? new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3])) : new Date(day)
  if (Number.isNaN(date.getTime())) return 'Invalid Date'
  return new Intl.DateTimeFormat('ru-RU', { day: '2-digit', month: '2-digit', year: 'numeric' }).format(date)
}

/** Today's calendar day in Tashkent as YYYY-MM-DD, whatever the computer's time zone. */
export function todayInTashkent(now: Date = new Date()): string {
  return now.toLocaleDateString('sv-SE', { timeZone: 'Asia/Tashkent' })
}

/** Inside the desktop shell one of its three bridge objects is in the page. */
export function isNativeShell(): boolean {
  if (typeof window === 'undefined') return false
  return Boolean(window.__VELMORA__ || window.__VELMORA_INTERNALS__ || window.__VELMORA_IPC__)
}
