// How both log pages show a logged call's values.

const EMPTY = '-'

/** Seconds as "250ms" below one second, "1.50s" from one second on; "-" without a value. */
export function durationText(seconds: unknown): string {
  if (isBlank(seconds)) return EMPTY
  const value = Number(seconds)
  if (!Number.isFinite(value)) return EMPTY
  const ms = value * 1000
  return ms < 1000 ? `${Math.round(ms)}ms` : `${value.toFixed(2)}s`
}

/** A status of 0 or none is no answer at all. */
export function hasStatus(status: unknown): boolean {
  return !isBlank(status) && Number(status) !== 0
}

export function statusText(status: unknown): string {
  return hasStatus(status) ? String(status) : EMPTY
}

export function statusColor(status: unknown): 'success' | 'error' {
  const code = Number(status)
  return code >= 200 && code <= 299 ? 'success' : 'error'
}

export function successColor(success: boolean): 'success' | 'error' {
  return success ? 'success' : 'error'
}

export function successIcon(success: boolean): string {
  return success ? 'mdi-check-circle' : 'mdi-close-circle'
}

export function isBlank(value: unknown): boolean {
  return value === null || value === undefined || value === ''
}

export function plainOrDash(value: unknown): string {
  return isBlank(value) ? EMPTY : String(value)
}

/** The data indented by two blanks; what JSON cannot write (nothing, a cycle, a big integer) as plain text. */
export function jsonText(value: unknown): string {
  try {
    return JSON.stringify(value, null, 2) ?? String(value)
  } catch {
    return String(value)
  }
}

/** The avatar letter: the name's first character, "S" for the system. */
export function userInitial(user: { name?: string | null } | null | undefined): string {
  const first = Array.from(user?.name ?? '')[0]
  return first ?? 'S'
}
