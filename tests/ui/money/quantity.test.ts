import { describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { MAX_QUANTITY, readTypedQuantity, steppedQuantity } from '@/core/money'

describe('typed quantities', () => {
  it.each([
    { typed: null, reading: { kind: 'empty' } },
    { typed: '', reading: { kind: 'empty' } },
    { typed: '250', reading: { kind: 'quantity', value: 250 } },
    { typed: 1, reading: { kind: 'quantity', value: 1 } },
    { typed: String(MAX_QUANTITY), reading: { kind: 'quantity', value: MAX_QUANTITY } },
    { typed: '0.5', reading: { kind: 'problem', problem: 'notWhole' } },
    { typed: '250.5', reading: { kind: 'problem', problem: 'notWhole' } },
    { typed: '0', reading: { kind: 'problem', problem: 'belowOne' } },
    { typed: '-3', reading: { kind: 'problem', problem: 'belowOne' } },
    { typed: '1000000000000', reading: { kind: 'problem', problem: 'tooLarge' } },
    { typed: Number.NaN, reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '2x', reading: { kind: 'problem', problem: 'notANumber' } },
    // as the screen writes a figure
    { typed: '1 000', reading: { kind: 'quantity', value: 1000 } },
    { typed: '1\u00a0000\u00a0000', reading: { kind: 'quantity', value: MAX_QUANTITY } },
    { typed: '1 000 001', reading: { kind: 'problem', problem: 'tooLarge' } },
    { typed: '250,0', reading: { kind: 'quantity', value: 250 } },
    { typed: '0,5', reading: { kind: 'problem', problem: 'notWhole' } },
    { typed: '250,5', reading: { kind: 'problem', problem: 'notWhole' } },
    { typed: '10 00', reading: { kind: 'problem', problem: 'notANumber' } },
    // no exponent, no other way of writing a number
    { typed: '1e3', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '0x10', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: 'Infinity', reading: { kind: 'problem', problem: 'notANumber' } },
    { typed: '2,5,0', reading: { kind: 'problem', problem: 'notANumber' } },
  ])('$typed → $reading', ({ typed, reading }) => {
    expect(readTypedQuantity(typed)).toEqual(reading)
  })

  test.prop([fc.oneof(fc.double({ noNaN: false }), fc.integer(), fc.string(), fc.constant(null))])(
    'a quantity that is taken is whole and in range',
    (typed) => {
      const reading = readTypedQuantity(typed)
      if (reading.kind === 'quantity') {
        expect(Number.isInteger(reading.value)).toBe(true)
        expect(reading.value).toBeGreaterThanOrEqual(1)
        expect(reading.value).toBeLessThanOrEqual(MAX_QUANTITY)
      }
    },
  )

  test.prop([fc.integer({ min: -5, max: MAX_QUANTITY + 5 }), fc.constantFrom(1 as const, -1 as const)])(
    'a step of the ± buttons never leaves the range',
    (quantity, step) => {
      const next = steppedQuantity(quantity, step)
      if (next !== null) expect(readTypedQuantity(next)).toEqual({ kind: 'quantity', value: quantity + step })
    },
  )

  it('the minus button stops at 1 and the plus button at the bound', () => {
    expect(steppedQuantity(1, -1)).toBeNull()
    expect(steppedQuantity(2, -1)).toBe(1)
    expect(steppedQuantity(MAX_QUANTITY, 1)).toBeNull()
  })
})
