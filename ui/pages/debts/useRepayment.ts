// A repayment of one debt, owned by the page that shows the debt: its lane outlives the dialog, so
// a repayment not known yet stays on the page (with "check again") while the dialog is closed.
import type { Ref, ShallowRef } from 'vue'
import { t } from '@/core/i18n'
import type { Debt, DebtPayBody, DebtPayment } from '@/core/types/debts'
import { NOT_KNOWN } from '@/core/changes/outcome'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { useDebtsStore } from '@/core/stores/debts'
import type { ChangeKind, ChangeLane, ChangeResult } from '@/composables/useChanges'
import { repaymentBaseline, repaymentBody, repaymentHolding, repaymentMark, type RepaymentBaseline, type RepaymentForm } from './debtForms'
import { useRecordLane } from '@/composables/useRecordLane'
import type { Mark } from '@/core/records/marks'

interface RepaymentSent {
  debtId: number
  /** What the screen showed: judged against when the mark could not be read. */
  before: RepaymentBaseline
  body: DebtPayBody
}

export interface Repayment {
  lane: ShallowRef<ChangeLane>
  pay: (debt: Debt, form: RepaymentForm) => Promise<ChangeResult>
}

/**
 * `debt` names the debt the lane is for; while a repayment of it is not known the lane stays with
 * it, whatever debt is opened next. `paid` runs once a repayment is held; `stillNotKnown` when a
 * repayment left not known on an earlier visit is still not known.
 */
export function useRepayment(debt: Readonly<Ref<Debt | null>>, events: { paid: () => void; stillNotKnown: () => void }): Repayment {
  const app = useAppStore()
  const auth = useAuthStore()
  const debts = useDebtsStore()

  const repay: ChangeKind<RepaymentSent, Awaited<ReturnType<typeof debts.payDebt>>, DebtPayment, Mark> = {
    name: 'repay',
    label: 'Pay debt error:',
    mark: async (sent) => {
      const now = await debts.readDebt(sent.debtId)
      const mark = now ? repaymentMark(now) : null
      if (!mark) throw new Error('The debt was read without its payments')
      return mark
    },
    send: (sent) => debts.payDebt(sent.debtId, sent.body),
    readBack: async (sent, mark) => {
      const now = await debts.readDebt(sent.debtId)
      return now ? repaymentHolding(now, sent.body, sent.before, mark, auth.user) : NOT_KNOWN
    },
    describe: (payment) => ({
      record: payment.notes ? `#${payment.id} · ${payment.notes}` : `#${payment.id}`,
      at: payment.created_at,
      maker: payment.user?.name ?? null,
      amount: payment.amount,
    }),
    done: () => {
      app.showToast(t('debts.messages.paymentAccepted'), 'success')
      events.paid()
    },
  }

  let pinned: string | null = null
  let current: ShallowRef<ChangeLane> | undefined
  const lane = useRecordLane(
    () => {
      // A repayment not known keeps the lane on its debt.
      if (pinned !== null && current?.value.unsettled.value) return pinned
      pinned = debt.value ? `debt:${debt.value.id}` : null
      return pinned
    },
    [repay],
    events.stillNotKnown,
  )
  current = lane

  const pay = (shown: Debt, form: RepaymentForm) =>
    lane.value.run(repay, () => ({ debtId: shown.id, before: repaymentBaseline(shown), body: repaymentBody(form) }))

  return { lane, pay }
}
