// An expense paid out of the box, owned by the cash-box page: its lane outlives the dialog, so an
// expense not known yet stays on the page (with "check again") while the dialog is closed.
import { t } from '@/core/i18n'
import type { CashboxCreateAnswer } from '@/core/api/cashbox'
import type { CashTransaction } from '@/core/types/debts'
import { NOT_KNOWN } from '@/core/changes/outcome'
import type { Mark } from '@/core/records/marks'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { useCashboxStore } from '@/core/stores/cashbox'
import { useChanges, type ChangeKind, type ChangeLane, type ChangeResult } from '@/composables/useChanges'
import { NEWEST_MOVEMENT_QUERY, describeMovements, newestMovementMark, readBackQuery } from './cashboxList'
import { expensePayments, heldExpense, type ExpenseForm, type ExpenseSend } from './expenseForm'

export interface Expense {
  lane: ChangeLane
  save: (form: ExpenseForm) => Promise<ChangeResult>
}

/** `saved` runs once an expense is held; `stillNotKnown` when one left not known on an earlier visit still is. */
export function useExpense(events: { saved: () => void; stillNotKnown: () => void }): Expense {
  const app = useAppStore()
  const auth = useAuthStore()
  const cashbox = useCashboxStore()

  // The money may have left the box with its answer lost: the box's expenses above its newest
  // movement before the send tell whether it did.
  const expense: ChangeKind<ExpenseSend, CashboxCreateAnswer, CashTransaction[], Mark> = {
    name: 'expense',
    label: 'Create expense error:',
    mark: async () => newestMovementMark(await cashbox.readMovements(NEWEST_MOVEMENT_QUERY)),
    send: (sent) => cashbox.createExpense(sent.payments, sent.comment),
    readBack: async (sent, mark) => {
      const movements = await cashbox.readMovements(readBackQuery('expense', sent))
      return movements ? heldExpense(movements, sent, mark, auth.user) : NOT_KNOWN
    },
    describe: describeMovements,
    done: async (_sent, result) => {
      app.showToast(t('cashbox.messages.expenseCreated'), 'success')
      events.saved()
      // The store refreshes the balance after an answer; a read-back has not.
      if (result.via === 'readBack') await cashbox.refreshBalance()
    },
  }

  const lane = useChanges('cashbox:expense')
  void lane.resume([expense]).then((result) => {
    if (result === 'unknown') events.stillNotKnown()
  })

  const save = (form: ExpenseForm) =>
    lane.run(expense, () => ({
      payments: expensePayments(form.payments),
      comment: form.comment,
      at: Date.now(),
      known: cashbox.transactions.map((movement) => movement.id),
    }))

  return { lane, save }
}
