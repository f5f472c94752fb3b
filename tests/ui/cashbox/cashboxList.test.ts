import { describe, expect, it } from 'vitest'
import { balanceTotals, cashboxFilterCount, cashboxListQuery, hasMoneyInBox, movementSign, movementTypeColor, type CashboxFilters } from '@/pages/cashbox/cashboxList'
import { balance } from '../records/builders'

const start: CashboxFilters = { page: 1, perPage: 15, sort: [{ key: 'id', order: 'desc' }], type: '', days: ['2025-12-14', '2025-12-14'] }

describe('movement list request', () => {
  it('opens on today as both ends, newest first, with the embedded records', () => {
    expect(cashboxListQuery(start)).toEqual({
      page: 1,
      per_page: 15,
      sort: '-id',
      'filter[type]': undefined,
      'filter[date_from]': '2025-12-14',
      'filter[date_to]': '2025-12-14',
      include: 'user,sale,paymentType',
    })
  })

  it.each([
    { name: 'a type', patch: { type: 'expense' }, sent: { 'filter[type]': 'expense' } },
    { name: 'a cleared type', patch: { type: null }, sent: { 'filter[type]': undefined } },
    { name: 'days picked in any order', patch: { days: ['2025-12-12', '2025-12-10', '2025-12-11'] }, sent: { 'filter[date_from]': '2025-12-10', 'filter[date_to]': '2025-12-12' } },
    { name: 'no dates', patch: { days: [] }, sent: { 'filter[date_from]': undefined, 'filter[date_to]': undefined } },
    { name: 'amount ascending', patch: { sort: [{ key: 'amount', order: 'asc' as const }] }, sent: { sort: 'amount' } },
    { name: 'no sort column', patch: { sort: [] }, sent: { sort: '-id' } },
    { name: 'another page', patch: { page: 3, perPage: 50 }, sent: { page: 3, per_page: 50 } },
  ])('$name', ({ patch, sent }) => {
    expect(cashboxListQuery({ ...start, ...patch })).toMatchObject(sent)
  })

  it.each([
    [{ days: ['2025-12-14'], type: '' }, 1],
    [{ days: [], type: 'income' }, 1],
    [{ days: ['2025-12-14', '2025-12-15'], type: 'encashment' }, 2],
    [{ days: [], type: null }, 0],
  ])('%o counts %i active filters', (f, n) => {
    expect(cashboxFilterCount(f)).toBe(n)
  })
})

describe('movements and totals', () => {
  it.each([
    [{ type: 'income' as const, amount: '5000.00' }, '+', 'success'],
    [{ type: 'expense' as const, amount: '5000.00' }, '-', 'error'],
    [{ type: 'encashment' as const, amount: 5000 }, '-', 'warning'],
    [{ type: 'expense' as const, amount: '0.00' }, '', 'error'],
    [{ type: 'income' as const, amount: 0 }, '', 'success'],
  ])('%o is written "%s" in %s', (movement, sign, color) => {
    expect(movementSign(movement)).toBe(sign)
    expect(movementTypeColor(movement.type)).toBe(color)
  })

  it('an unknown type is grey', () => {
    expect(movementTypeColor('refund')).toBe('grey')
  })

  it('signs each total only when it is not 0, reading texts as numbers', () => {
    const figures = balanceTotals(balance([], { income: '710000.00', expense: '30000.00', encashment: '0.00' }))
    expect(figures.map((f) => [f.type, f.sign, f.value, f.color])).toEqual([
      ['income', '+', 710000, 'success'],
      ['expense', '-', 30000, 'error'],
      ['encashment', '', 0, 'warning'],
    ])
  })

  it('shows 0 for every total before the balance has come', () => {
    expect(balanceTotals(null).map((f) => [f.sign, f.value])).toEqual([['', 0], ['', 0], ['', 0]])
  })

  it.each([
    ['one type holds money', [{ payment_type_id: 1, name: 'Наличные', balance: '0.00' }, { payment_type_id: 2, name: 'Карта', balance: '0.01' }], true],
    ['every balance is 0', [{ payment_type_id: 1, name: 'Наличные', balance: '0.00' }], false],
    ['a balance below 0', [{ payment_type_id: 1, name: 'Наличные', balance: '-500.00' }], false],
    ['no payment types', [], false],
  ])('money in the box when %s: %s', (_, byType, expected) => {
    expect(hasMoneyInBox(balance(byType))).toBe(expected)
  })
})
