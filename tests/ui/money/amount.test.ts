import { describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import {
  MAX_AMOUNT,
  amountText,
  balanceOfPaymentType,
  discountMessage,
  lineCost,
  readAmount,
  readDiscount,
  readTypedAmount,
  saleDue,
  sumMoney,
  toMills,
  withoutUnit,
} from '@/core/money'
import { formatMoney } from '@/core/format'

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

const NBSP = '\u00a0'
const NNBSP = '\u202f'

describe('typed amounts', () => {
  it.each([
    // nothing typed yet
    { typed: null, reading: { kind: 'empty' } },
    { typed: '', reading: { kind: 'empty' } },
    { typed: '  ', reading: { kind: 'empty' } },
    { typed: NBSP, reading: { kind: 'empty' } },
    // a decimal comma or point, as the screen writes it or as a keypad gives it
    { typed: '5000', reading: { kind: 'amount', value: 5000 } },
    { typed: '0,5', reading: { kind: 'amount', value: 0.5 } },
    { typed: '0.5', reading: { kind: 'amount', value: 0.5 } },
    { typed: ',5', reading: { kind: 'amount', value: 0.5 } },
    { typed: '.5', reading: { kind: 'amount', value: 0.5 } },
    // half typed: the mark before its decimals
    { typed: '5,', reading: { kind: 'amount', value: 5 } },
    { typed: '27000,123', reading: { kind: 'amount', value: 27000.123 } },
    { typed: '27000.1230', reading: { kind: 'amount', value: 27000.123 } },
    { typed: '007', reading: { kind: 'amount', value: 7 } },
    // every blank between groups of three
    { typed: '1 000', reading: { kind: 'amount', value: 1000 } },
    { typed: `1${NBSP}000`, reading: { kind: 'amount', value: 1000 } },
    { typed: `1${NNBSP}000`, reading: { kind: 'amount', value: 1000 } },
    { typed: '1\u2009000', reading: { kind: 'amount', value: 1000 } },
    { typed: '1\u2007000', reading: { kind: 'amount', value: 1000 } },
    { typed: '1 000,5', reading: { kind: 'amount', value: 1000.5 } },
    { typed: '1 000.5', reading: { kind: 'amount', value: 1000.5 } },
    { typed: '53 999,5', reading: { kind: 'amount', value: 53999.5 } },
    { typed: `  1${NBSP}060${NBSP}495  `, reading: { kind: 'amount', value: 1060495 } },
    { typed: `12${NBSP}345${NNBSP}678,125`, reading: { kind: 'amount', value: 12345678.125 } },
    // a group that is not three digits, or two blanks, is a slip, not a figure
    { typed: '10 00', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '1 0000', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '1000 000', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '1  000', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '1 000 ,5', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '0,123 4', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '1\t000', reading: { kind: 'problem', problem: 'notANumber' } },
    // one decimal mark at most: the point is no group mark here, nor the comma
    { typed: '1.000,5', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '1,000.5', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '1,5,0', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '1..5', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: ',', reading: { kind: 'problem', problem: 'notANumber' } },
    // signs
    { typed: '+5000', reading: { kind: 'amount', value: 5000 } },
    { typed: '-0', reading: { kind: 'amount', value: 0 } },
    { typed: '-0,000', reading: { kind: 'amount', value: 0 } },
    { typed: '-5000', reading: { kind: 'problem', problem: 'negative' } },
    { typed: '\u22125 000', reading: { kind: 'problem', problem: 'negative' } },
    { typed: '-0,5', reading: { kind: 'problem', problem: 'negative' } },
    { typed: '-', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '+', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '- 5', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '--5', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '5-', reading: { kind: 'problem', problem: 'notANumber' } },
    // exponents, hexadecimal and the like are no money
    { typed: '1e3', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '1E3', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '5e-4', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '1e400', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '9.99999999999e11', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '0x10', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '0b11', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: 'Infinity', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: 'NaN', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '12abc', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '１２', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '٣', reading: { kind: 'problem', problem: 'notANumber' } },
    // the unit word is the field's to set aside, not the reader's
    { typed: '5 000 сум', reading: { kind: 'problem', problem: 'notANumber' } },
    // finer than shown
    { typed: '0.0004', reading: { kind: 'problem', problem: 'tooFine' } },
    { typed: '0,0004', reading: { kind: 'problem', problem: 'tooFine' } },
    { typed: '27 000,0004', reading: { kind: 'problem', problem: 'tooFine' } },
    { typed: '0,1230', reading: { kind: 'amount', value: 0.123 } },
    // the bound, told by the digits typed, not by the double they round to; above it and finer
    // than shown, the bound is what the field says
    { typed: String(MAX_AMOUNT), reading: { kind: 'amount', value: MAX_AMOUNT } },
    { typed: '999 999 999 999', reading: { kind: 'amount', value: MAX_AMOUNT } },
    { typed: '999 999 999 999,000', reading: { kind: 'amount', value: MAX_AMOUNT } },
    { typed: '0999999999999.0', reading: { kind: 'amount', value: MAX_AMOUNT } },
    { typed: `${MAX_AMOUNT}.0001`, reading: { kind: 'problem', problem: 'tooLarge' } },
    { typed: `${MAX_AMOUNT},00001`, reading: { kind: 'problem', problem: 'tooLarge' } },
    { typed: '1 000 000 000 000', reading: { kind: 'problem', problem: 'tooLarge' } },
    { typed: '9'.repeat(400), reading: { kind: 'problem', problem: 'tooLarge' } },
    { typed: `${MAX_AMOUNT - 1}.9991`, reading: { kind: 'problem', problem: 'tooFine' } },
    { typed: `${MAX_AMOUNT - 1},99999999`, reading: { kind: 'problem', problem: 'tooFine' } },
    // amounts the page put in the field itself
    { typed: 5000, reading: { kind: 'amount', value: 5000 } },
    { typed: 0.0004, reading: { kind: 'problem', problem: 'tooFine' } },
    { typed: 1e-7, reading: { kind: 'problem', problem: 'tooFine' } },
    { typed: -0.0004, reading: { kind: 'problem', problem: 'negative' } },
    { typed: Number.NaN, reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: MAX_AMOUNT + 1, reading: { kind: 'problem', problem: 'tooLarge' } },
    { typed: 1e21, reading: { kind: 'problem', problem: 'tooLarge' } },
  ])('$typed → $reading', ({ typed, reading }) => {
    expect(readTypedAmount(typed)).toEqual(reading)
  })

  // Whatever is typed, a usable amount is exactly one with at most three decimals. A finer one
  // at the bound is also above it, and its field says so first: fewer decimals would not help.
  test.prop([fc.integer({ min: 0, max: toMills(MAX_AMOUNT) }), fc.integer({ min: 0, max: 3 }), fc.constantFrom('.', ',')], {
    examples: [[0, 0, ','], [toMills(MAX_AMOUNT), 0, ','], [toMills(MAX_AMOUNT) - 1, 3, '.']],
  })(
    'an amount of whole thousandths is taken as typed, one finer is refused',
    (mills, extraZeros, mark) => {
      const text = (mills / 1000).toFixed(3).replace('.', mark) + '0'.repeat(extraZeros)
      expect(readTypedAmount(text)).toEqual({ kind: 'amount', value: mills / 1000 })
      const finer = mills < toMills(MAX_AMOUNT) ? 'tooFine' : 'tooLarge'
      expect(readTypedAmount(text + '1')).toEqual({ kind: 'problem', problem: finer })
    },
  )
})

describe('a figure copied from the screen', () => {
  const CURRENCY = ['сум', "so'm", 'сўм']
  const intlRu = new Intl.NumberFormat('ru', { maximumFractionDigits: 3 })
  const writers: Array<[string, (amount: number) => string]> = [
    ['amountText', amountText],
    ['formatMoney', formatMoney],
    ['Intl ru', (amount) => intlRu.format(amount)],
  ]
  const BOUNDS = [[0], [1], [toMills(MAX_AMOUNT) - 1], [toMills(MAX_AMOUNT)]] as [number][]

  describe.each(writers)('as %s writes it', (_, write) => {
    test.prop([fc.integer({ min: 0, max: toMills(MAX_AMOUNT) })], { examples: BOUNDS })('reads back as the amount it shows', (mills) => {
      expect(readTypedAmount(write(mills / 1000))).toEqual({ kind: 'amount', value: mills / 1000 })
    })

    test.prop([fc.integer({ min: 0, max: toMills(MAX_AMOUNT) }), fc.constantFrom(...CURRENCY), fc.constantFrom('', ' ', NBSP)], {
      examples: BOUNDS.map(([mills]) => [mills, 'сум', ' '] as [number, string, ' ']),
    })('with the currency word after it, in the field of that word', (mills, word, blank) => {
      expect(readTypedAmount(withoutUnit(`${write(mills / 1000)}${blank}${word}`, word))).toEqual({ kind: 'amount', value: mills / 1000 })
    })

    test.prop([fc.integer({ min: 1, max: toMills(MAX_AMOUNT) })], { examples: [[1], [toMills(MAX_AMOUNT)]] })(
      'below 0 it says so, never another amount',
      (mills) => {
        expect(readTypedAmount(write(-mills / 1000))).toEqual({ kind: 'problem', problem: 'negative' })
      },
    )

    test.prop([fc.integer({ min: toMills(MAX_AMOUNT) + 1, max: Number.MAX_SAFE_INTEGER })], {
      examples: [[toMills(MAX_AMOUNT) + 1], [Number.MAX_SAFE_INTEGER]],
    })('above the bound it says so', (mills) => {
      expect(readTypedAmount(write(mills / 1000))).toEqual({ kind: 'problem', problem: 'tooLarge' })
    })
  })

  it.each([
    ['53 999,5 сум', 'сум', '53 999,5'],
    [`53${NBSP}999,5${NBSP}сум`, 'сум', `53${NBSP}999,5`],
    ["45 000 so'm", "so'm", '45 000'],
    ['5сум', 'сум', '5'],
    ['5 СУМ ', 'сум', '5'],
    ['5 000 сум', undefined, '5 000 сум'],
    ['5 000 сум', '', '5 000 сум'],
    // only the field's own word, only after a figure, and only once
    ['5 kg', 'сум', '5 kg'],
    ['сум', 'сум', 'сум'],
    ['сум 5', 'сум', 'сум 5'],
    ['5 сум сум', 'сум', '5 сум сум'],
    ['5, сум', 'сум', '5, сум'],
  ])('%j in a field of %j reads as %j', (text, unit, figure) => {
    expect(withoutUnit(text, unit)).toBe(figure)
  })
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
    { name: 'typed as the screen writes it', typed: '1 000,5', subtotal: 18000, clamp: true, reading: { used: 1000.5, problem: null, clampTo: null } },
    { name: 'an exponent is a problem', typed: '1e3', subtotal: 18000, clamp: true, reading: { used: 0, problem: 'notANumber', clampTo: null } },
  ])('$name', ({ typed, subtotal, clamp, reading }) => {
    expect(readDiscount(typed, subtotal, clamp)).toEqual(reading)
  })

  // The field says why the figure counted is not the one typed; the room takes it as typed.
  it.each([
    { typed: '99999999', subtotal: 1060495, clamp: true, message: { key: 'validation.atMost', params: { max: `1${NBSP}060${NBSP}495` } } },
    { typed: '18000,5', subtotal: 18000, clamp: true, message: { key: 'validation.atMost', params: { max: `18${NBSP}000` } } },
    { typed: '18 000', subtotal: 18000, clamp: true, message: null },
    { typed: '400000', subtotal: 347000, clamp: false, message: null },
    { typed: '-5', subtotal: 18000, clamp: true, message: { key: 'validation.notNegative' } },
    { typed: '', subtotal: 18000, clamp: true, message: null },
  ])('the field of $typed against $subtotal says $message', ({ typed, subtotal, clamp, message }) => {
    expect(discountMessage(readDiscount(typed, subtotal, clamp))).toEqual(message)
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
