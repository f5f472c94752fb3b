import { describe, expect, it } from 'vitest'
import { DEBT_LIST_START_SORT, debtListQuery, debtStatusColor, debtSummaryCards, type DebtListFilters } from '@/pages/debts/debtList'
import type { DebtStats } from '@/core/types/debts'

const start: DebtListFilters = { page: 1, perPage: 15, sort: DEBT_LIST_START_SORT, search: '', status: '' }

describe('debt list request', () => {
  it.each([
    { name: 'the first request', patch: {}, sent: { page: 1, per_page: 15 } },
    { name: 'a status and a search', patch: { status: 'partial', search: 'Азиз' }, sent: { page: 1, per_page: 15, status: 'partial', search: 'Азиз' } },
    { name: 'a cleared status and search', patch: { status: null, search: null }, sent: { page: 1, per_page: 15 } },
    // The list takes no sort parameter: the service keeps its own order.
    { name: 'the remaining column, ascending', patch: { sort: [{ key: 'remaining', order: 'asc' as const }] }, sent: { page: 1, per_page: 15 } },
    { name: 'no sort column', patch: { sort: [], page: 3, perPage: 50 }, sent: { page: 3, per_page: 50 } },
  ])('$name', ({ patch, sent }) => {
    const query = debtListQuery({ ...start, ...patch })
    // Left-out parameters are absent, not sent empty.
    expect(Object.fromEntries(Object.entries(query).filter(([, v]) => v !== undefined))).toEqual(sent)
  })
})

describe('summary cards', () => {
  const stats = (patch: Partial<DebtStats>): DebtStats => ({
    total_debt: '1250000.50',
    debts_count: 3,
    total_clients: 2,
    by_status: { partial: { amount: '67000.00' } },
    ...patch,
  })

  it('reads amounts sent as text as numbers, in the order of the cards', () => {
    expect(debtSummaryCards(stats({})).map((c) => [c.label, c.value, c.money, c.color])).toEqual([
      ['debts.totalDebt', 1250000.5, true, 'error'],
      ['debts.activeDebts', 3, false, 'warning'],
      ['debts.debtors', 2, false, 'info'],
      ['debts.partiallyPaid', 67000, true, 'primary'],
    ])
  })

  it.each([
    ['no partial entry', { by_status: { pending: { amount: '5000' } } }],
    ['no by_status at all', { by_status: undefined as unknown as DebtStats['by_status'] }],
  ])('shows 0 partly paid with %s', (_, patch) => {
    expect(debtSummaryCards(stats(patch))[3].value).toBe(0)
  })
})

it.each([
  ['pending', 'error'],
  ['partial', 'warning'],
  ['paid', 'success'],
  ['written-off', 'grey'],
  [undefined, 'grey'],
])('status %s is coloured %s', (status, color) => {
  expect(debtStatusColor(status)).toBe(color)
})
