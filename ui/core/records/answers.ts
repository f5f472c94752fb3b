// An answer with `success` true records the change whatever else it carries: a missing or
// misshapen payload is read as "no record" or "no list", never as a failure of the change.

/** The record under an answer's key, or null when the answer carries none. */
export function recordOf<T extends { id: unknown }>(value: T | null | undefined): T | null {
  return value !== null && typeof value === 'object' && !Array.isArray(value) && 'id' in value ? value : null
}

/** The list under an answer's key, or null when the answer carries none. */
export function listOf<T>(value: T[] | null | undefined): T[] | null {
  return Array.isArray(value) ? value : null
}
