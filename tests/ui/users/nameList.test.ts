import { describe, expect, it } from 'vitest'
import { nameListQuery } from '@/pages/users/listQuery'

describe('the request of a name-searched list', () => {
  it.each([
    ['the first opening: no sort, no search', { page: 1, perPage: 15, sort: [], search: '' }, { page: 1, per_page: 15 }],
    ['an ascending column', { page: 2, perPage: 25, sort: [{ key: 'name', order: 'asc' as const }], search: '' }, { page: 2, per_page: 25, sort: 'name' }],
    ['a descending column', { page: 1, perPage: 15, sort: [{ key: 'translated_name', order: 'desc' as const }], search: '' }, { page: 1, per_page: 15, sort: '-translated_name' }],
    ['a search text', { page: 1, perPage: 10, sort: [], search: 'Али' }, { page: 1, per_page: 10, 'filter[name]': 'Али' }],
    ['a search of blanks only', { page: 1, perPage: 10, sort: [], search: '   ' }, { page: 1, per_page: 10 }],
  ])('%s', (_, state, query) => {
    expect(nameListQuery(state)).toStrictEqual(query)
  })
})
