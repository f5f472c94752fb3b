// The newest record of a list that the program has read. The service numbers records in the order
// it makes them, so every record at or below that id existed before a later create was sent; and
// when the mark was the service's newest at the time it was read (a whole list, the first page
// newest first, a create's own answer), every record above it was made after.
import type { ListQuery, Pagination } from '@/core/api/client'

export interface ReadMark {
  /** The highest id read. */
  newest: number
  /** That id was the service's newest when it was read. */
  complete: boolean
}

interface WithId {
  id: number | string
}

const idOf = (record: WithId): number => Number(record.id)

/**
 * The mark after reading `id`. A read that saw the service's newest vouches for the whole mark:
 * nothing above either id existed then. Any other read moves it only to a higher id, which is then
 * no longer known to be the newest.
 */
export function markWith(mark: ReadMark | null, id: number, complete: boolean): ReadMark | null {
  if (!Number.isFinite(id)) return mark
  if (mark === null) return { newest: id, complete }
  if (complete) return { newest: Math.max(id, mark.newest), complete: true }
  return id > mark.newest ? { newest: id, complete: false } : mark
}

// Only an unfiltered read can tell what the service's newest record is.
const narrowed = (query: ListQuery | undefined): boolean =>
  Object.entries(query ?? {}).some(([name, value]) => value !== undefined && value !== null && value !== '' && (name.startsWith('filter[') || name === 'search'))

/**
 * The mark after a list answer: its highest id, the newest of the service when the answer is the
 * first page of the unfiltered list and either sorted newest first or holding the whole list.
 */
export function markAfterList(mark: ReadMark | null, records: readonly WithId[], pagination: Pagination | null | undefined, query?: ListQuery): ReadMark | null {
  const ids = records.map(idOf).filter(Number.isFinite)
  const firstPage = query?.page === undefined || Number(query.page) === 1
  const whole = typeof pagination?.total === 'number' && records.length >= pagination.total
  const complete = firstPage && !narrowed(query) && (query?.sort === '-id' || whole)
  if (ids.length === 0) return complete ? markWith(mark, 0, true) : mark
  return markWith(mark, Math.max(...ids), complete)
}

/** The mark after an answer that holds the whole list, unpaged. */
export function markAfterWholeList(mark: ReadMark | null, records: readonly WithId[]): ReadMark | null {
  const ids = records.map(idOf).filter(Number.isFinite)
  return markWith(mark, ids.length === 0 ? 0 : Math.max(...ids), true)
}

/** The mark after a create's own answer: the record it made is the service's newest. */
export function markAfterCreate(mark: ReadMark | null, record: unknown): ReadMark | null {
  if (record === null || typeof record !== 'object' || !('id' in record)) return mark
  return markWith(mark, idOf(record as WithId), true)
}

/** The mark after a record read on its own: its id existed, nothing more. */
export function markAfterRecord(mark: ReadMark | null, record: unknown): ReadMark | null {
  if (record === null || typeof record !== 'object' || !('id' in record)) return mark
  return markWith(mark, idOf(record as WithId), false)
}
