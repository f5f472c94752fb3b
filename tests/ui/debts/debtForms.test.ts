import { describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import {
  canPay,
  canSaveClient,
  clientBody,
  clientFormFor,
  repaymentBaseline,
  repaymentHolding,
  repaymentMark,
  repaymentBody,
  repaymentFormFor,
  repaymentHold,
  type RepaymentForm,
} from '@/pages/debts/debtForms'
import { debtForRoute, paidShare, plusSign, saleLabel } from '@/pages/debts/debtView'
import type { Debt } from '@/core/types/debts'

describe('repayment form', () => {
  // The service sends the remainder as decimal text.
  const debt = { remaining: '70000.00' }
  const form = (patch: Partial<RepaymentForm>): RepaymentForm => ({ ...repaymentFormFor(debt), payment_type_id: 1, ...patch })

  it('opens with the whole remainder and nothing else chosen', () => {
    expect(repaymentFormFor(debt)).toEqual({ amount: 70000, payment_type_id: null, notes: '' })
  })

  it.each([
    { name: 'the whole remainder', patch: {}, ok: true },
    { name: 'part of it', patch: { amount: 1 }, ok: true },
    { name: 'a fraction below the remainder', patch: { amount: 69999.99 }, ok: true },
    { name: 'one unit more than owed', patch: { amount: 70001 }, ok: false },
    { name: 'a fraction more than owed', patch: { amount: 70000.01 }, ok: false },
    { name: 'more than owed, typed as text', patch: { amount: '70001' }, ok: false },
    { name: 'zero', patch: { amount: 0 }, ok: false },
    { name: 'a negative amount', patch: { amount: -5 }, ok: false },
    { name: 'an empty field', patch: { amount: '' }, ok: false },
    { name: 'a cleared field', patch: { amount: null }, ok: false },
    { name: 'no payment type', patch: { payment_type_id: null }, ok: false },
  ])('$name: pay enabled $ok', ({ patch, ok }) => {
    expect(canPay(form(patch), debt)).toBe(ok)
  })

  // Pay is disabled; the line beside it says why, the amount's own field too when it is the amount.
  it.each([
    { name: 'one unit more than owed', patch: { amount: 70001 }, hold: { key: 'validation.atMost', params: { max: '70\u00a0000' } } },
    { name: 'an empty field', patch: { amount: null }, hold: { key: 'validation.fillIn', params: { fields: 'Сумма платежа' } } },
    { name: 'zero', patch: { amount: '0' }, hold: { key: 'validation.paymentAboveZero' } },
    { name: 'a text that is no figure', patch: { amount: '7e4' }, hold: { key: 'validation.notANumber' } },
    { name: 'no payment type', patch: { payment_type_id: null }, hold: { key: 'validation.choosePaymentType' } },
    { name: 'the whole remainder with a type', patch: {}, hold: null },
  ])('$name: says $hold', ({ patch, hold }) => {
    expect(repaymentHold(form(patch), debt)).toEqual(hold)
  })

  const typed = fc.oneof(
    fc.integer({ min: -1000, max: 100_000_000 }).map((mills) => mills / 1000),
    fc.integer({ min: 0, max: 100_000 }).map(String),
    fc.constantFrom<RepaymentForm['amount']>(null, '', ' ', '70 000,001', '69 999,5', 'abc', Number.NaN),
  )
  test.prop([typed, fc.constantFrom(null, 1, 2), fc.constantFrom('70000.00', '0.50', '0.00', '125000.125')])(
    'pay is held with a reason exactly when it cannot be sent',
    (amount, payment_type_id, remaining) => {
      const values = { amount, payment_type_id, notes: '' }
      expect(repaymentHold(values, { remaining }) === null).toBe(canPay(values, { remaining }))
    },
  )

  it('never pays a settled debt', () => {
    expect(canPay(form({ amount: 1 }), { remaining: '0.00' })).toBe(false)
  })

  it('sends the amount as a number', () => {
    expect(repaymentBody(form({ amount: '2500.5', payment_type_id: 3, notes: 'наличными' }))).toEqual({
      amount: 2500.5,
      payment_type_id: 3,
      notes: 'наличными',
    })
  })
})

describe('client form', () => {
  it('copies the client, missing texts as empty ones', () => {
    expect(clientFormFor({ id: 1, name: 'Азиз', phone: '+998901234500', phone2: null, notes: undefined })).toEqual({
      name: 'Азиз',
      phone: '+998901234500',
      phone2: '',
      notes: '',
    })
  })

  it.each([
    [{ name: 'Азиз', phone: '+998' }, true],
    [{ name: '   ', phone: '+998' }, false],
    [{ name: 'Азиз', phone: ' ' }, false],
  ])('%o may be saved: %s', (patch, ok) => {
    expect(canSaveClient({ ...clientFormFor(null), ...patch })).toBe(ok)
  })

  // The service keeps every key it is not sent: an emptied text must go as "" to be cleared.
  const stored = { phone2: '+998712345678', notes: 'Постоянный гость' }
  it.each([
    ['both emptied', stored, { phone2: '', notes: '' }, { phone2: '', notes: '' }],
    ['both emptied down to blanks', stored, { phone2: '  ', notes: '\n' }, { phone2: '', notes: '' }],
    ['one changed, one emptied', stored, { phone2: '+998 71 000', notes: '' }, { phone2: '+998 71 000', notes: '' }],
    ['never filled and left empty', { phone2: null, notes: '' }, { phone2: '', notes: '' }, {}],
    ['never filled, now typed', { phone2: null, notes: undefined }, { phone2: '+998 71', notes: 'VIP ' }, { phone2: '+998 71', notes: 'VIP ' }],
    ['no stored client at hand', null, { phone2: '', notes: 'VIP' }, { notes: 'VIP' }],
  ])('%s: sends the name and phone as typed and %o', (_, client, typed, optional) => {
    const form = { name: 'Азиз ', phone: ' +998 90', ...typed }
    expect(clientBody(form, client)).toStrictEqual({ name: 'Азиз ', phone: ' +998 90', ...optional })
  })
})

describe('debt view figures', () => {
  it.each([
    [{ amount: '200000.00', paid_amount: '40000.00' }, 20],
    [{ amount: '3', paid_amount: '2' }, 67],
    [{ amount: '0.00', paid_amount: '0.00' }, 0],
    [{ amount: 150, paid_amount: 150 }, 100],
  ])('%o is %i%% paid', (debt, share) => {
    expect(paidShare(debt)).toBe(share)
  })

  it.each([
    [{ id: 7, receipt_number: 'R-000007' }, 'R-000007'],
    [{ id: 7, receipt_number: '' }, '#7'],
  ])('sale %o is labelled %s', (sale, label) => {
    expect(saleLabel(sale)).toBe(label)
  })

  it.each([
    ['40000.00', '+'],
    [0, ''],
    ['0.00', ''],
  ])('repayment of %s carries "%s"', (amount, sign) => {
    expect(plusSign(amount)).toBe(sign)
  })

  it('shows a held debt only on its own address', () => {
    const held = { id: 4 } as Debt
    expect(debtForRoute(held, 4)).toBe(held)
    expect(debtForRoute(held, 5)).toBeNull()
    expect(debtForRoute(null, 4)).toBeNull()
  })
})

describe('reading back a debt after its repayment lost its answer', () => {
  const cash = { id: 1, name: 'Наличные' } as NonNullable<import('@/core/types/debts').DebtPayment['payment_type']>
  const card = { id: 2, name: 'Карта' } as typeof cash
  const ME = { id: 4, name: 'Кассир' }
  const OTHER = { id: 5, name: 'Менеджер' }
  const paid = (id: number, amount: string, type = cash, notes: string | null = null, user: { id?: number; name: string } | null = ME) =>
    ({ id, created_at: '', amount, payment_type: type, notes, user })
  const before = { id: 1, amount: '100000.00', paid_amount: '20000.00', remaining: '80000.00', payments: [paid(1, '20000.00')] } as unknown as Debt
  // Read just before the send: the debt then had payment #1.
  const MARK = repaymentMark(before)!
  const sent = { amount: 30000, payment_type_id: 1, notes: 'второй' }
  // null: the mark could not be read.
  const verdict = (now: Partial<Debt>, mark: typeof MARK | null = MARK, shown = before) =>
    repaymentHolding({ ...before, ...now }, sent, repaymentBaseline(shown), mark ?? undefined, ME).held

  it.each<[string, Partial<Debt>, boolean | null]>([
    ['a new payment of ours of that amount, type and notes', { paid_amount: '50000.00', payments: [paid(1, '20000.00'), paid(2, '30000.00', cash, 'второй')] }, true],
    ['no new payment', {}, false],
    ['a new payment of another amount', { payments: [paid(1, '20000.00'), paid(2, '29000.00', cash, 'второй')] }, false],
    ['a new payment of another type', { payments: [paid(1, '20000.00'), paid(2, '30000.00', card, 'второй')] }, false],
    ['the old payment only, even of that amount', { payments: [paid(1, '30000.00', cash, 'второй')] }, false],
    ['a new payment with other notes', { payments: [paid(1, '20000.00'), paid(2, '30000.00', cash, 'первый')] }, false],
    ['a new payment whose notes the service trimmed', { payments: [paid(1, '20000.00'), paid(2, '30000', cash, ' второй ')] }, true],
    ['another new payment first, then ours', { payments: [paid(1, '20000.00'), paid(2, '5000.00'), paid(3, '30000.00', cash, 'второй')] }, true],
    ['a new payment naming its type by id only', { payments: [paid(1, '20000.00'), { id: 2, created_at: '', amount: '30000.00', payment_type_id: 1, notes: 'второй', user: ME }] as never }, true],
    ['the same repayment made by another user', { payments: [paid(1, '20000.00'), paid(2, '30000.00', cash, 'второй', OTHER)] }, false],
    ['another user’s and ours: ours', { payments: [paid(1, '20000.00'), paid(2, '30000.00', cash, 'второй', OTHER), paid(3, '30000.00', cash, 'второй')] }, true],
    ['two of ours alike: the person says which', { payments: [paid(1, '20000.00'), paid(2, '30000.00', cash, 'второй'), paid(3, '30000.00', cash, 'второй')] }, null],
    ['one alike whose maker is not given', { payments: [paid(1, '20000.00'), paid(2, '30000.00', cash, 'второй', null)] }, null],
    ['a debt read without its payments cannot tell', { payments: undefined }, null],
  ])('%s → %s', (_name, now, holds) => {
    expect(verdict(now)).toBe(holds)
  })

  it('a payment the debt had before the send is never ours, even when the screen did not show it', () => {
    const shownEarlier = { ...before, payments: [] } as unknown as Debt
    const markLater = repaymentMark({ payments: [paid(1, '20000.00'), paid(2, '30000.00', cash, 'второй')] } as unknown as Debt)!
    expect(verdict({ payments: [paid(1, '20000.00'), paid(2, '30000.00', cash, 'второй')] }, markLater, shownEarlier)).toBe(false)
  })

  it.each<[string, Partial<Debt>, boolean | null]>([
    ['a new payment of ours goes to the person', { payments: [paid(1, '20000.00'), paid(2, '30000.00', cash, 'второй')] }, null],
    ['one the screen showed is not ours', { payments: [paid(1, '30000.00', cash, 'второй')] }, false],
    ['another user’s is not ours', { payments: [paid(1, '20000.00'), paid(2, '30000.00', cash, 'второй', OTHER)] }, false],
  ])('no mark could be read: %s', (_name, now, holds) => {
    expect(verdict(now, null)).toBe(holds)
  })

  it('a repayment without notes is matched by a payment the service keeps without them', () => {
    const now = { ...before, payments: [paid(1, '20000.00'), paid(2, '30000.00', cash, null)] }
    expect(repaymentHolding(now, { amount: 30000, payment_type_id: 1 }, repaymentBaseline(before), MARK, ME).held).toBe(true)
    expect(repaymentHolding(now, { amount: 30000, payment_type_id: 1, notes: '' }, repaymentBaseline(before), MARK, ME).held).toBe(true)
  })

  it('keeps of the debt only what the read-back compares: plain data that survives a reload', () => {
    expect(repaymentBaseline(before)).toEqual({ paid_amount: '20000.00', payment_ids: ['1'] })
    expect(JSON.parse(JSON.stringify(repaymentBaseline({ ...before, payments: undefined })))).toEqual({ paid_amount: '20000.00', payment_ids: null })
    expect(JSON.parse(JSON.stringify(MARK))).toEqual({ newest: 1, ids: ['1'] })
  })
})
