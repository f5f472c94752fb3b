// An answer with `success` true records the change whatever else it carries: a missing or
// misshapen payload is read as "no record" or "no list", never as a failure of the change.

/** A record of an answer: an object with an id. */
export function isRecord(value: unknown): value is { id: number | string } {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return false
  const id = (value as { id?: unknown }).id
  return typeof id === 'number' || (typeof id === 'string' && id !== '')
}

/** The record under an answer's key, or null when the answer carries none. */
export function recordOf<T>(value: T | null | undefined): T | null {
  return isRecord(value) ? value : null
}

/** The list under an answer's key, or null when the answer carries none. */
export function listOf<T>(value: T[] | null | undefined): T[] | null {
  return Array.isArray(value) ? value : null
}
