// After an expense or a collection lost its answer, the movements of the box tell whether the
// service made it: only movements made since the send, that the screen did not know, count.
import { describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import type { CashTransaction } from '@/core/types/debts'
import { CLOCK_ALLOWANCE_MS, collectedTotal, heldCollection, madeSince, readBackQuery } from '@/pages/cashbox/cashboxList'
import { heldExpense, type ExpenseSend } from '@/pages/cashbox/expenseForm'

const SENT_AT = Date.parse('2025-12-14T10:00:00.700Z')
const at = (offsetMs: number) => new Date(SENT_AT + offsetMs).toISOString()
const cash = { id: 1, name: 'Наличные' } as NonNullable<CashTransaction['payment_type']>
const card = { id: 3, name: 'Перевод' } as typeof cash

const ME = { id: 4, name: 'Кассир' }
const OTHER = { id: 5, name: 'Кассир 2' }

let nextId = 100
function movement(patch: Partial<CashTransaction> & { payment_type_id?: number }): CashTransaction {
  return { id: nextId++, type: 'expense', payment_type: cash, amount: '5000.00', balance: '0.00', comment: 'Хлеб', user: ME, created_at: at(2000), ...patch }
}
const expense = (patch: Partial<ExpenseSend> = {}): ExpenseSend => ({
  payments: [{ payment_type_id: 1, amount: 5000 }],
  comment: 'Хлеб',
  at: SENT_AT,
  known: [],
  ...patch,
})
const held = (holding: { held: boolean | null }) => holding.held

describe('made since the send', () => {
  it.each([
    ['after the send', at(1500), [], true],
    // Kept to the whole second by the service: 10:00:00 for a send at 10:00:00.700.
    ['in the same second, cut to it', '2025-12-14T10:00:00Z', [], true],
    ['a little before, within what the clocks may differ', at(-CLOCK_ALLOWANCE_MS), [], true],
    ['longer before than the clocks may differ', at(-CLOCK_ALLOWANCE_MS - 1), [], false],
    ['an hour before', at(-3_600_000), [], false],
    ['after the send, but shown on the screen before it', at(1500), [7], false],
    ['a time that cannot be read', 'вчера', [], null],
  ])('%s → %s', (_name, created_at, known, since) => {
    expect(madeSince({ id: 7, created_at }, { at: SENT_AT, known })).toBe(since)
  })

  it('asks for one type, newest first, from the send’s day (in Tashkent) to today', () => {
    const justBeforeMidnight = Date.parse('2025-12-14T18:59:30Z') // 23:59:30 in Tashkent
    expect(readBackQuery('expense', { at: justBeforeMidnight }, new Date('2025-12-14T19:00:10Z'))).toEqual({
      page: 1,
      per_page: 100,
      sort: '-id',
      'filter[type]': 'expense',
      'filter[date_from]': '2025-12-14',
      'filter[date_to]': '2025-12-15',
      include: 'user,sale,paymentType',
    })
    expect(readBackQuery('encashment', { at: SENT_AT }, new Date(SENT_AT + 5000))).toMatchObject({
      'filter[type]': 'encashment',
      'filter[date_from]': '2025-12-14',
      'filter[date_to]': '2025-12-14',
    })
  })
})

describe('an expense found among the movements, without a mark', () => {
  // No mark could be read before the send: whatever is alike since the send goes to the person.
  const two = expense({ payments: [{ payment_type_id: 1, amount: 5000 }, { payment_type_id: 3, amount: 1500.5 }] })
  it.each<[string, ExpenseSend, CashTransaction[], boolean | null]>([
    ['none at all', expense(), [], false],
    ['the same type, amount and comment since the send', expense(), [movement({})], null],
    ['the amount as a number, the type by id only', expense(), [movement({ amount: 5000, payment_type: null, payment_type_id: 1 })], null],
    ['the comment as the service trimmed it', expense({ comment: '  Хлеб ' }), [movement({})], null],
    ['another type of movement', expense(), [movement({ type: 'encashment' })], false],
    ['a sale’s income of that amount', expense(), [movement({ type: 'income', comment: 'Хлеб' })], false],
    ['another payment type', expense(), [movement({ payment_type: card })], false],
    ['another amount', expense(), [movement({ amount: '5000.01' })], false],
    ['another comment', expense(), [movement({ comment: 'Хлеб для кухни' })], false],
    ['no comment', expense(), [movement({ comment: null })], false],
    ['the same, made before the send', expense(), [movement({ created_at: at(-3_600_000) })], false],
    ['the same, one the screen already showed', expense({ known: [42] }), [movement({ id: 42 })], false],
    ['the same, made by another user', expense(), [movement({ user: OTHER })], false],
    ['a like movement whose time cannot be read', expense(), [movement({ created_at: '' })], null],
    ['an unlike movement whose time cannot be read does not matter', expense(), [movement({ comment: 'Другое', created_at: '' })], false],
    ['both rows of a two-row expense', two, [movement({}), movement({ payment_type: card, amount: '1500.50' })], null],
    ['one of its two rows only', two, [movement({})], false],
    ['one row since the send, the other before', two, [movement({}), movement({ payment_type: card, amount: '1500.50', created_at: at(-3_600_000) })], false],
  ])('%s → %s', (_name, sent, movements, holds) => {
    expect(held(heldExpense(movements, sent, undefined, ME))).toBe(holds)
  })

  it('offers each like expense since the send to the person, its rows together', () => {
    const first = [movement({}), movement({ payment_type: card, amount: '1500.50' })]
    const second = [movement({}), movement({ payment_type: card, amount: '1500.50' })]
    const sent = expense({ payments: [{ payment_type_id: 1, amount: 5000 }, { payment_type_id: 3, amount: 1500.5 }] })
    expect(heldExpense([...second, ...first].reverse(), sent, undefined, ME)).toEqual({ held: null, candidates: [first, second] })
  })
})

describe('an expense found among the movements, against the mark', () => {
  // The newest movement of the box just before the send was #99.
  const MARK = { newest: 99, ids: [] }
  const two = expense({ payments: [{ payment_type_id: 1, amount: 5000 }, { payment_type_id: 3, amount: 1500.5 }] })
  it.each<[string, ExpenseSend, CashTransaction[], boolean | null]>([
    ['none at all', expense(), [], false],
    ['ours above the mark', expense(), [movement({})], true],
    ['ours, the amount as a number and the type by id only', expense(), [movement({ amount: 5000, payment_type: null, payment_type_id: 1 })], true],
    ['alike, at the mark: it was there before', expense(), [movement({ id: 99 })], false],
    ['alike, below the mark, whatever its time', expense(), [movement({ id: 12, created_at: at(1000) })], false],
    ['alike above the mark, made by another user (another till)', expense(), [movement({ user: OTHER })], false],
    ['alike above the mark, its maker not given', expense(), [movement({ user: undefined })], null],
    ['ours twice above the mark: the person says which', expense(), [movement({}), movement({})], null],
    ['ours and another user’s alike: ours', expense(), [movement({ user: OTHER }), movement({})], true],
    ['both rows of ours', two, [movement({}), movement({ payment_type: card, amount: '1500.50' })], true],
    ['both rows, one by another user: not one expense of ours', two, [movement({}), movement({ payment_type: card, amount: '1500.50', user: OTHER })], false],
    ['one of its two rows only', two, [movement({})], false],
  ])('%s → %s', (_name, sent, movements, holds) => {
    expect(held(heldExpense(movements, sent, MARK, ME))).toBe(holds)
  })

  it('gives the movements it found', () => {
    const ours = movement({})
    expect(heldExpense([movement({ comment: 'Другое' }), ours], expense(), MARK, ME)).toEqual({ held: true, record: [ours] })
  })
})

describe('a collection found among the movements', () => {
  const send = { at: SENT_AT, known: [9] }
  const MARK = { newest: 99, ids: [] }
  const collected = (patch: Partial<CashTransaction>) => movement({ type: 'encashment', comment: '', ...patch })
  it.each<[string, CashTransaction[], boolean | null]>([
    ['none at all', [], false],
    ['ours above the mark, whatever it collected', [collected({ amount: '123456.00' })], true],
    ['one per payment type', [collected({ payment_type: card }), collected({})], true],
    ['only expenses above the mark', [movement({})], false],
    ['a collection at or below the mark', [collected({ id: 99 })], false],
    ['another user’s collection above the mark', [collected({ user: OTHER })], false],
    ['a collection whose maker is not given', [collected({ user: undefined })], null],
  ])('against the mark: %s → %s', (_name, movements, holds) => {
    expect(held(heldCollection(movements, send, MARK, ME))).toBe(holds)
  })

  it.each<[string, CashTransaction[], boolean | null]>([
    ['none at all', [], false],
    ['ours since the send', [collected({})], null],
    ['a collection made before the send', [collected({ created_at: at(-3_600_000) })], false],
    ['a collection the screen already showed', [collected({ id: 9 })], false],
    ['a collection whose time cannot be read', [collected({ created_at: 'x' })], null],
  ])('without a mark: %s → %s', (_name, movements, holds) => {
    expect(held(heldCollection(movements, send, undefined, ME))).toBe(holds)
  })

  it('reports the sum of what our collections above the mark took, not the older ones', () => {
    const found = heldCollection(
      [collected({ amount: '440000.00' }), collected({ payment_type: card, amount: '15000.50' }), collected({ id: 50, amount: '999.00' })],
      send,
      MARK,
      ME,
    )
    expect(found.held && collectedTotal(found.record ?? [])).toBe(455000.5)
  })
})

describe('an expense among other movements', () => {
  const MARK = { newest: 99, ids: [] }
  // Movements that differ from the expense sent in one respect at least.
  const unlike = fc.oneof(
    fc.record({ type: fc.constantFrom('income' as const, 'encashment' as const) }),
    fc.record({ payment_type: fc.constant(card) }),
    fc.record({ amount: fc.integer({ min: 1, max: 40 }).filter((n) => n !== 10).map((n) => String(n * 500)) }),
    fc.record({ comment: fc.constantFrom('Салфетки', '', null, 'Хлеб для кухни') }),
    fc.record({ id: fc.integer({ min: 1, max: 99 }) }),
    fc.record({ user: fc.constant(OTHER) }),
  )
  test.prop([fc.array(unlike, { maxLength: 12 }), fc.integer({ min: 0, max: 12 })])(
    'is found wherever it stands among them, and never in them alone',
    (patches, place) => {
      const sent = expense()
      const others = patches.map((patch) => movement(patch))
      expect(held(heldExpense(others, sent, MARK, ME))).toBe(false)
      const withOurs = [...others]
      withOurs.splice(Math.min(place, others.length), 0, movement({}))
      expect(held(heldExpense(withOurs, sent, MARK, ME))).toBe(true)
    },
  )
})
