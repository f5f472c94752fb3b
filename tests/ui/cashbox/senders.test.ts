// The expense and the collection against a service that may do the work and lose its answer, and
// read-backs of the box's movements that may fail: whatever is pressed, the box pays the expense
// or is collected once at most, the success toast comes once and only for what the box holds,
// and something can always be pressed.
import { afterEach, beforeEach, describe, expect, vi } from 'vitest'
import { defineComponent, h } from 'vue'
import { fc, test } from '@fast-check/vitest'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import type { ListQuery } from '@/core/api/client'
import type { CashTransaction } from '@/core/types/debts'
import { cashboxApi } from '@/core/api/cashbox'
import { paymentTypesApi } from '@/core/api/paymentTypes'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { useCashboxStore } from '@/core/stores/cashbox'
import { usePaymentTypesStore } from '@/core/stores/paymentTypes'
import ExpenseDialog from '@/pages/cashbox/ExpenseDialog.vue'
import { useExpense } from '@/pages/cashbox/useExpense'
import ChangeCheck from '@/components/ChangeCheck.vue'
import CashboxPage from '@/pages/cashbox/CashboxPage.vue'
import { ANSWERS, ANSWER_NAMES, DIALOG_PRESSES, failed, holdClock, kept, mountScreen, press, pressable, pressThroughDialog, script, settle, typeInto, type AnswerName, type Screen, waitOutLanding, WHOLE_RUN } from '../debts/lostAnswers'
import { balance, CASH } from '../records/builders'

// Sales keep coming in: the box always holds money, so only the lock stops a second send.
const BALANCE = balance([{ payment_type_id: 1, name: 'Наличные', balance: '440000.00' }], {
  balance: '440000.00',
  income: '470000.00',
  expense: '30000.00',
  encashment: '0.00',
})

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

/** The cash-box page around its expense dialog: the expense's lane is the page's, shown there while the dialog is closed. */
const ExpenseHost = defineComponent({
  props: { modelValue: Boolean },
  emits: ['update:modelValue', 'saved'],
  setup(props, { emit }) {
    const expense = useExpense({
      saved: () => {
        emit('update:modelValue', false)
        emit('saved')
      },
      stillNotKnown: () => emit('update:modelValue', true),
    })
    return () => [
      props.modelValue ? null : h(ChangeCheck, { lane: expense.lane }),
      h(ExpenseDialog, { modelValue: props.modelValue, expense, 'onUpdate:modelValue': (open: boolean) => emit('update:modelValue', open) }),
    ]
  },
})

/** A fresh visit's stores, signed in as the same user: payment types and balance at hand, toasts counted. */
function freshStores() {
  const pinia = createPinia()
  setActivePinia(pinia)
  useAuthStore().user = { id: 1, name: 'Admin', permissions: [], roles: [] }
  usePaymentTypesStore().paymentTypes = [CASH]
  useCashboxStore().balanceData = BALANCE
  const toast = vi.spyOn(useAppStore(), 'showToast')
  return { pinia, successes: () => toast.mock.calls.filter(([, type]) => type === 'success').length }
}

/** The box as the service keeps it: every expense or collection it is sent while it does the work. */
function boxService(answers: AnswerName[], readBacks: boolean[]) {
  const movements: CashTransaction[] = []
  const answer = script(answers)
  const readBack = script(readBacks)
  const record = (type: 'expense' | 'encashment', amount: number, comment = '') => {
    const movement: CashTransaction = {
      id: 100 + movements.length, type, payment_type: CASH, amount: amount.toFixed(2), balance: '0.00', comment, user: { id: 1, name: 'Admin' },
      created_at: new Date().toISOString(),
    }
    movements.push(movement)
    return movement
  }
  vi.spyOn(cashboxApi, 'createExpense').mockImplementation((payments, comment) => {
    const behaviour = ANSWERS[answer()]
    const made = behaviour.works ? payments.map((p) => record('expense', p.amount, comment?.trim())) : []
    return behaviour.answer({ cashbox: made }) as never
  })
  vi.spyOn(cashboxApi, 'collectAll').mockImplementation(() => {
    const behaviour = ANSWERS[answer()]
    if (behaviour.works) record('encashment', 440000)
    return behaviour.answer({ total: '440000.00' }) as never
  })
  vi.spyOn(cashboxApi, 'getTransactions').mockImplementation((params?: ListQuery) => {
    const type = params?.['filter[type]']
    const list = { success: true, cashbox: movements.filter((m) => !type || m.type === type).reverse(), meta: { pagination: { total: movements.length } } }
    // The page's own list answers; a read-back (of one type) follows the script.
    return (!type || readBack() ? Promise.resolve(list) : Promise.reject(failed())) as never
  })
  vi.spyOn(cashboxApi, 'getBalance').mockResolvedValue({ success: true, balance: BALANCE } as never)
  vi.spyOn(paymentTypesApi, 'getAll').mockResolvedValue({ success: true, payment_types: [CASH] } as never)
  return { held: (type: string) => movements.filter((m) => m.type === type).length }
}

const runs = {
  answers: fc.array(fc.constantFrom(...ANSWER_NAMES), { minLength: 1, maxLength: 8 }),
  readBacks: fc.array(fc.boolean(), { minLength: 1, maxLength: 8 }),
}

describe('an expense whose answer may be lost', () => {
  test.prop([runs.answers, runs.readBacks, fc.array(fc.constantFrom(...DIALOG_PRESSES), { minLength: 1, maxLength: 14 })], {
    numRuns: 25,
  })('is paid out once at most, told once when paid, and never leaves the cashier without a control', async (answers, readBacks, presses) => {
    // Each run on a clean device: a change an earlier run left kept is not this run's.
    localStorage.clear()
    const service = boxService(answers, readBacks)
    let { pinia, successes } = freshStores()
    let saved = 0
    let dialog!: Screen
    const fill = async () => {
      dialog.findAllComponents({ name: 'VSelect' })[0].vm.$emit('update:modelValue', CASH.id)
      await settle()
      await typeInto('[data-test="expense-amount"] input', '15000')
      await typeInto('[data-test="expense-comment"] textarea', 'Хлеб')
    }
    const open = async () => {
      await dialog.setProps({ modelValue: true })
      await settle()
      await fill()
    }
    const visit = async (stores: Pinia) => {
      dialog = mountScreen(ExpenseHost, stores, {
        modelValue: false,
        'onUpdate:modelValue': (now: boolean) => dialog.setProps({ modelValue: now }),
        onSaved: () => saved++,
      })
      await settle()
    }
    await visit(pinia)
    await open()

    await pressThroughDialog({
      presses,
      buttons: { send: 'expense-save', cancel: 'expense-cancel' },
      dialog: () => dialog,
      open,
      revisit: async () => {
        dialog.unmount()
        ;({ pinia, successes } = freshStores())
        await visit(pinia)
      },
      holds: () => {
        expect(service.held('expense')).toBeLessThanOrEqual(1)
        expect(saved).toBeLessThanOrEqual(service.held('expense'))
      },
      done: () => saved > 0,
    })
    if (!kept()) expect(saved).toBe(service.held('expense'))
    expect(successes()).toBe(saved)
    dialog.unmount()
  }, WHOLE_RUN)
})

describe('a collection whose answer may be lost', () => {
  test.prop([runs.answers, runs.readBacks, fc.array(fc.constantFrom('collect', 'confirm', 'cancel', 'check', 'revisit', 'wait'), { minLength: 1, maxLength: 14 })], {
    numRuns: 25,
  })('empties the box once at most, told once when it did, and never leaves the cashier without a control', async (answers, readBacks, presses) => {
    // Each run on a clean device: a change an earlier run left kept is not this run's.
    localStorage.clear()
    const service = boxService(answers, readBacks)
    let { pinia, successes } = freshStores()
    let told = 0
    let page = mountScreen(CashboxPage, pinia)
    await settle()
    await press('cashbox-collect')

    for (const step of presses) {
      if (step === 'collect') await press('cashbox-collect')
      if (step === 'confirm') await press('confirm-ok')
      if (step === 'cancel') await press('confirm-cancel')
      if (step === 'check') await press('change-check-again')
      if (step === 'wait') await waitOutLanding()
      if (step === 'revisit') {
        told += successes()
        page.unmount()
        ;({ pinia, successes } = freshStores())
        page = mountScreen(CashboxPage, pinia)
        await settle()
      }
      expect(service.held('encashment')).toBeLessThanOrEqual(1)
      expect(told + successes()).toBeLessThanOrEqual(service.held('encashment'))
      expect(pressable('cashbox-collect') || pressable('confirm-ok') || pressable('change-check-again')).toBe(true)
      if (told + successes() > 0) break
    }
    if (!kept()) expect(told + successes()).toBe(service.held('encashment'))
    page.unmount()
  }, WHOLE_RUN)
})
