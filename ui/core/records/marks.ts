// Judging records read back after a lost answer against a mark read just before the send. A
// record the mark already held was there before and is never the one sent; a record whose maker
// is another user is not this till's; what the program cannot tell goes to the person.
import { NOT_HELD, askPerson, heldWith, type Holding } from '@/core/changes/outcome'
import type { PersonRef } from '@/core/types/common'

/** The records a list held just before a send: their ids and the newest of them (0 for none). */
export interface Mark {
  newest: number
  ids: string[]
}

type Id = number | string | null | undefined

const numericId = (id: Id): number | null => {
  if (id === null || id === undefined || String(id).trim() === '') return null
  const value = Number(id)
  return Number.isFinite(value) ? value : null
}

export function markOf(ids: Id[]): Mark {
  const numbers = ids.map(numericId).filter((id): id is number => id !== null)
  return { newest: numbers.reduce((max, id) => Math.max(max, id), 0), ids: ids.filter((id) => id !== null && id !== undefined).map(String) }
}

/** At or below the mark: the list held it, or a record with a later id was already there. */
export function beforeMark(id: Id, mark: Mark): boolean {
  if (id !== null && id !== undefined && mark.ids.includes(String(id))) return true
  const value = numericId(id)
  return value !== null && value <= mark.newest
}

export type Maker = 'me' | 'other' | 'unknown'

/**
 * Who made a record, as far as it says: by id when both carry one; a name other than ours is
 * someone else; the same name alone, or no maker at all, cannot be told.
 */
export function makerOf(maker: Partial<PersonRef> | null | undefined, me: Partial<PersonRef> | null | undefined): Maker {
  if (!maker || !me) return 'unknown'
  if (maker.id !== undefined && maker.id !== null && me.id !== undefined && me.id !== null) {
    return String(maker.id) === String(me.id) ? 'me' : 'other'
  }
  if (maker.name && me.name && maker.name.trim() !== me.name.trim()) return 'other'
  return 'unknown'
}

export interface Judged<R> {
  id: (record: R) => Id
  maker: (record: R) => Maker
}

/**
 * The verdict on records alike to what was sent. Another user's are never ours. With a mark, a
 * record at or below it is not ours either, and one alike record of ours above it is the change;
 * anything else alike (two of them, or one whose maker cannot be told) the person decides.
 * Without a mark every alike record goes to the person. None alike: not held.
 */
export function judgeAgainstMark<R>(alike: R[], mark: Mark | undefined, judged: Judged<R>): Holding<R> {
  const notOthers = alike.filter((record) => judged.maker(record) !== 'other')
  if (!mark) return askPerson(notOthers)
  const fresh = notOthers.filter((record) => !beforeMark(judged.id(record), mark))
  if (fresh.length === 0) return NOT_HELD
  if (fresh.length === 1 && judged.maker(fresh[0]!) === 'me') return heldWith(fresh[0]!)
  return askPerson(fresh)
}

/** One maker for records made together: the same user for all, else it cannot be told. */
export function makerOfAll(makers: Maker[]): Maker {
  if (makers.length > 0 && makers.every((maker) => maker === 'me')) return 'me'
  if (makers.includes('other')) return 'other'
  return 'unknown'
}
