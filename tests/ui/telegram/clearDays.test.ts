import { describe, expect, it } from 'vitest'
import { clearDays } from '@/pages/telegram/clearDays'

describe('days of a clearing', () => {
  it.each([
    [30, 30],
    ['1', 1],
    ['365', 365],
    [' 7 ', 7],
    ['007', 7],
    ['0', null],
    [0, null],
    ['-3', null],
    [-3, null],
    ['1.5', null],
    [1.5, null],
    ['1e3', null],
    ['', null],
    [null, null],
    ['abc', null],
    ['1&days=0', null],
    ['99999999999999999999', null],
  ])('%o → %o', (entered, days) => {
    expect(clearDays(entered)).toBe(days)
  })
})
