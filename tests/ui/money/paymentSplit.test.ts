import { describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import {
  addedRow,
  choosableTypes,
  completionDebtFields,
  debtInput,
  emptyDebtForm,
  followedAmount,
  isPaymentValid,
  paymentHold,
  paymentsToSend,
  readTypedAmount,
  rowGaps,
  rowProblems,
  splitFigures,
  splitResult,
  startingRows,
  toMills,
  type DebtFormState,
  type PaymentRow,
  type PaymentSplitVariant,
  VARIANTS,
} from '@/core/money'
import { messages } from '@/locales'

const CASH = 1
const CARD = 2
const row = (payment_type_id: number | null, amount: PaymentRow['amount']): PaymentRow => ({ payment_type_id, amount })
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
    // Nothing due: no row counts, whatever it holds.
    { name: 'untyped row with an amount while nothing is due', due: 0, rows: [row(null, 100)], expect: { counter: true, completion: true, room: true } },
    // Money taken back in a row lowers the paid sum shown, but would never be sent.
    { name: 'a negative row makes up an overpayment', due: 45000, rows: [row(CASH, 55000), row(CARD, -10000)], expect: { counter: false, completion: false, room: false } },
    { name: 'a negative row deepens a debt', due: 50000, rows: [row(CASH, 30000), row(CARD, '-10000')], f: { clientPhone: '901234567', clientName: 'Ali' }, lookup: nobody, expect: { counter: false, completion: false, room: false } },
    { name: 'a negative row while nothing is due', due: 0, rows: [row(CASH, -10000)], expect: { counter: true, completion: true, room: true } },
    { name: 'hidden rows while nothing is due', due: 0, rows: [row(CASH, 200000), row(CARD, 147000)], expect: { counter: true, completion: true, room: true } },
    // Money finer than it is shown, or a text that is no number, is never sent.
    { name: 'a row finer than three decimals covering the due', due: 27000, rows: [row(CASH, '27000.0004')], expect: { counter: false, completion: false, room: false } },
    { name: 'a row of 0.0004 with a debtor', due: 50000, rows: [row(CASH, '0.0004')], f: { clientPhone: '901234567', clientId: 7 }, lookup: found, expect: { counter: false, completion: false, room: false } },
    { name: 'a row that is no number', due: 50000, rows: [row(CASH, 50000), row(CARD, Number.NaN)], expect: { counter: false, completion: false, room: false } },
    { name: 'three decimals are money as shown', due: 27000.125, rows: [row(CASH, '27000.125')], expect: { counter: true, completion: true, room: true } },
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
    { due: 50000, paid: ['0.0004'], mode: true, debt: 50000 },
  ])('due $due, paid $paid → debt mode $mode, debt $debt', ({ due, paid, mode, debt }) => {
    const figures = splitFigures(due, paid.map((a) => row(CASH, a)))
    expect(figures.debtMode).toBe(mode)
    expect(figures.debtAmount).toBe(debt)
  })
})

describe('what is sent', () => {
  it.each(['counter', 'completion', 'room'] as const)('%s: while nothing is due no row counts and none is sent', (variant) => {
    const rows = [row(CASH, 30000), row(CARD, 20000)]
    expect(splitFigures(0, rows)).toMatchObject({ rows: [], paid: 0, debtMode: false })
    expect(splitResult(variant, 0, rows, form())).toEqual({ payments: [], debtMode: false, debtAmount: 0 })
  })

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
    { variant: 'counter' as const, r: row(CASH, 16200), due: 0, amount: 0 },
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


describe('what is sent equals what is shown', () => {
  const variants = fc.constantFrom<PaymentSplitVariant>('counter', 'completion', 'room')
  const amount = fc.oneof(
    fc.integer({ min: 0, max: 500_000_000 }).map((mills) => mills / 1000),
    fc.integer({ min: 0, max: 500_000 }).map(String),
    fc.integer({ min: 0, max: 500_000_000 }).map((mills) => (mills / 1000).toFixed(4) + '1'),
    fc.constantFrom<PaymentRow['amount']>(null, '', Number.NaN, -1000, '0.0004'),
  )
  const rows = fc.array(fc.record({ payment_type_id: fc.constantFrom(null, CASH, CARD, 3), amount }), { maxLength: 3 })
  const due = fc.oneof(fc.constant(0), fc.integer({ min: 0, max: 300_000_000 }).map((mills) => mills / 1000))
  const debtor = fc.record({
    f: fc.constantFrom<Partial<DebtFormState>>({}, { clientPhone: '901234567', clientId: 7 }, { clientPhone: '901234567', clientName: 'Ali' }),
    lookup: fc.constantFrom(none, found, nobody),
  })

  test.prop([variants, due, rows, debtor])('a confirmation sends the paid sum and leaves the debt that the panel shows', (variant, owed, typed, { f, lookup }) => {
    fc.pre(isPaymentValid({ variant, due: owed, rows: typed, form: form(f), lookup }))
    const figures = splitFigures(owed, typed)
    const result = splitResult(variant, owed, typed, form(f))
    const sentMills = result.payments.reduce((sum, p) => sum + toMills(p.amount), 0)
    expect(sentMills).toBe(toMills(figures.paid))
    expect(result.debtMode).toBe(figures.debtMode)
    expect(result.debtAmount).toBe(figures.debtAmount)
    if (figures.debtMode) expect(toMills(result.debtAmount)).toBe(toMills(owed) - sentMills)
    else expect(result.debtAmount).toBe(0)
    if (owed === 0) expect(result.payments).toEqual([])
    for (const payment of result.payments) {
      // Each amount sent is one the panel shows: three decimals at most, as it was typed.
      expect(Number.isInteger(toMills(payment.amount)) && toMills(payment.amount) / 1000 === payment.amount).toBe(true)
      expect(payment.amount).toBeGreaterThan(0)
      expect(readTypedAmount(payment.amount)).toEqual({ kind: 'amount', value: payment.amount })
    }
  })

  test.prop([variants, due, rows])('a row added takes the rest still owed, never below 0', (variant, owed, typed) => {
    const added = addedRow(variant, owed, typed)
    if (variant === 'room') expect(added).toEqual(row(null, null))
    else expect(added.amount).toBe(Math.max(0, splitFigures(owed, typed).rest))
  })

  // With the debtor known and nothing overpaid, only the rows can hold the confirmation back.
  const knownDebtor = { f: { clientPhone: '901234567', clientId: 7, clientName: 'Ali' }, lookup: found }
  const someRows = fc.array(fc.record({ payment_type_id: fc.constantFrom(null, CASH, CARD), amount }), { minLength: 1, maxLength: 3 })
  test.prop([variants, due, someRows])('a row says what it lacks exactly when the rows hold the confirmation back', (variant, owed, typed) => {
    fc.pre(splitFigures(owed, typed).balance !== 'over')
    const valid = isPaymentValid({ variant, due: owed, rows: typed, form: form(knownDebtor.f), lookup: knownDebtor.lookup })
    const said = rowGaps(variant, owed, typed).some((gap) => gap.type || gap.amount) || rowProblems(typed).some((p) => p !== null && owed > 0)
    expect(said).toBe(!valid)
  })
})

describe('what holds the confirmation back, said beside its button', () => {
  it.each([
    { name: 'money in a row without a type', variant: 'counter', due: 50000, rows: [row(CASH, 30000), row(null, 20000)], hold: 'paymentType' },
    { name: 'the one row emptied of its type', variant: 'completion', due: 50000, rows: [row(null, 50000)], hold: 'paymentType' },
    { name: 'a typed row of 0 and nothing else', variant: 'counter', due: 50000, rows: [row(CASH, 0)], hold: 'aboveZero' },
    { name: 'a room row with a type and no amount', variant: 'room', due: 50000, rows: [row(CASH, null)], hold: 'aboveZero' },
    { name: 'an amount that is no figure', variant: 'counter', due: 50000, rows: [row(CASH, '5e4')], hold: 'amountProblem' },
    { name: 'a part paid, no phone for the debt', variant: 'counter', due: 50000, rows: [row(CASH, 30000)], hold: 'debtPhone' },
    { name: 'a part paid, phone typed, nobody found or named', variant: 'counter', due: 50000, rows: [row(CASH, 30000)], f: { clientPhone: '901234567' }, lookup: nobody, hold: 'debtName' },
    { name: 'room: a phone of 8 digits', variant: 'room', due: 50000, rows: [], f: { clientPhone: '90 123 456', clientName: 'Ali' }, lookup: nobody, hold: 'debtPhone' },
    { name: 'room: the search has not answered', variant: 'room', due: 50000, rows: [], f: { clientPhone: '901234567', clientName: 'Ali' }, lookup: none, hold: 'debtSearch' },
    { name: 'room: nobody found, no name', variant: 'room', due: 50000, rows: [], f: { clientPhone: '901234567' }, lookup: nobody, hold: 'debtName' },
    { name: 'paid 500 above the due', variant: 'counter', due: 100000, rows: [row(CASH, 100500)], hold: 'overpaid' },
    { name: 'no row at all (no payment types)', variant: 'counter', due: 50000, rows: [], hold: 'noPayment' },
    { name: 'paid exactly', variant: 'completion', due: 100000, rows: [row(CASH, 100000)], hold: null },
  ] as Array<{ name: string; variant: PaymentSplitVariant; due: number; rows: PaymentRow[]; f?: Partial<DebtFormState>; lookup?: typeof none; hold: string | null }>)(
    '$variant: $name → $hold',
    ({ variant, due, rows, f, lookup, hold }) => {
      expect(paymentHold({ variant, due, rows, form: form(f), lookup: lookup ?? none })).toBe(hold)
    },
  )

  const variants = fc.constantFrom<PaymentSplitVariant>('counter', 'completion', 'room')
  const amount = fc.oneof(
    fc.integer({ min: 0, max: 200_000_000 }).map((mills) => mills / 1000),
    fc.constantFrom<PaymentRow['amount']>(null, '', 0, Number.NaN, -1000, '0.0004'),
  )
  const rows = fc.array(fc.record({ payment_type_id: fc.constantFrom(null, CASH, CARD), amount }), { maxLength: 3 })
  const due = fc.oneof(fc.constant(0), fc.integer({ min: 0, max: 200_000_000 }).map((mills) => mills / 1000))
  // The line beside the button sends the cashier to a row; the row it names says so under itself.
  test.prop([variants, due, rows])('a row named by the line says what it lacks under its own fields', (variant, owed, typed) => {
    const hold = paymentHold({ variant, due: owed, rows: typed, form: form(), lookup: none })
    const gaps = rowGaps(variant, owed, typed)
    if (hold === 'paymentType') expect(gaps.some((gap) => gap.type)).toBe(true)
    if (hold === 'aboveZero') expect(gaps.some((gap) => gap.amount)).toBe(true)
    if (hold === 'amountProblem') expect(rowProblems(typed).some((problem) => problem !== null)).toBe(true)
    if (hold === 'noPayment') expect(typed).toEqual([])
  })
})

describe('what a row lacks', () => {
  it.each([
    { name: 'an added row holding the rest, no type', variant: 'counter', rows: [row(CASH, 30000), row(null, 20000)], gaps: ['', 'type'] },
    { name: 'an added row holding nothing, no type', variant: 'counter', rows: [row(CASH, 50000), row(null, 0)], gaps: ['', ''] },
    { name: 'nothing paid: each row lacks what would pay', variant: 'completion', rows: [row(CASH, ''), row(null, null)], gaps: ['amount', 'type'] },
    { name: 'a room row with an amount, no type', variant: 'room', rows: [row(null, 10000)], gaps: ['type'] },
    { name: 'a room row with a type, no amount', variant: 'room', rows: [row(CASH, null)], gaps: ['amount'] },
    { name: 'an empty room row: the whole due may become debt', variant: 'room', rows: [row(null, null)], gaps: [''] },
  ] as const)('$variant: $name', ({ variant, rows, gaps }) => {
    const said = rowGaps(variant, 50000, [...rows]).map((gap) => (gap.type ? 'type' : gap.amount ? 'amount' : ''))
    expect(said).toEqual(gaps)
    expect(rowGaps(variant, 0, [...rows]).every((gap) => !gap.type && !gap.amount)).toBe(true)
  })
})

describe('the variants table', () => {
  // The table's texts are keys, read only when the panel is drawn: a key missing from one
  // language would show as the key itself.
  const keys = Object.entries(VARIANTS).flatMap(([variant, rules]) =>
    Object.entries(rules.texts).flatMap(([use, key]) => (key === null ? [] : [[variant, use, key] as const])),
  )
  const lookUp = (tree: unknown, key: string) => key.split('.').reduce<unknown>((node, part) => (node as Record<string, unknown> | undefined)?.[part], tree)

  it.each(Object.keys(messages))('names only texts %s has', (code) => {
    for (const [variant, use, key] of keys) {
      expect({ variant, use, key, text: typeof lookUp(messages[code as keyof typeof messages], key) }).toEqual({ variant, use, key, text: 'string' })
    }
  })
})

