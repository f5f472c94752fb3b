// Records read back after a lost answer, judged against the mark read just before the send: what
// the list held then is never the change, another user's record never is, and what cannot be
// told goes to the person.
import { describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { beforeMark, judgeAgainstMark, makerOf, makerOfAll, markOf, type Maker, type Mark } from '@/core/records/marks'
import type { Holding } from '@/core/changes/outcome'

interface Row {
  id: number
  maker: Maker
}
const judged = { id: (row: Row) => row.id, maker: (row: Row) => row.maker }
const row = (id: number, maker: Maker = 'me'): Row => ({ id, maker })
/** What the verdict names: the record held, or the candidates the person is shown. */
const named = (holding: Holding<Row>): Row[] =>
  holding.held === true ? (holding.record ? [holding.record] : []) : holding.held === null ? (holding.candidates ?? []) : []

describe('a mark', () => {
  it.each([
    ['ids as the service sends them, numbers and texts', [3, '7', 5], { newest: 7, ids: ['3', '7', '5'] }],
    ['an empty list: nothing was there', [], { newest: 0, ids: [] }],
    ['ids that are no numbers are kept, not counted as newest', ['a1', 4], { newest: 4, ids: ['a1', '4'] }],
  ])('%s', (_name, ids, mark) => {
    expect(markOf(ids as (number | string)[])).toEqual(mark)
  })

  it.each<[string, number | string, Mark, boolean]>([
    ['below the newest', 3, { newest: 7, ids: [] }, true],
    ['the newest itself', 7, { newest: 7, ids: [] }, true],
    ['above it', 8, { newest: 7, ids: [] }, false],
    ['above it, as text', '8', { newest: 7, ids: [] }, false],
    ['a text id the list held', 'a1', { newest: 0, ids: ['a1'] }, true],
    ['a text id it did not hold', 'b2', { newest: 0, ids: ['a1'] }, false],
  ])('%s: before the mark %s', (_name, id, mark, before) => {
    expect(beforeMark(id, mark)).toBe(before)
  })
})

describe('who made a record', () => {
  const me = { id: 4, name: 'Кассир' }
  it.each([
    ['the same id', { id: 4, name: 'Кассир' }, 'me'],
    ['another id, the same name', { id: 5, name: 'Кассир' }, 'other'],
    ['another name, no id', { name: 'Менеджер' }, 'other'],
    ['the same name, no id: two users may share it', { name: 'Кассир' }, 'unknown'],
    ['no maker given', null, 'unknown'],
  ])('%s: %s', (_name, maker, who) => {
    expect(makerOf(maker, me)).toBe(who)
  })

  it('cannot tell anyone while nobody is signed in', () => {
    expect(makerOf({ id: 4, name: 'Кассир' }, null)).toBe('unknown')
  })

  it.each<[Maker[], Maker]>([
    [['me', 'me'], 'me'],
    [['me', 'unknown'], 'unknown'],
    [['me', 'other'], 'other'],
    [[], 'unknown'],
  ])('records made together by %j: %s', (makers, who) => {
    expect(makerOfAll(makers)).toBe(who)
  })
})

describe('the verdict', () => {
  const mark: Mark = { newest: 10, ids: [] }
  it.each<[string, Row[], Mark | undefined, boolean | null, number[]]>([
    ['nothing alike', [], mark, false, []],
    ['one of ours above the mark', [row(11)], mark, true, [11]],
    ['only what was there before', [row(9), row(10)], mark, false, []],
    ['ours before the mark, another user’s above it', [row(9), row(12, 'other')], mark, false, []],
    ['one above the mark whose maker cannot be told', [row(11, 'unknown')], mark, null, [11]],
    ['two of ours above the mark', [row(11), row(12)], mark, null, [11, 12]],
    ['ours and one that cannot be told', [row(11), row(12, 'unknown')], mark, null, [11, 12]],
    ['no mark: one of ours goes to the person', [row(11)], undefined, null, [11]],
    ['no mark: another user’s is still not ours', [row(11, 'other')], undefined, false, []],
  ])('%s', (_name, alike, given, held, ids) => {
    const verdict = judgeAgainstMark(alike, given, judged)
    expect(verdict.held).toBe(held)
    expect(named(verdict).map((r) => r.id)).toEqual(ids)
  })
})

describe('whatever the records and the mark', () => {
  const rows = fc.array(fc.record({ id: fc.integer({ min: 0, max: 60 }), maker: fc.constantFrom<Maker>('me', 'other', 'unknown') }), { maxLength: 12 })
  const marks = fc.option(fc.record({ newest: fc.integer({ min: 0, max: 60 }), ids: fc.array(fc.integer({ min: 0, max: 60 }).map(String), { maxLength: 6 }) }), {
    nil: undefined,
  })

  test.prop([rows, marks])('a record at or below the mark, or another user’s, is never taken nor offered', (alike, mark) => {
    for (const found of named(judgeAgainstMark(alike, mark, judged))) {
      expect(found.maker).not.toBe('other')
      if (mark) expect(beforeMark(found.id, mark)).toBe(false)
    }
  })

  test.prop([rows, marks])('a record is taken as the change only with a mark, and only one of ours', (alike, mark) => {
    const verdict = judgeAgainstMark(alike, mark, judged)
    if (verdict.held !== true) return
    expect(mark).toBeDefined()
    expect(verdict.record?.maker).toBe('me')
    const rivals = alike.filter((r) => r.maker !== 'other' && !beforeMark(r.id, mark!))
    expect(rivals).toEqual([verdict.record])
  })

  test.prop([rows, marks])('not held only when nothing left could be it', (alike, mark) => {
    const verdict = judgeAgainstMark(alike, mark, judged)
    const left = alike.filter((r) => r.maker !== 'other' && (!mark || !beforeMark(r.id, mark)))
    expect(verdict.held === false).toBe(left.length === 0)
  })
})
