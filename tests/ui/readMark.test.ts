// The newest record the program has read of a list, and what it lets a lost create's read-back
// tell: a record found above it is the create's only when the mark was the service's newest.
import { describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { createdSince } from '@/composables/createdRecord'
import { markAfterCreate, markAfterList, markAfterRecord, markAfterWholeList, type ReadMark } from '@/core/records/readMark'
import type { ListQuery } from '@/core/api/client'
import { pagedList } from './records/pagedList'

type Thing = { id: number; name: string }
const things = (...ids: number[]): Thing[] => ids.map((id) => ({ id, name: `Блюдо ${id}` }))
const total = (n: number) => ({ total: n })

describe('the mark a list answer leaves', () => {
  it.each<[string, Thing[], { total: number } | null, ListQuery | undefined, ReadMark | null]>([
    ['a first page newest first', things(9, 8), total(40), { page: 1, per_page: 2, sort: '-id' }, { newest: 9, complete: true }],
    ['a whole list in its service order', things(1, 2, 3), total(3), { page: 1, per_page: 15 }, { newest: 3, complete: true }],
    ['a whole list asked without a query', things(2, 1), total(2), undefined, { newest: 2, complete: true }],
    ['a first page of a longer list, unsorted', things(1, 2), total(40), { page: 1, per_page: 2 }, { newest: 2, complete: false }],
    ['a later page newest first', things(5, 4), total(40), { page: 2, per_page: 2, sort: '-id' }, { newest: 5, complete: false }],
    ['a filtered page newest first', things(7), total(1), { sort: '-id', 'filter[name]': 'Чай' }, { newest: 7, complete: false }],
    ['a page searched', things(7), total(1), { search: 'Азиз' }, { newest: 7, complete: false }],
    ['a sort by name', things(3, 1), total(9), { sort: 'name' }, { newest: 3, complete: false }],
    ['an empty whole list', [], total(0), { page: 1 }, { newest: 0, complete: true }],
    ['an empty later page', [], total(4), { page: 9 }, null],
  ])('%s', (_, records, pagination, query, mark) => {
    expect(markAfterList(null, records, pagination, query)).toEqual(mark)
  })

  it('an empty filter is no filter', () => {
    expect(markAfterList(null, things(4), total(1), { 'filter[name]': '', search: undefined })).toEqual({ newest: 4, complete: true })
  })

  it.each<[string, ReadMark | null, ReadMark]>([
    ['a higher id read in part moves it, no longer known as the newest', markAfterRecord({ newest: 3, complete: true }, { id: 8 }), { newest: 8, complete: false }],
    ['a lower id read in part leaves it', markAfterRecord({ newest: 8, complete: true }, { id: 3 }), { newest: 8, complete: true }],
    ["a create's answer is the newest", markAfterCreate({ newest: 3, complete: false }, { id: 9 }), { newest: 9, complete: true }],
    ['a whole list below it (its newest deleted) vouches for it', markAfterWholeList({ newest: 8, complete: false }, things(1, 2)), { newest: 8, complete: true }],
    ['a part of a list below it leaves it', markAfterList({ newest: 8, complete: true }, things(1, 2), total(30), { page: 1 }), { newest: 8, complete: true }],
  ])('%s', (_, mark, after) => {
    expect(mark).toEqual(after)
  })

  it('an answer without a record leaves the mark', () => {
    const mark = { newest: 4, complete: true }
    expect(markAfterCreate(mark, undefined)).toBe(mark)
    expect(markAfterRecord(mark, { name: 'без id' })).toBe(mark)
  })
})

// What the program does meanwhile: others make records, the program reads pages of the list.
const step = fc.oneof(
  fc.record({ kind: fc.constant('other' as const) }),
  fc.record({
    kind: fc.constant('read' as const),
    page: fc.integer({ min: 1, max: 4 }),
    perPage: fc.constantFrom(2, 5, 15),
    sort: fc.constantFrom('-id', undefined),
  }),
)

describe('a lost create read back above the mark', () => {
  test.prop([fc.nat({ max: 6 }), fc.boolean(), fc.array(step, { maxLength: 12 }), fc.boolean(), fc.nat({ max: 3 })])(
    'is found only when it was made and is its own record, and is not held only when it was not made',
    async (seeded, twin, before, made, othersAfter) => {
      // Others' records of the same name are there from the start; after that they make others only.
      const service: Thing[] = things(...Array.from({ length: seeded }, (_, i) => i + 1))
      if (twin) service.push({ id: service.length + 1, name: 'Чай' })
      const add = (name: string) => service.push({ id: service.length + 1, name })
      let mark: ReadMark | null = null
      for (const s of before) {
        if (s.kind === 'other') add('Плов')
        else {
          const query: ListQuery = { page: s.page, per_page: s.perPage, ...(s.sort ? { sort: s.sort } : {}) }
          const answer = await pagedList(() => service, 'things').readPage(query)
          mark = markAfterList(mark, answer.things as Thing[], answer.meta!.pagination, query)
        }
      }
      let ours: number | null = null
      if (made) {
        add('Чай')
        ours = service.length
      }
      for (let i = 0; i < othersAfter; i++) add('Плов')
      const holding = await createdSince<Thing>(pagedList(() => service, 'things').readPage, 'things', mark, (thing) => thing.name === 'Чай')
      if (holding.held === true) expect(holding.record?.id).toBe(ours)
      if (holding.held === false) expect(made).toBe(false)
      // Read down to the newest of the service before the send, a made record is always found.
      if (made && mark?.complete && mark.newest === ours! - 1) expect(holding.held).toBe(true)
    },
  )
})
