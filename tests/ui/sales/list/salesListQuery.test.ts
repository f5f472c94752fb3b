import { describe, expect, it } from 'vitest'
import { activeFilterCount, salesListQuery, type SalesListFilters } from '@/pages/sales/list/salesListQuery'

const start: SalesListFilters = {
  page: 1,
  perPage: 15,
  sort: [],
  receipt: '',
  status: '',
  saleType: '',
  roomId: null,
  days: ['2025-12-14', '2025-12-14'],
}

describe('sale list request', () => {
  it('opens with today as both ends, newest first, page 1 of 15', () => {
    expect(salesListQuery(start)).toEqual({
      page: 1,
      per_page: 15,
      sort: '-id',
      'filter[receipt_number]': undefined,
      'filter[status]': undefined,
      'filter[sale_type]': undefined,
      'filter[room_id]': undefined,
      'filter[date_from]': '2025-12-14',
      'filter[date_to]': '2025-12-14',
      include: 'room,payments.paymentType,user',
    })
  })

  it.each([
    { name: 'sorted by room, ascending', patch: { sort: [{ key: 'room.name', order: 'asc' as const }] }, expect: { sort: 'room.name' } },
    { name: 'sorted by room, descending', patch: { sort: [{ key: 'room.name', order: 'desc' as const }] }, expect: { sort: '-room.name' } },
    { name: 'picked days in any order', patch: { days: ['2025-12-20', '2025-12-15', '2025-12-17'] }, expect: { 'filter[date_from]': '2025-12-15', 'filter[date_to]': '2025-12-20' } },
    { name: 'cleared date range', patch: { days: [] }, expect: { 'filter[date_from]': undefined, 'filter[date_to]': undefined } },
    { name: 'every filter', patch: { receipt: '0042', status: 'pending', saleType: 'delivery', roomId: 3 }, expect: { 'filter[receipt_number]': '0042', 'filter[status]': 'pending', 'filter[sale_type]': 'delivery', 'filter[room_id]': 3 } },
  ])('$name', ({ patch, expect: part }) => {
    expect(salesListQuery({ ...start, ...patch })).toMatchObject(part)
  })
})

describe('active filters', () => {
  it.each([
    { f: { days: ['2025-12-14'], status: '', saleType: '', roomId: null }, n: 1 },
    { f: { days: [], status: '', saleType: '', roomId: null }, n: 0 },
    { f: { days: ['2025-12-14'], status: 'pending', saleType: 'room', roomId: 0 }, n: 4 },
  ])('counts $n active filters', ({ f, n }) => {
    expect(activeFilterCount(f)).toBe(n)
  })
})
