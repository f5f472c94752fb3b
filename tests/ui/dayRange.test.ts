import { describe, expect, it } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { dayDate, dayRange, dayRangeLabel, dayText } from '@/core/dayRange'

const calendarDay = fc
  .date({ min: new Date(2000, 0, 1), max: new Date(2099, 11, 31), noInvalidDate: true })
  .map((date) => dayText(date))

describe('the days of a date filter', () => {
  it('turns a picked date into the calendar day it shows, at any hour', () => {
    expect(dayText(new Date(2025, 11, 15))).toBe('2025-12-15')
    expect(dayText(new Date(2025, 11, 15, 23, 59))).toBe('2025-12-15')
    expect(dayText('2025-12-15')).toBe('2025-12-15')
  })

  test.prop([calendarDay])('a day shown in the calendar reads back as the same day', (day) => {
    expect(dayText(dayDate(day))).toBe(day)
  })

  test.prop([fc.array(calendarDay, { minLength: 1, maxLength: 6 })])('a range runs from the earliest to the latest day, in any order', (days) => {
    const sorted = [...days].sort()
    expect(dayRange(days)).toEqual({ from: sorted[0], to: sorted[sorted.length - 1] })
    expect(dayRange([...days].reverse())).toEqual(dayRange(days))
  })

  it.each([
    { days: [], label: 'Выберите дату' },
    { days: ['2025-12-14', '2025-12-14'], label: '14.12.2025' },
    { days: ['2025-12-20', '2025-12-15'], label: '15.12.2025 — 20.12.2025' },
  ])('labels $days as $label', ({ days, label }) => {
    expect(dayRange(days) === null).toBe(days.length === 0)
    expect(dayRangeLabel(days, 'Выберите дату')).toBe(label)
  })
})
