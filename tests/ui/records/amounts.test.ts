import { describe, expect, it } from 'vitest'
import { readAmount } from '@/core/types/money'
import { lineCost } from '@/core/records/weighedGoods'
import { balanceOfPaymentType, discountAmount, saleDue, typedNumber } from '@/core/records/amounts'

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
    ['1e3', 0],
    ['Infinity', 0],
    ['-250.5', -250.5],
  ])('%j → %d', (value, number) => {
    expect(readAmount(value as never)).toBe(number)
  })
})

describe('typed numbers and discounts', () => {
  it.each([
    ['', null, 0],
    [null, null, 0],
    ['5000', 5000, 5000],
    [5000, 5000, 5000],
    ['-5000', -5000, 0],
    [-5000, -5000, 0],
    ['12abc', null, 0],
    [Number.POSITIVE_INFINITY, null, 0],
  ])('%j reads as %j, as a discount %d', (typed, number, discount) => {
    expect(typedNumber(typed)).toBe(number)
    expect(discountAmount(typed)).toBe(discount)
  })
})

describe('line cost', () => {
  it.each([
    ['weighed 45000 a kilogram, 250 g', 45000, 250, true, 11250],
    ['weighed, price as text', '45000.00', 250, true, 11250],
    ['pieces 8000 × 3', 8000, 3, false, 24000],
    ['pieces, price as text', '8000.00', 3, false, 24000],
    ['weighed 1 g keeps its fraction', 45000, 1, true, 45],
  ])('%s', (_, price, quantity, weighed, cost) => {
    expect(lineCost(price, quantity, weighed)).toBe(cost)
  })
})

describe('sale due amount', () => {
  it.each([
    [{ subtotal: '100000.00', service_fee: 10000, discount: '5000' }, 105000],
    [{ subtotal: 1000, service_fee: 0, discount: 5000 }, 0],
    [{ subtotal: 1000, service_fee: undefined as never, discount: null as never }, 1000],
  ])('%o → %d', (sale, due) => {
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
