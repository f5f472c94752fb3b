import { toRaw } from 'vue'

/**
 * A deep copy of plain data (reactive proxies unwrapped), so no later edit reaches it; frozen, so
 * code that follows an answer cannot change what was sent either (in strict code a write throws).
 */
export function snapshotOf<T>(value: T): T {
  const raw = toRaw(value) as unknown
  if (raw === null || typeof raw !== 'object') return raw as T
  if (raw instanceof Date) return Object.freeze(new Date(raw.getTime())) as T
  const copy: Record<string, unknown> | unknown[] = Array.isArray(raw)
    ? raw.map((item) => snapshotOf(item))
    : Object.fromEntries(Object.entries(raw).map(([key, item]) => [key, snapshotOf(item)]))
  return Object.freeze(copy) as T
}
