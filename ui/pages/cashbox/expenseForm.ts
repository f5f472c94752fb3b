// The expense form: which payment types a row may take, when the form may be sent, and whether
// the movements read back after a lost answer hold the expense that was sent.
import type { CashBalance, CashTransaction } from '@/core/types/debts'
import type { PaymentType } from '@/core/types/catalogue'
import type { PaymentEntry } from '@/core/types/sales'
import type { EnteredAmount } from '@/core/types/money'
import { balanceOfPaymentType, compareMoney, readAmount, readTypedAmount, sumMoney, toMills, typedAmountValue, typedProblem, type AmountProblem } from '@/core/money'
import type { Holding } from '@/core/changes/outcome'
import type { PersonRef } from '@/core/types/common'
import { beforeMark, judgeAgainstMark, makerOf, makerOfAll, type Maker, type Mark } from '@/core/records/marks'
import { madeSince, movementTypeId, type MovementSend } from './cashboxList'

export interface ExpenseRow {
  payment_type_id: number | null
  amount: EnteredAmount
}

export interface ExpenseForm {
  payments: ExpenseRow[]
  comment: string
}

export const emptyExpenseRow = (): ExpenseRow => ({ payment_type_id: null, amount: null })
export const emptyExpenseForm = (): ExpenseForm => ({ payments: [emptyExpenseRow()], comment: '' })

export const expenseTypes = (types: PaymentType[]): PaymentType[] => types.filter((type) => type.allow_expense === true)

/** Types with money that no other row holds, and the row's own choice whatever its balance. */
export function rowChoices(types: PaymentType[], rows: ExpenseRow[], index: number, balance: CashBalance | null): PaymentType[] {
  const own = rows[index]?.payment_type_id ?? null
  const taken = new Set(rows.filter((_, i) => i !== index).map((row) => row.payment_type_id))
  return expenseTypes(types).filter(
    (type) => type.id === own || (!taken.has(type.id) && balanceOfPaymentType(balance, type.id) > 0),
  )
}

export function canAddRow(types: PaymentType[], rows: ExpenseRow[], balance: CashBalance | null): boolean {
  const usable = expenseTypes(types)
  if (rows.length >= usable.length) return false
  const taken = new Set(rows.map((row) => row.payment_type_id))
  return usable.some((type) => !taken.has(type.id) && balanceOfPaymentType(balance, type.id) > 0)
}

/** A row's amount as counted: 0 while it is empty or cannot be used. */
const rowAmount = (row: ExpenseRow): number => typedAmountValue(readTypedAmount(row.amount))

/** Why a row's typed amount cannot be used, for its field's message. */
export const expenseRowProblem = (row: ExpenseRow): AmountProblem | null => typedProblem(readTypedAmount(row.amount))

export function rowExceedsBalance(row: ExpenseRow, balance: CashBalance | null): boolean {
  return row.payment_type_id !== null && compareMoney(rowAmount(row), balanceOfPaymentType(balance, row.payment_type_id)) > 0
}

export const expenseTotal = (rows: ExpenseRow[]): number => sumMoney(rows.map(rowAmount))

export function canSaveExpense(form: ExpenseForm, balance: CashBalance | null): boolean {
  if (form.payments.length === 0 || form.comment.trim() === '') return false
  return form.payments.every(
    (row) => row.payment_type_id !== null && expenseRowProblem(row) === null && rowAmount(row) > 0 && !rowExceedsBalance(row, balance),
  )
}

export const expensePayments = (rows: ExpenseRow[]): PaymentEntry[] =>
  rows
    .filter((row) => row.payment_type_id !== null && rowAmount(row) !== 0)
    .map((row) => ({ payment_type_id: row.payment_type_id as number, amount: rowAmount(row) }))

/** An expense as sent: its rows and comment, and when it went. */
export interface ExpenseSend extends MovementSend {
  payments: PaymentEntry[]
  comment: string
}

const rowKey = (typeId: number | null, amount: unknown) => `${typeId}:${toMills(readAmount(amount))}`

/** Who made an expense's movements, as far as they say (`include` carries the user). */
export const movementsMaker = (movements: CashTransaction[], me: Partial<PersonRef> | null): Maker =>
  makerOfAll(movements.map((movement) => makerOf(movement.user, me)))

/**
 * The movements alike to the expense sent, put together as the service makes one: one movement per
 * row, each an expense with the comment sent (the service keeps it trimmed) and the row's payment
 * type and amount, the rows' movements in the order of the rows. Without a mark, only movements
 * made since the send that the screen did not know count (a time that cannot be read may be).
 */
export function expenseGroups(movements: CashTransaction[], sent: ExpenseSend, mark: Mark | undefined): CashTransaction[][] {
  const comment = sent.comment.trim()
  const rows = sent.payments.map((row) => rowKey(row.payment_type_id, row.amount))
  if (rows.length === 0) return []
  const alike = movements
    .filter((m) => m.type === 'expense' && (m.comment ?? '').trim() === comment && rows.includes(rowKey(movementTypeId(m), m.amount)))
    .filter((m) => (mark ? !beforeMark(m.id, mark) : madeSince(m, sent) !== false))
    .sort((a, b) => Number(a.id) - Number(b.id))
  const used = new Set<CashTransaction>()
  const groups: CashTransaction[][] = []
  for (const first of alike) {
    if (used.has(first) || rowKey(movementTypeId(first), first.amount) !== rows[0]) continue
    const group = [first]
    for (const key of rows.slice(1)) {
      const next = alike.find((m) => !used.has(m) && !group.includes(m) && Number(m.id) > Number(first.id) && rowKey(movementTypeId(m), m.amount) === key)
      if (!next) break
      group.push(next)
    }
    if (group.length !== rows.length) continue
    group.forEach((m) => used.add(m))
    groups.push(group)
  }
  return groups
}

/**
 * Whether the movements read back hold the expense that was sent: judged against the newest
 * movement of the box just before the send (`mark`), and by who made them. One expense of ours
 * above the mark is it; another user's is not; two, or one whose maker cannot be told, the
 * person decides, as every alike one when the mark could not be read.
 */
export function heldExpense(
  movements: CashTransaction[],
  sent: ExpenseSend,
  mark: Mark | undefined,
  me: Partial<PersonRef> | null,
): Holding<CashTransaction[]> {
  return judgeAgainstMark(expenseGroups(movements, sent, mark), mark, {
    id: (group) => group[0]!.id,
    maker: (group) => movementsMaker(group, me),
  })
}
