import { afterEach, describe, expect, it } from 'vitest'
import {
  formatDateLabel,
  formatDateTime,
  formatDateTimeOrDash,
  formatDateTimePlain,
  formatDateTimeWithSeconds,
  formatMoney,
  isNativeShell,
  todayInTashkent,
} from '@/core/format'

const NBSP = '\u00A0'

describe('formatMoney', () => {
  it.each([
    [1234567.5, `1${NBSP}234${NBSP}567,5`],
    ['25000.00', `25${NBSP}000`],
    [999, '999'],
    [0.12345, '0,123'],
    [15000.456, `15${NBSP}000,456`],
    [-1500, `-1${NBSP}500`],
    ['12.5', '12,5'],
    ['12.5 kg', '12,5'],
    [null, '0'],
    [undefined, '0'],
    ['abc', '0'],
    ['', '0'],
    [Number.NaN, '0'],
  ])('%j gives %j', (value, expected) => {
    expect(formatMoney(value)).toBe(expected)
  })
})

describe('date formatting', () => {
  const originalTz = process.env.TZ
  afterEach(() => {
    process.env.TZ = originalTz
  })

  it('shows the clock of the computer, not of Tashkent', () => {
    process.env.TZ = 'Europe/Berlin'
    expect(formatDateTime('2025-12-14T16:08:05Z')).toBe('14.12.2025, 17:08')
    expect(formatDateTimeWithSeconds('2025-12-14T16:08:05Z')).toBe('14.12.2025, 17:08:05')
    expect(formatDateTimePlain('2025-12-14T16:08:05Z')).toBe('14.12.2025, 17:08:05')
  })

  it('handles missing and unreadable values', () => {
    expect(formatDateTimeOrDash(null)).toBe('-')
    expect(formatDateTimeOrDash(undefined)).toBe('-')
    expect(formatDateTime('not a date')).toBe('Invalid Date')
    expect(formatDateTimeWithSeconds('soon')).toBe('Invalid Date')
  })

  it('reads a day label as local midnight', () => {
    process.env.TZ = 'America/New_York'
    expect(formatDateLabel('2025-03-05')).toBe('05.03.2025')
  })

  it('counts today in Tashkent whatever the local zone', () => {
    process.env.TZ = 'America/Los_Angeles'
    expect(todayInTashkent(new Date('2025-12-14T20:30:00Z'))).toBe('2025-12-15')
    expect(todayInTashkent(new Date('2025-12-14T18:59:59Z'))).toBe('2025-12-14')
  })
})

describe('isNativeShell', () => {
  afterEach(() => {
    delete window.__VELMORA__
    delete window.__VELMORA_INTERNALS__
    delete window.__VELMORA_IPC__
  })

  it('is false in a plain browser', () => {
    expect(isNativeShell()).toBe(false)
  })

  it.each(['__VELMORA__', '__VELMORA_INTERNALS__', '__VELMORA_IPC__'] as const)('is true with %s', (name) => {
    ;(window as unknown as Record<string, unknown>)[name] = {}
    expect(isNativeShell()).toBe(true)
  })
})
