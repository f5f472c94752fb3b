// The repayment and the client correction against a service that may do the work and lose its
// answer, and read-backs that may fail: whatever is pressed, the debt never takes the repayment
// twice, "Платёж принят" comes once and only for a repayment the debt holds, and something can
// always be pressed.
import { afterEach, beforeEach, describe, expect, vi } from 'vitest'
import { computed, defineComponent, h, type PropType } from 'vue'
import { fc, test } from '@fast-check/vitest'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import type { Client, Debt, DebtPayment } from '@/core/types/debts'
import { debtsApi } from '@/core/api/debts'
import { clientsApi } from '@/core/api/clients'
import { useAppStore } from '@/core/stores/app'
import { usePaymentTypesStore } from '@/core/stores/paymentTypes'
import RepaymentDialog from '@/pages/debts/RepaymentDialog.vue'
import { useRepayment } from '@/pages/debts/useRepayment'
import ChangeCheck from '@/components/ChangeCheck.vue'
import { useAuthStore } from '@/core/stores/auth'
import ClientEditDialog from '@/pages/debts/ClientEditDialog.vue'
import { ANSWERS, ANSWER_NAMES, DIALOG_PRESSES, failed, holdClock, kept, mountScreen, pressThroughDialog, script, settle, typeInto, type AnswerName, type Screen, WHOLE_RUN } from './lostAnswers'
import { CASH } from '../records/builders'

const CLIENT: Client = { id: 2, name: 'Дилноза', phone: '+998935557788', phone2: '', notes: '', total_debt: '160000.00', debts_count: 1 }

beforeEach(() => {
  sessionStorage.clear()
  holdClock()
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

const CASHIER = { id: 3, name: 'Кассир' }

/** The debt page around its repayment dialog: the repayment's lane is the page's, shown there while the dialog is closed. */
const RepaymentHost = defineComponent({
  props: { modelValue: Boolean, debt: { type: Object as PropType<Debt | null>, default: null } },
  emits: ['update:modelValue', 'paid'],
  setup(props, { emit }) {
    const repayment = useRepayment(computed(() => props.debt), {
      paid: () => {
        emit('update:modelValue', false)
        emit('paid')
      },
      stillNotKnown: () => emit('update:modelValue', true),
    })
    return () => [
      props.modelValue ? null : h(ChangeCheck, { lane: repayment.lane.value }),
      h(RepaymentDialog, { modelValue: props.modelValue, debt: props.debt, repayment, 'onUpdate:modelValue': (open: boolean) => emit('update:modelValue', open) }),
    ]
  },
})

/** A fresh sign-in's stores: the payment types loaded, the toasts counted. */
function freshStores() {
  const pinia = createPinia()
  setActivePinia(pinia)
  useAuthStore().user = { ...CASHIER, permissions: [], roles: [] } as never
  usePaymentTypesStore().paymentTypes = [CASH]
  const toast = vi.spyOn(useAppStore(), 'showToast')
  return { pinia, successes: () => toast.mock.calls.filter(([, type]) => type === 'success').length }
}

/** The debt as the service holds it: it takes every repayment it is sent while it does the work. */
function debtService(answers: AnswerName[], readBacks: boolean[]) {
  const payments: DebtPayment[] = []
  const debt = (): Debt => {
    const paid = payments.reduce((sum, p) => sum + Number(p.amount), 0)
    return {
      id: 4, status: 'partial', status_label: 'Частично оплачен', amount: '1000000.00', paid_amount: String(paid), remaining: String(1_000_000 - paid),
      created_at: '2025-12-14T09:00:00Z', client: CLIENT, payments: [...payments],
    }
  }
  const answer = script(answers)
  const readBack = script(readBacks)
  vi.spyOn(debtsApi, 'payDebt').mockImplementation((_id, body) => {
    const behaviour = ANSWERS[answer()]
    if (behaviour.works) {
      payments.push({
        id: 50 + payments.length, created_at: '', amount: String(body.amount), payment_type: { ...CASH, id: body.payment_type_id }, notes: body.notes ?? null, user: CASHIER,
      })
    }
    return behaviour.answer({ debt: debt() }) as never
  })
  vi.spyOn(debtsApi, 'getDebt').mockImplementation(() => (readBack() ? Promise.resolve({ success: true, debt: debt() }) : Promise.reject(failed())) as never)
  return { payments, debt }
}

describe('a repayment whose answer may be lost', () => {
  test.prop([
    fc.array(fc.constantFrom(...ANSWER_NAMES), { minLength: 1, maxLength: 8 }),
    fc.array(fc.boolean(), { minLength: 1, maxLength: 8 }),
    fc.array(fc.constantFrom(...DIALOG_PRESSES), { minLength: 1, maxLength: 14 }),
  ], { numRuns: 25 })('is taken once at most, accepted once when taken, and never leaves the cashier without a control', async (answers, readBacks, presses) => {
    // Each run on a clean device: a change an earlier run left kept is not this run's.
    localStorage.clear()
    const service = debtService(answers, readBacks)
    let { pinia, successes } = freshStores()
    let paid = 0
    let dialog!: Screen

    const open = async () => {
      await dialog.setProps({ modelValue: true, debt: service.debt() })
      await settle()
      // The cashier picks the payment type; the amount opens as what is owed.
      dialog.findAllComponents({ name: 'VSelect' })[0].vm.$emit('update:modelValue', CASH.id)
      await settle()
    }
    const visit = async (stores: Pinia, shown: boolean) => {
      dialog = mountScreen(RepaymentHost, stores, {
        modelValue: false,
        debt: service.debt(),
        'onUpdate:modelValue': (now: boolean) => dialog.setProps({ modelValue: now }),
        onPaid: () => {
          paid++
          void dialog.setProps({ debt: service.debt() })
        },
      })
      await settle()
      if (shown && !dialog.props('modelValue')) await open()
    }
    await visit(pinia, true)

    await pressThroughDialog({
      presses,
      buttons: { send: 'repayment-pay', cancel: 'repayment-cancel' },
      dialog: () => dialog,
      open,
      // Away and back (a reload keeps the session): the same user, the stores afresh.
      revisit: async () => {
        dialog.unmount()
        ;({ pinia, successes } = freshStores())
        await visit(pinia, false)
      },
      holds: () => {
        expect(service.payments.length).toBeLessThanOrEqual(1)
        expect(paid).toBeLessThanOrEqual(service.payments.length)
      },
      done: () => paid > 0,
    })
    // Settled, the dialog and the debt agree.
    if (!kept()) expect(paid).toBe(service.payments.length)
    expect(successes()).toBe(paid)
    dialog.unmount()
  }, WHOLE_RUN)
})

describe('a client correction whose answer may be lost', () => {
  test.prop([
    fc.array(fc.constantFrom(...ANSWER_NAMES), { minLength: 1, maxLength: 8 }),
    fc.array(fc.constantFrom(...DIALOG_PRESSES), { minLength: 1, maxLength: 14 }),
  ], { numRuns: 25 })('is told saved once, only once the service holds it, and something can always be pressed', async (answers, presses) => {
    localStorage.clear()
    let held: Client = { ...CLIENT }
    const answer = script(answers)
    const put = vi.spyOn(clientsApi, 'updateClient').mockImplementation((_id, body) => {
      const behaviour = ANSWERS[answer()]
      if (behaviour.works) held = { ...held, ...body }
      return behaviour.answer({ client: held }) as never
    })
    let { pinia, successes } = freshStores()
    let saved = 0
    let dialog!: Screen
    const open = async () => {
      await dialog.setProps({ modelValue: true })
      await settle()
      await typeInto('[data-test="client-name"] input', 'Дилноза Юсупова-Каримова')
    }
    const visit = async (stores: Pinia) => {
      dialog = mountScreen(ClientEditDialog, stores, {
        modelValue: false,
        client: held,
        'onUpdate:modelValue': (now: boolean) => dialog.setProps({ modelValue: now }),
        onSaved: () => saved++,
      })
      await settle()
    }
    await visit(pinia)
    await open()

    await pressThroughDialog({
      presses,
      buttons: { send: 'client-save', cancel: 'client-cancel' },
      dialog: () => dialog,
      open,
      revisit: async () => {
        dialog.unmount()
        ;({ pinia, successes } = freshStores())
        await visit(pinia)
      },
      holds: () => {
        expect(saved).toBeLessThanOrEqual(1)
        if (saved > 0) expect(held.name).toBe('Дилноза Юсупова-Каримова')
      },
      done: () => saved > 0,
    })
    expect(successes()).toBe(saved)
    // A PUT is the same when sent again, so a lost one is checked by sending it once more: each press
    // of save or "check again", and each later visit, sends at most twice, never more.
    expect(put.mock.calls.length).toBeLessThanOrEqual(2 * (presses.length + 1))
    dialog.unmount()
  }, WHOLE_RUN)
})
