import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import {
  completionDebtFields,
  debtAmount,
  debtInput,
  emptyDebtForm,
  followedAmount,
  isDebtMode,
  isPaymentValid,
  paidSum,
  paymentsToSend,
  startingRows,
  choosableTypes,
  type DebtFormState,
  type PaymentRow,
  type PaymentSplitVariant,
} from '@/components/paymentSplit'
import { createClientPhoneSearch, type DebtSearchState } from '@/components/clientPhoneSearch'
import type { ClientSearchResult as ClientSearchAnswer } from '@/core/types/debts'

const CASH = 1
const CARD = 2
const row = (payment_type_id: number | null, amount: number | string | null): PaymentRow => ({ payment_type_id, amount })
const form = (patch: Partial<DebtFormState> = {}) => ({ ...emptyDebtForm(), ...patch })
const none = { found: false, notFound: false }
const found = { found: true, notFound: false }
const nobody = { found: false, notFound: true }

describe('validity of the confirm button', () => {
  type Case = {
    name: string
    due: number
    rows: PaymentRow[]
    f?: Partial<DebtFormState>
    lookup?: { found: boolean; notFound: boolean }
    expect: Partial<Record<PaymentSplitVariant, boolean>>
  }
  const cases: Case[] = [
    { name: 'nothing due, no rows', due: 0, rows: [], expect: { counter: true, completion: true, room: true } },
    { name: 'two typed rows cover the due amount', due: 50000, rows: [row(CASH, 30000), row(CARD, 20000)], expect: { counter: true, completion: true, room: true } },
    { name: 'amounts typed as text are summed as numbers', due: 50000, rows: [row(CASH, '30000'), row(CARD, '20000')], expect: { counter: true, completion: true, room: true } },
    { name: 'overpaid by 0.005', due: 100000, rows: [row(CASH, 100000.005)], expect: { counter: true, completion: false, room: true } },
    { name: 'overpaid by 0.01', due: 100000, rows: [row(CASH, 100000.01)], expect: { counter: true, completion: false, room: true } },
    { name: 'overpaid by 500', due: 100000, rows: [row(CASH, 100500)], expect: { counter: false, completion: false, room: true } },
    { name: 'short by 0.005 without a debtor', due: 100000, rows: [row(CASH, 99999.995)], expect: { counter: false, completion: false, room: false } },
    { name: 'short, phone typed, new client named', due: 50000, rows: [row(CASH, 30000)], f: { clientPhone: ' 901234567 ', clientName: 'Ali' }, lookup: nobody, expect: { counter: true, completion: true, room: true } },
    { name: 'short, phone typed, nobody named', due: 50000, rows: [row(CASH, 30000)], f: { clientPhone: '901234567', clientName: '  ' }, lookup: nobody, expect: { counter: false, completion: false, room: false } },
    { name: 'short, client found', due: 50000, rows: [row(CASH, 30000)], f: { clientPhone: '901234567', clientId: 7, clientName: 'Vali' }, lookup: found, expect: { counter: true, completion: true, room: true } },
    { name: 'short, name typed but no phone', due: 50000, rows: [row(CASH, 30000)], f: { clientName: 'Ali' }, lookup: none, expect: { counter: false, completion: false, room: false } },
    { name: 'room: name typed before any search answered', due: 50000, rows: [row(CASH, 30000)], f: { clientPhone: '901234567', clientName: 'Ali' }, lookup: none, expect: { room: false } },
    { name: 'room: new client with a phone of 8 digits', due: 50000, rows: [row(CASH, 30000)], f: { clientPhone: '90-123-456', clientName: 'Ali' }, lookup: nobody, expect: { room: false } },
    { name: 'whole amount as debt of a found client, no rows', due: 50000, rows: [], f: { clientPhone: '901234567', clientId: 7 }, lookup: found, expect: { counter: false, completion: false, room: true } },
    { name: 'whole amount as debt, one empty row', due: 50000, rows: [row(null, null)], f: { clientPhone: '901234567', clientId: 7 }, lookup: found, expect: { counter: false, completion: false, room: true } },
    { name: 'room: a typed row without amount', due: 50000, rows: [row(CASH, null)], f: { clientPhone: '901234567', clientId: 7 }, lookup: found, expect: { room: false } },
    { name: 'room: a row with amount 0', due: 50000, rows: [row(CASH, 0)], f: { clientPhone: '901234567', clientId: 7 }, lookup: found, expect: { room: false } },
    { name: 'untyped row with an amount beside a full row', due: 50000, rows: [row(CASH, 50000), row(null, 10)], expect: { counter: false, completion: false, room: false } },
    { name: 'untyped row covering the whole amount', due: 50000, rows: [row(null, 50000)], expect: { counter: false, completion: false, room: false } },
    { name: 'untyped row holding the rest of a debt', due: 50000, rows: [row(CASH, 30000), row(null, 5000)], f: { clientPhone: '901234567', clientName: 'Ali' }, lookup: nobody, expect: { counter: false, completion: false, room: false } },
    { name: 'untyped row with amount 0', due: 50000, rows: [row(CASH, 50000), row(null, 0)], expect: { counter: true, completion: true, room: false } },
    { name: 'untyped row with an amount while nothing is due', due: 0, rows: [row(null, 100)], expect: { counter: false, completion: false, room: true } },
  ]
  const variants: PaymentSplitVariant[] = ['counter', 'completion', 'room']
  const table = cases.flatMap((c) =>
    variants.filter((v) => c.expect[v] !== undefined).map((variant) => ({ ...c, variant, valid: c.expect[variant]! })),
  )
  it.each(table)('$variant: $name → $valid', ({ variant, due, rows, f, lookup, valid }) => {
    expect(isPaymentValid({ variant, due, rows, form: form(f), lookup: lookup ?? none })).toBe(valid)
  })
})

describe('debt mode', () => {
  it.each([
    { due: 50000, paid: [30000], mode: true, debt: 20000 },
    { due: 100000, paid: [99999.995], mode: true, debt: 0.005 },
    { due: 100000, paid: [100000.005], mode: false, debt: 0 },
    { due: 0.3, paid: [0.1, 0.2], mode: false, debt: 0 },
    { due: 0, paid: [], mode: false, debt: 0 },
    { due: 50000, paid: [], mode: true, debt: 50000 },
  ])('due $due, paid $paid → debt mode $mode, debt $debt', ({ due, paid, mode, debt }) => {
    const sum = paidSum(paid.map((a) => row(CASH, a)))
    expect(isDebtMode(due, sum)).toBe(mode)
    expect(debtAmount(due, sum)).toBe(debt)
  })
})

describe('what is sent', () => {
  it('sends only typed rows above 0, as numbers, in row order', () => {
    expect(paymentsToSend([row(CARD, '20000.5'), row(null, 5), row(CASH, 0), row(CASH, 10000)])).toEqual([
      { payment_type_id: CARD, amount: 20000.5 },
      { payment_type_id: CASH, amount: 10000 },
    ])
  })

  it.each([
    {
      name: 'found client',
      f: { clientPhone: '901234567', clientId: 7, clientName: 'Vali', clientNotes: 'x', debtNotes: 'till Friday' },
      debt: { client_id: 7, notes: 'till Friday' },
      flat: { client_id: 7, debt_notes: 'till Friday' },
    },
    {
      name: 'new client, empty extras left out',
      f: { clientPhone: ' 901234567 ', clientName: ' Ali ' },
      debt: { client_name: 'Ali', client_phone: '901234567' },
      flat: { client_name: ' Ali ', client_phone: ' 901234567 ' },
    },
    {
      name: 'new client with second phone and notes',
      f: { clientPhone: '901234567', clientName: 'Ali', clientPhone2: ' 911111111 ', clientNotes: ' regular ', debtNotes: 'n' },
      debt: { client_name: 'Ali', client_phone: '901234567', client_phone2: '911111111', client_notes: 'regular', notes: 'n' },
      flat: { client_name: 'Ali', client_phone: '901234567', client_phone2: ' 911111111 ', client_notes: ' regular ', debt_notes: 'n' },
    },
  ])('$name', ({ f, debt, flat }) => {
    expect(debtInput(form(f))).toEqual(debt)
    expect(completionDebtFields(form(f))).toEqual(flat)
  })
})

describe('rows', () => {
  it.each([
    { variant: 'counter' as const, due: 50000, first: CASH, rows: [row(CASH, 50000)] },
    { variant: 'counter' as const, due: 50000, first: null, rows: [] },
    { variant: 'completion' as const, due: 50000, first: null, rows: [row(null, 50000)] },
    { variant: 'completion' as const, due: 0, first: CASH, rows: [] },
    { variant: 'room' as const, due: 50000, first: CASH, rows: [row(null, null)] },
  ])('$variant opens with due $due and first type $first', ({ variant, due, first, rows }) => {
    expect(startingRows(variant, due, first)).toEqual(rows)
  })

  it.each([
    { variant: 'counter' as const, r: row(CASH, 1), due: 0, amount: undefined },
    { variant: 'counter' as const, r: row(CASH, 1), due: 700, amount: 700 },
    { variant: 'completion' as const, r: row(CASH, 1), due: 0, amount: 0 },
    { variant: 'room' as const, r: row(null, 1), due: 700, amount: undefined },
    { variant: 'room' as const, r: row(CASH, 1), due: 0, amount: null },
    { variant: 'room' as const, r: row(CASH, 1), due: 700, amount: 700 },
  ])('$variant: a lone row follows due $due → $amount', ({ variant, r, due, amount }) => {
    expect(followedAmount(variant, r, due)).toBe(amount)
  })

  it('offers each payment type to one row only', () => {
    const types = [{ id: CASH }, { id: CARD }, { id: 3 }]
    const rows = [row(CASH, 1), row(CARD, 1), row(null, 1)]
    expect(choosableTypes(types, rows, 0).map((t) => t.id)).toEqual([CASH, 3])
    expect(choosableTypes(types, rows, 2).map((t) => t.id)).toEqual([3])
  })
})

describe('phone search', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  const client = (id: number, name: string) => ({ id, name, phone: '', phone2: 'p2-' + id, notes: 'n-' + id, total_debt: 0, debts_count: 0 })
  const setup = (variant: PaymentSplitVariant) => {
    const state: DebtSearchState = { form: emptyDebtForm(), foundClient: null, warning: null, notFound: false }
    const answers = new Map<string, (a: ClientSearchAnswer) => void>()
    const search = vi.fn((phone: string) => new Promise<ClientSearchAnswer>((resolve) => answers.set(phone, resolve)))
    const ctl = createClientPhoneSearch(variant, state, search)
    const type = (phone: string) => {
      state.form.clientPhone = phone
      ctl.onPhoneInput()
    }
    return { state, search, answers, type }
  }

  it.each(['counter', 'completion', 'room'] as const)('%s: 8 characters start nothing, the ninth searches 500 ms later', (variant) => {
    const { search, type } = setup(variant)
    type('90123456')
    vi.advanceTimersByTime(1000)
    expect(search).not.toHaveBeenCalled()
    type('901234567')
    vi.advanceTimersByTime(499)
    expect(search).not.toHaveBeenCalled()
    vi.advanceTimersByTime(1)
    expect(search).toHaveBeenCalledWith('901234567')
  })

  it('room: searches by the digits alone', () => {
    const { search, type } = setup('room')
    type('+998 (90) 123')
    vi.advanceTimersByTime(500)
    expect(search).not.toHaveBeenCalled()
    type('+998 (90) 1234')
    vi.advanceTimersByTime(500)
    expect(search).toHaveBeenCalledWith('998901234')
  })

  it.each(['counter', 'completion', 'room'] as const)('%s: a late answer for an older phone is dropped', async (variant) => {
    const { state, search, answers, type } = setup(variant)
    type('901234567')
    vi.advanceTimersByTime(500)
    type('901234568')
    vi.advanceTimersByTime(500)
    expect(search).toHaveBeenCalledTimes(2)
    answers.get('901234568')!({ found: true, client: client(2, 'New') })
    await vi.runAllTimersAsync()
    answers.get('901234567')!({ found: true, client: client(1, 'Old') })
    await vi.runAllTimersAsync()
    expect(state.form.clientId).toBe(2)
    expect(state.foundClient?.name).toBe('New')
  })

  it('typing again within 500 ms replaces the scheduled search', () => {
    const { search, type } = setup('counter')
    type('901234567')
    vi.advanceTimersByTime(300)
    type('9012345678')
    vi.advanceTimersByTime(500)
    expect(search).toHaveBeenCalledTimes(1)
    expect(search).toHaveBeenCalledWith('9012345678')
  })

  it.each([
    { variant: 'counter' as const, kept: { clientName: '', clientPhone2: '', clientNotes: '' } },
    { variant: 'room' as const, kept: { clientName: 'Ali', clientPhone2: '911', clientNotes: 'cn' } },
  ])('$variant: editing the phone after a new client was typed', ({ variant, kept }) => {
    const { state, type } = setup(variant)
    Object.assign(state.form, { clientName: 'Ali', clientPhone2: '911', clientNotes: 'cn', debtNotes: 'dn' })
    state.notFound = true
    type('90')
    expect(state.form).toMatchObject({ ...kept, debtNotes: 'dn', clientId: null })
    expect(state.notFound).toBe(false)
  })

  it('fills the form from a found client and keeps the warning', async () => {
    const { state, answers, type } = setup('counter')
    type('901234567')
    vi.advanceTimersByTime(500)
    answers.get('901234567')!({ found: true, client: client(5, 'Vali'), warning: 'owes a lot' })
    await vi.runAllTimersAsync()
    expect(state.form).toMatchObject({ clientId: 5, clientName: 'Vali', clientPhone2: 'p2-5', clientNotes: 'n-5' })
    expect(state.warning).toBe('owes a lot')
  })

  it.each([
    { variant: 'counter' as const, notFound: false },
    { variant: 'room' as const, notFound: true },
  ])('$variant: a failed search → not-found flag $notFound', async ({ variant, notFound }) => {
    const state: DebtSearchState = { form: emptyDebtForm(), foundClient: null, warning: null, notFound: false }
    const error = vi.spyOn(console, 'error').mockImplementation(() => {})
    const ctl = createClientPhoneSearch(variant, state, () => Promise.reject(new Error('down')))
    state.form.clientPhone = '901234567'
    ctl.onPhoneInput()
    await vi.runAllTimersAsync()
    expect(state.notFound).toBe(notFound)
    expect(state.form.clientId).toBeNull()
    expect(error).toHaveBeenCalledWith('Client search error:', 'down')
    error.mockRestore()
  })
})
