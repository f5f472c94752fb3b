// The expense form: which payment types a row may take, and when the form may be sent.
import type { CashBalance } from '@/core/types/debts'
import type { PaymentType } from '@/core/types/catalogue'
import type { PaymentEntry } from '@/core/types/sales'
import type { EnteredAmount } from '@/core/types/money'
import { balanceOfPaymentType, compareMoney, readTypedAmount, sumMoney, typedAmountValue, typedProblem, type AmountProblem } from '@/core/money'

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
