import { describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import {
  MAX_AMOUNT,
  amountText,
  balanceOfPaymentType,
  lineCost,
  readAmount,
  readDiscount,
  readTypedAmount,
  saleDue,
  sumMoney,
  toMills,
} from '@/core/money'

describe('reading service amounts', () => {
  it.each([
    [12000, 12000],
    ['12000.00', 12000],
    [' 150.5 ', 150.5],
    [null, 0],
    [undefined, 0],
    ['', 0],
    ['abc', 0],
    [Number.NaN, 0],
    // only a text that is wholly a number is one
    ['12abc', 0],
    ['1 000.50', 0],
    ['1,5', 0],
    ['0x10', 0],
    ['Infinity', 0],
    // finite, but its thousandths are not: shown as 0, so counted as 0
    ['5e305', 0],
    [1e306, 0],
    ['-250.5', -250.5],
    // counted with the three decimals it is shown with
    ['0.0004', 0],
    ['49999.9996', 50000],
    [0.1 + 0.2, 0.3],
  ])('%j → %d', (value, number) => {
    expect(readAmount(value as never)).toBe(number)
  })

  // What a page shows of an amount is the figure it counts with.
  test.prop([fc.oneof(fc.double({ min: -1e9, max: 1e9, noNaN: true }), fc.string(), fc.constant(null))])(
    'the text shown reads back as the amount counted',
    (value) => {
      const shown = amountText(value).replace(/\u00a0/g, '').replace(',', '.')
      expect(readAmount(shown)).toBe(readAmount(value))
    },
  )
})

describe('typed amounts', () => {
  it.each([
    { typed: null, reading: { kind: 'empty' } },
    { typed: '', reading: { kind: 'empty' } },
    { typed: '  ', reading: { kind: 'empty' } },
    { typed: '5000', reading: { kind: 'amount', value: 5000 } },
    { typed: 5000, reading: { kind: 'amount', value: 5000 } },
    { typed: '27000.123', reading: { kind: 'amount', value: 27000.123 } },
    { typed: '27000.1230', reading: { kind: 'amount', value: 27000.123 } },
    { typed: '1e3', reading: { kind: 'amount', value: 1000 } },
    { typed: '-0', reading: { kind: 'amount', value: 0 } },
    { typed: '0.0004', reading: { kind: 'problem', problem: 'tooFine' } },
    { typed: '27000.0004', reading: { kind: 'problem', problem: 'tooFine' } },
    { typed: 0.0004, reading: { kind: 'problem', problem: 'tooFine' } },
    { typed: 1e-7, reading: { kind: 'problem', problem: 'tooFine' } },
    { typed: '5e-4', reading: { kind: 'problem', problem: 'tooFine' } },
    { typed: '-5000', reading: { kind: 'problem', problem: 'negative' } },
    { typed: -0.0004, reading: { kind: 'problem', problem: 'negative' } },
    { typed: Number.NaN, reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '12abc', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '1e400', reading: { kind: 'problem', problem: 'tooLarge' } },
    { typed: MAX_AMOUNT + 1, reading: { kind: 'problem', problem: 'tooLarge' } },
    { typed: String(MAX_AMOUNT), reading: { kind: 'amount', value: MAX_AMOUNT } },
    // above the bound and finer than shown: the bound is what the field says, told by the digits
    // typed, not by the double they round to
    { typed: `${MAX_AMOUNT}.0001`, reading: { kind: 'problem', problem: 'tooLarge' } },
    { typed: `${MAX_AMOUNT}.00001`, reading: { kind: 'problem', problem: 'tooLarge' } },
    { typed: `${MAX_AMOUNT}.000`, reading: { kind: 'amount', value: MAX_AMOUNT } },
    { typed: '0999999999999.0', reading: { kind: 'amount', value: MAX_AMOUNT } },
    { typed: '9.99999999999e11', reading: { kind: 'amount', value: MAX_AMOUNT } },
    { typed: '1e12', reading: { kind: 'problem', problem: 'tooLarge' } },
    { typed: '0.000000000001e24', reading: { kind: 'problem', problem: 'tooLarge' } },
    { typed: '0.0000000000001e24', reading: { kind: 'amount', value: 100_000_000_000 } },
    { typed: `${MAX_AMOUNT - 1}.9991`, reading: { kind: 'problem', problem: 'tooFine' } },
    { typed: `${MAX_AMOUNT - 1}.99999999`, reading: { kind: 'problem', problem: 'tooFine' } },
  ])('$typed → $reading', ({ typed, reading }) => {
    expect(readTypedAmount(typed)).toEqual(reading)
  })

  // Whatever is typed, a usable amount is exactly one with at most three decimals. A finer one
  // at the bound is also above it, and its field says so first: fewer decimals would not help.
  test.prop([fc.integer({ min: 0, max: toMills(MAX_AMOUNT) }), fc.integer({ min: 0, max: 3 })])(
    'an amount of whole thousandths is taken as typed, one finer is refused',
    (mills, extraZeros) => {
      const text = (mills / 1000).toFixed(3) + '0'.repeat(extraZeros)
      expect(readTypedAmount(text)).toEqual({ kind: 'amount', value: mills / 1000 })
      const finer = mills < toMills(MAX_AMOUNT) ? 'tooFine' : 'tooLarge'
      expect(readTypedAmount(text + '1')).toEqual({ kind: 'problem', problem: finer })
    },
  )
})

describe('discounts', () => {
  it.each([
    { name: 'empty counts 0', typed: '', subtotal: 18000, clamp: true, reading: { used: 0, problem: null, clampTo: null } },
    { name: 'within the subtotal', typed: '5000', subtotal: 18000, clamp: true, reading: { used: 5000, problem: null, clampTo: null } },
    { name: 'above the subtotal is lowered to it', typed: '180000', subtotal: 18000, clamp: true, reading: { used: 18000, problem: null, clampTo: 18000 } },
    { name: 'the room takes it as typed', typed: '400000', subtotal: 347000, clamp: false, reading: { used: 400000, problem: null, clampTo: null } },
    { name: 'below 0 is a problem, not 0 in silence', typed: '-5000', subtotal: 18000, clamp: true, reading: { used: 0, problem: 'negative', clampTo: null } },
    { name: 'not a number is a problem', typed: Number.NaN, subtotal: 18000, clamp: false, reading: { used: 0, problem: 'notANumber', clampTo: null } },
    { name: 'finer than shown is a problem', typed: '0.0004', subtotal: 18000, clamp: true, reading: { used: 0, problem: 'tooFine', clampTo: null } },
  ])('$name', ({ typed, subtotal, clamp, reading }) => {
    expect(readDiscount(typed, subtotal, clamp)).toEqual(reading)
  })
})

describe('sums', () => {
  test.prop([fc.array(fc.integer({ min: -toMills(MAX_AMOUNT), max: toMills(MAX_AMOUNT) }), { maxLength: 8 })])(
    'amounts of whole thousandths add up exactly, in any order',
    (mills) => {
      const amounts = mills.map((m) => m / 1000)
      const total = mills.reduce((a, b) => a + b, 0) / 1000
      expect(sumMoney(amounts)).toBe(total)
      expect(sumMoney([...amounts].reverse())).toBe(total)
    },
  )

  it.each([
    ['weighed 45000 a kilogram, 250 g', 45000, 250, true, 11250],
    ['weighed, price as text', '45000.00', 250, true, 11250],
    ['pieces 8000 × 3', 8000, 3, false, 24000],
    ['pieces, price as text', '8000.00', 3, false, 24000],
    ['weighed 1 g keeps its fraction', 45000, 1, true, 45],
    ['weighed to the three decimals shown', 12345.678, 7, true, 86.42],
  ])('line cost: %s', (_, price, quantity, weighed, cost) => {
    expect(lineCost(price, quantity, weighed)).toBe(cost)
  })

  it.each([
    [{ subtotal: '100000.00', service_fee: 10000, discount: '5000' }, 105000],
    [{ subtotal: 1000, service_fee: 0, discount: 5000 }, 0],
    [{ subtotal: 1000, service_fee: undefined as never, discount: null as never }, 1000],
  ])('sale due %o → %d', (sale, due) => {
    expect(saleDue(sale)).toBe(due)
  })
})

describe('balance of a payment type', () => {
  const balance = {
    total: { balance: 0, income: 0, expense: 0, encashment: 0 },
    by_payment_type: [
      { payment_type_id: 1, name: 'Cash', balance: '250000.00' },
      { payment_type_id: 2, name: 'Card', balance: 100 },
    ],
  }
  it.each([
    [1, 250000],
    [2, 100],
    [3, 0],
  ])('type %d → %d', (id, amount) => {
    expect(balanceOfPaymentType(balance, id)).toBe(amount)
  })
  it('is 0 before any balance is loaded', () => {
    expect(balanceOfPaymentType(null, 1)).toBe(0)
  })
})
