import { describe, expect, it } from 'vitest'
import {
  canAddRow,
  canSaveExpense,
  emptyExpenseForm,
  expensePayments,
  expenseTotal,
  rowChoices,
  rowExceedsBalance,
  type ExpenseRow,
} from '@/pages/cashbox/expenseForm'
import type { PaymentType } from '@/core/types/catalogue'
import { balance, paymentType } from '../records/builders'

// Cash and transfer may pay expenses, the card may not; the transfer holds nothing.
const TYPES = [paymentType(1), paymentType(2, { allow_expense: false }), paymentType(3), paymentType(4)]
/** The box holding these balances by payment type. */
const holding = (entries: Record<number, string>) =>
  balance(Object.entries(entries).map(([id, b]) => ({ payment_type_id: Number(id), name: id, balance: b })))
const BALANCE = holding({ 1: '440000.00', 2: '153000.00', 3: '0.00', 4: '25000.00' })
const row = (payment_type_id: number | null, amount: ExpenseRow['amount'] = null): ExpenseRow => ({ payment_type_id, amount })
const ids = (types: PaymentType[]) => types.map((t) => t.id)

describe('payment type choices of a row', () => {
  it.each([
    { name: 'a first row: expense types with money', rows: [row(null)], index: 0, choices: [1, 4] },
    { name: 'a second row leaves out the first row’s type', rows: [row(1), row(null)], index: 1, choices: [4] },
    { name: 'a row keeps its own choice', rows: [row(1), row(4)], index: 0, choices: [1] },
    { name: 'a row keeps its own choice though it holds nothing', rows: [row(3)], index: 0, choices: [1, 3, 4] },
  ])('$name', ({ rows, index, choices }) => {
    expect(ids(rowChoices(TYPES, rows, index, BALANCE))).toEqual(choices)
  })

  it('offers nothing when no expense type holds money', () => {
    const empty = holding({ 1: '0.00', 2: '90000.00', 3: '0.00', 4: '0.00' })
    expect(rowChoices(TYPES, [row(null)], 0, empty)).toEqual([])
    expect(rowChoices(TYPES, [row(null)], 0, null)).toEqual([])
    expect(canSaveExpense({ payments: [row(null, 100)], comment: 'Хлеб' }, empty)).toBe(false)
  })
})

describe('adding rows', () => {
  it.each([
    { name: 'while a type with money is free', rows: [row(1)], ok: true },
    { name: 'once every type with money is chosen', rows: [row(1), row(4)], ok: false },
    { name: 'an empty row already stands for the last free type', rows: [row(1), row(null)], ok: true },
    { name: 'never more rows than expense types', rows: [row(null), row(null), row(null)], ok: false },
  ])('$name: $ok', ({ rows, ok }) => {
    expect(canAddRow(TYPES, rows, BALANCE)).toBe(ok)
  })
})

describe('saving', () => {
  it.each([
    { name: 'the whole balance', rows: [row(4, 25000)], comment: 'Ремонт', ok: true },
    { name: 'one unit more than the balance', rows: [row(4, 25001)], comment: 'Ремонт', ok: false },
    { name: 'an amount typed as text within the balance', rows: [row(4, '24999.5')], comment: 'Ремонт', ok: true },
    { name: 'two rows within their balances', rows: [row(1, 100000), row(4, 5000)], comment: 'Закупка', ok: true },
    { name: 'one of two rows over its balance', rows: [row(1, 100000), row(4, 30000)], comment: 'Закупка', ok: false },
    { name: 'a row without a type', rows: [row(1, 1000), row(null, 1000)], comment: 'Закупка', ok: false },
    { name: 'a row without an amount', rows: [row(1, '')], comment: 'Закупка', ok: false },
    { name: 'a zero amount', rows: [row(1, 0)], comment: 'Закупка', ok: false },
    { name: 'a negative amount', rows: [row(1, -10)], comment: 'Закупка', ok: false },
    { name: 'a comment of blanks', rows: [row(1, 1000)], comment: '   ', ok: false },
    { name: 'no rows', rows: [], comment: 'Закупка', ok: false },
  ])('$name: $ok', ({ rows, comment, ok }) => {
    expect(canSaveExpense({ payments: rows, comment }, BALANCE)).toBe(ok)
  })

  it('marks a row over its balance only once a type is chosen', () => {
    expect(rowExceedsBalance(row(4, 25000.01), BALANCE)).toBe(true)
    expect(rowExceedsBalance(row(4, 25000), BALANCE)).toBe(false)
    expect(rowExceedsBalance(row(null, 999999999), BALANCE)).toBe(false)
  })

  it('sums the rows, empty ones as 0, and sends only rows with a type and an amount', () => {
    const rows = [row(1, '1500.5'), row(4, ''), row(null, 700), row(3, 0)]
    expect(expenseTotal(rows)).toBe(2200.5)
    expect(expensePayments(rows)).toEqual([{ payment_type_id: 1, amount: 1500.5 }])
  })

  it('opens with one empty row and no comment', () => {
    expect(emptyExpenseForm()).toEqual({ payments: [{ payment_type_id: null, amount: null }], comment: '' })
  })
})
