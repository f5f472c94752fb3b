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

let nextId = 100
function movement(patch: Partial<CashTransaction> & { payment_type_id?: number }): CashTransaction {
  return { id: nextId++, type: 'expense', payment_type: cash, amount: '5000.00', balance: '0.00', comment: 'Хлеб', created_at: at(2000), ...patch }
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
      include: 'paymentType',
    })
    expect(readBackQuery('encashment', { at: SENT_AT }, new Date(SENT_AT + 5000))).toMatchObject({
      'filter[type]': 'encashment',
      'filter[date_from]': '2025-12-14',
      'filter[date_to]': '2025-12-14',
    })
  })
})

describe('an expense found among the movements', () => {
  const two = expense({ payments: [{ payment_type_id: 1, amount: 5000 }, { payment_type_id: 3, amount: 1500.5 }] })
  it.each<[string, ExpenseSend, CashTransaction[], boolean | null]>([
    ['none at all', expense(), [], false],
    ['the same type, amount and comment since the send', expense(), [movement({})], true],
    ['the amount as a number, the type by id only', expense(), [movement({ amount: 5000, payment_type: null, payment_type_id: 1 })], true],
    ['the comment as the service trimmed it', expense({ comment: '  Хлеб ' }), [movement({})], true],
    ['another type of movement', expense(), [movement({ type: 'encashment' })], false],
    ['a sale’s income of that amount', expense(), [movement({ type: 'income', comment: 'Хлеб' })], false],
    ['another payment type', expense(), [movement({ payment_type: card })], false],
    ['another amount', expense(), [movement({ amount: '5000.01' })], false],
    ['another comment', expense(), [movement({ comment: 'Хлеб для кухни' })], false],
    ['no comment', expense(), [movement({ comment: null })], false],
    ['the same, made before the send', expense(), [movement({ created_at: at(-3_600_000) })], false],
    ['the same, one the screen already showed', expense({ known: [42] }), [movement({ id: 42 })], false],
    ['the same twice since the send: it is there at least once', expense(), [movement({}), movement({})], true],
    ['the same, made before, and again since', expense(), [movement({}), movement({ created_at: at(-3_600_000) })], true],
    ['a like movement whose time cannot be read', expense(), [movement({ created_at: '' })], null],
    ['an unlike movement whose time cannot be read does not matter', expense(), [movement({ comment: 'Другое', created_at: '' })], false],
    ['both rows of a two-row expense', two, [movement({ payment_type: card, amount: '1500.50' }), movement({})], true],
    ['one of its two rows only', two, [movement({})], false],
    ['one row since the send, the other before', two, [movement({ payment_type: card, amount: '1500.50', created_at: at(-3_600_000) }), movement({})], false],
  ])('%s → %s', (_name, sent, movements, holds) => {
    expect(held(heldExpense(movements, sent))).toBe(holds)
  })

  it('gives the movements it found', () => {
    const ours = movement({})
    expect(heldExpense([movement({ comment: 'Другое' }), ours], expense())).toEqual({ held: true, record: [ours] })
  })
})

describe('a collection found among the movements', () => {
  const send = { at: SENT_AT, known: [9] }
  const collected = (patch: Partial<CashTransaction>) => movement({ type: 'encashment', comment: '', ...patch })
  it.each<[string, CashTransaction[], boolean | null]>([
    ['none at all', [], false],
    ['a collection since the send, whatever it collected', [collected({ amount: '123456.00' })], true],
    ['one per payment type', [collected({ payment_type: card }), collected({})], true],
    ['only expenses since the send', [movement({})], false],
    ['a collection made before the send', [collected({ created_at: at(-3_600_000) })], false],
    ['a collection the screen already showed', [collected({ id: 9 })], false],
    ['a collection whose time cannot be read', [collected({ created_at: 'x' })], null],
  ])('%s → %s', (_name, movements, holds) => {
    expect(held(heldCollection(movements, send))).toBe(holds)
  })

  it('reports the sum of what the collections since the send took, not the older ones', () => {
    const found = heldCollection(
      [collected({ amount: '440000.00' }), collected({ payment_type: card, amount: '15000.50' }), collected({ created_at: at(-3_600_000), amount: '999.00' })],
      send,
    )
    expect(found.held && collectedTotal(found.record ?? [])).toBe(455000.5)
  })
})

describe('an expense among other movements', () => {
  // Movements that differ from the expense sent in one respect at least.
  const unlike = fc.oneof(
    fc.record({ type: fc.constantFrom('income' as const, 'encashment' as const) }),
    fc.record({ payment_type: fc.constant(card) }),
    fc.record({ amount: fc.integer({ min: 1, max: 40 }).filter((n) => n !== 10).map((n) => String(n * 500)) }),
    fc.record({ comment: fc.constantFrom('Салфетки', '', null, 'Хлеб для кухни') }),
    fc.record({ created_at: fc.integer({ min: 1, max: 86_400_000 }).map((ms) => at(-CLOCK_ALLOWANCE_MS - ms)) }),
    fc.record({ id: fc.constant(1) }),
  )
  test.prop([fc.array(unlike, { maxLength: 12 }), fc.integer({ min: 0, max: 12 }), fc.integer({ min: -CLOCK_ALLOWANCE_MS, max: 600_000 })])(
    'is found wherever it stands among them, and never in them alone',
    (patches, place, delay) => {
      const sent = expense({ known: [1] })
      const others = patches.map((patch) => movement(patch))
      expect(held(heldExpense(others, sent))).toBe(false)
      const withOurs = [...others]
      withOurs.splice(Math.min(place, others.length), 0, movement({ created_at: at(delay) }))
      expect(held(heldExpense(withOurs, sent))).toBe(true)
    },
  )
})
