// What an answer changes in a store's list of records and in its current record.
import { isRecord } from '@/core/records/answers'

interface WithId {
  id: number | string
}

// Route parameters arrive as texts, record ids as numbers.
export function sameId(a: number | string, b: number | string): boolean {
  return String(a) === String(b)
}

/** A created record goes to the front of the list. */
export function prependRecord<T>(list: T[], record: T): void {
  if (isRecord(record)) list.unshift(record)
}

/** Replaces the record with the same id in the list; gives the current record to keep (the new one when it had that id). */
export function replaceRecord<T extends WithId>(list: T[], record: T, current: T | null = null): T | null {
  if (!isRecord(record)) return current
  const index = list.findIndex((item) => sameId(item.id, record.id))
  if (index !== -1) list.splice(index, 1, record)
  return current && sameId(current.id, record.id) ? record : current
}

/** Removes the record with that id from the list; gives the current record to keep (null when it was that one). */
export function removeRecord<T extends WithId>(list: T[], id: number | string, current: T | null = null): T | null {
  const index = list.findIndex((item) => sameId(item.id, id))
  if (index !== -1) list.splice(index, 1)
  return current && sameId(current.id, id) ? null : current
}
