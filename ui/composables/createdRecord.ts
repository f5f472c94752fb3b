// Finding the record a create made when its answer was lost: the service's list read newest first,
// down to the newest record the program had read before the send, and matched on what was sent.
// Records are not dated, so only that mark tells an old record from the one the create made.
import type { ApiResponse, ListQuery } from '@/core/api/client'
import type { CandidateText } from '@/composables/useChanges'
import { NOT_HELD, NOT_KNOWN, askPerson, heldWith, type Holding } from '@/core/changes/outcome'
import type { ReadMark } from '@/core/records/readMark'

interface WithId {
  id: number | string
}

/** The page size of the read-back: the largest a table offers. */
export const READ_BACK_PAGE_SIZE = 50
/** How far back it reads: past that, what it did not read stays not known. */
export const READ_BACK_PAGES = 20

/** The list query of page `page` of the read-back: newest first. */
export function readBackQuery(page: number): ListQuery {
  return { sort: '-id', per_page: READ_BACK_PAGE_SIZE, page }
}

/** The records of a list answer; an answer that is not a list cannot tell anything. */
export function listedRecords<R>(answer: ApiResponse, key: string): R[] {
  const records = answer?.success === true ? answer[key] : undefined
  if (!Array.isArray(records)) throw new Error(`The ${key} read back are not a list`)
  return records as R[]
}

/**
 * Which record is the one the create made, read from the list answers `readPage` gives (under
 * `key`): one that holds what was sent and is newer than `mark`. None, with the list read down to
 * the mark, is not held; one is held when the mark was the service's newest; one the program
 * cannot tell from a record it never read, or more than one, is shown to the person to say which.
 * A read that fails throws.
 */
export async function createdSince<R extends WithId>(
  readPage: (query: ListQuery) => Promise<ApiResponse>,
  key: string,
  mark: ReadMark | null,
  matches: (record: R) => boolean,
): Promise<Holding<R>> {
  const newest = mark?.newest ?? 0
  // A record the list shifts onto a second page meanwhile counts once.
  const made = new Map<string, R>()
  let readToMark = false
  for (let page = 1; page <= READ_BACK_PAGES && !readToMark; page++) {
    const answer = await readPage(readBackQuery(page))
    const records = listedRecords<R>(answer, key)
    for (const record of records) if (Number(record.id) > newest && matches(record)) made.set(String(record.id), record)
    const lastPage = answer.meta?.pagination?.last_page
    readToMark =
      records.length < READ_BACK_PAGE_SIZE ||
      records.some((record) => Number(record.id) <= newest) ||
      (typeof lastPage === 'number' && page >= lastPage)
  }
  if (made.size === 0) return readToMark ? NOT_HELD : NOT_KNOWN
  return made.size === 1 && mark?.complete === true ? heldWith([...made.values()][0]) : askPerson([...made.values()])
}

/** A record as a candidate is shown: its name and number, and when it was made if the list says. */
export function recordText(record: WithId & { name?: unknown; created_at?: unknown }): CandidateText {
  const name = typeof record.name === 'string' && record.name.trim() !== '' ? `${record.name} ` : ''
  return { record: `${name}#${record.id}`, at: typeof record.created_at === 'string' ? record.created_at : null }
}

/** The service trims what it stores. */
export const sameText = (stored: unknown, sent: string | null | undefined): boolean =>
  (typeof stored === 'string' ? stored : '').trim() === (sent ?? '').trim()

/** Two lists of ids hold the same ids, in any order. */
export function sameIds(stored: ReadonlyArray<number | string>, sent: ReadonlyArray<number | string>): boolean {
  const a = [...new Set(stored.map(String))].sort()
  const b = [...new Set(sent.map(String))].sort()
  return a.length === b.length && a.every((id, i) => id === b[i])
}
