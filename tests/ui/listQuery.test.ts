import { describe, expect, it } from 'vitest'
import { listQuery, sortParam } from '@/core/listQuery'

describe('the request of a name-searched list', () => {
  it.each([
    ['the first opening: no sort, no search', { page: 1, perPage: 15, sort: [], search: '' }, { page: 1, per_page: 15 }],
    ['an ascending column', { page: 2, perPage: 25, sort: [{ key: 'name', order: 'asc' as const }], search: '' }, { page: 2, per_page: 25, sort: 'name' }],
    ['a descending column', { page: 1, perPage: 15, sort: [{ key: 'translated_name', order: 'desc' as const }], search: '' }, { page: 1, per_page: 15, sort: '-translated_name' }],
    ['a search text', { page: 1, perPage: 10, sort: [], search: 'Али' }, { page: 1, per_page: 10, 'filter[name]': 'Али' }],
    ['a search of blanks only', { page: 1, perPage: 10, sort: [], search: '   ' }, { page: 1, per_page: 10 }],
  ])('%s', (_, state, query) => {
    expect(listQuery(state)).toStrictEqual(query)
  })
})

describe('catalogue list request', () => {
  it.each([
    [[], undefined, undefined],
    [[], '-id', '-id'],
    [[{ key: 'price', order: 'asc' as const }], undefined, 'price'],
    [[{ key: 'price', order: 'desc' as const }], '-id', '-price'],
    [[{ key: 'name', order: 'desc' as const }, { key: 'id', order: 'asc' as const }], undefined, '-name'],
  ])('sort %j with the default %s is sent as %s', (sort, unsorted, expected) => {
    expect(sortParam(sort, unsorted)).toBe(expected)
  })

  it('leaves out the sort when unsorted and the name filter when the search is empty', () => {
    expect(listQuery({ page: 1, perPage: 15, sort: [], search: '' })).toEqual({ page: 1, per_page: 15 })
    expect(listQuery({ page: 2, perPage: 25, sort: [{ key: 'id', order: 'desc' }], search: 'Лаг' })).toEqual({
      page: 2,
      per_page: 25,
      sort: '-id',
      'filter[name]': 'Лаг',
    })
  })
})
