import { describe, expect, it } from 'vitest'
import { encodeListQuery } from '@/core/api/client'
import { logsListQuery, type LogsListState } from '@/pages/telegram/logsQuery'

const fresh: LogsListState = { page: 1, perPage: 15, sort: [{ key: 'created_at', order: 'desc' }], search: '', success: null }

// What reaches the address, after the client has dropped the parameters without a value.
const sent = (state: Partial<LogsListState>) => Object.fromEntries(new URLSearchParams(encodeListQuery(logsListQuery({ ...fresh, ...state }))))

describe('log list request', () => {
  it('a fresh list asks for page 1 of 15, newest first, without filters', () => {
    expect(sent({})).toEqual({ page: '1', per_page: '15', sort: '-created_at' })
  })

  it.each([
    { name: 'no sorted column', state: { sort: [] }, expected: { sort: '-created_at' } },
    { name: 'duration ascending', state: { sort: [{ key: 'duration', order: 'asc' as const }] }, expected: { sort: 'duration' } },
    { name: 'status descending', state: { sort: [{ key: 'status_code', order: 'desc' as const }] }, expected: { sort: '-status_code' } },
    { name: 'only the first sorted column counts', state: { sort: [{ key: 'id', order: 'asc' as const }, { key: 'duration', order: 'desc' as const }] }, expected: { sort: 'id' } },
    { name: 'a search text', state: { search: 'sendMessage', page: 1 }, expected: { 'filter[endpoint]': 'sendMessage' } },
    { name: 'failed calls only', state: { success: 0 as const }, expected: { 'filter[success]': '0' } },
    { name: 'successful calls only', state: { success: 1 as const }, expected: { 'filter[success]': '1' } },
    { name: 'another page and size', state: { page: 3, perPage: 50 }, expected: { page: '3', per_page: '50' } },
  ])('$name', ({ state, expected }) => {
    expect(sent(state)).toMatchObject(expected)
  })

  it.each([
    { name: 'an emptied search', state: { search: '' }, dropped: 'filter[endpoint]' },
    { name: 'a cleared result filter', state: { success: null }, dropped: 'filter[success]' },
  ])('$name leaves its parameter out', ({ state, dropped }) => {
    expect(sent(state)).not.toHaveProperty([dropped])
  })
})
