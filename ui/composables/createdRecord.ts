// Finding the record a create made when its answer was lost: the service's list, searched by the
// name sent, newest first. Records are not dated, so the same search made just before the send
// tells which of them were there already.
import type { ApiResponse, ListQuery } from '@/core/api/client'
import type { CandidateText } from '@/composables/useChanges'
import { NOT_HELD, askPerson, heldWith, type Holding } from '@/core/changes/outcome'
import { readStoredLocale } from '@/core/i18n'
import { NAME_LANGUAGES, type NameFields, type NameLanguage } from '@/core/nameFields'

interface WithId {
  id: number | string
}

/** Enough of the newest records for one name; a search that finds more than this is no name of its own. */
export const CREATED_SEARCH_SIZE = 50

/** The list query of that search: the name as typed (its blanks trimmed, as the service stores it), newest first. */
export function createdSearchQuery(name: string): ListQuery {
  return { 'filter[name]': name.trim(), sort: '-id', per_page: CREATED_SEARCH_SIZE }
}

/** The records of a list answer; an answer that is not a list cannot tell anything. */
export function listedRecords<R>(answer: ApiResponse, key: string): R[] {
  const records = answer?.success === true ? answer[key] : undefined
  if (!Array.isArray(records)) throw new Error(`The ${key} read back are not a list`)
  return records as R[]
}

/** The ids of the records that already hold what is about to be sent. */
export function matchingIds<R extends WithId>(records: readonly R[], matches: (record: R) => boolean): Array<R['id']> {
  return records.filter(matches).map((record) => record.id)
}

/**
 * Which record read back is the one the create made: one that holds what was sent and was not
 * there before the send. One is held; none is not held; more than one could be anybody's, so the
 * person is shown them to say which.
 */
export function createdAmong<R extends WithId>(records: readonly R[], before: ReadonlyArray<number | string>, matches: (record: R) => boolean): Holding<R> {
  const known = new Set(before.map(String))
  const made = records.filter((record) => matches(record) && !known.has(String(record.id)))
  if (made.length === 1) return heldWith(made[0])
  return made.length === 0 ? NOT_HELD : askPerson(made)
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

/**
 * The name a created record is searched by: the one in the language the requests are made in
 * (the service searches the names it shows), else the Russian one.
 */
export function nameToSearch(names: NameFields, language: string = readStoredLocale()): string {
  const own = (NAME_LANGUAGES as readonly string[]).includes(language) ? names[language as NameLanguage] : ''
  return own.trim() !== '' ? own : names.ru
}
