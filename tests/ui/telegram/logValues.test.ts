import { describe, expect, it } from 'vitest'
import { durationText, jsonText, plainOrDash, statusColor, statusText, userInitial } from '@/pages/telegram/logValues'

describe('log value forms', () => {
  it.each([
    [null, '-'],
    [undefined, '-'],
    [0, '0ms'],
    [0.25, '250ms'],
    [0.0004, '0ms'],
    [0.1236, '124ms'],
    [1, '1.00s'],
    [1.5, '1.50s'],
    [12.345, '12.35s'],
    ['0.5', '500ms'],
    ['slow', '-'],
  ])('duration %j is shown as %s', (seconds, text) => {
    expect(durationText(seconds)).toBe(text)
  })

  it.each([
    [200, '200', 'success'],
    [299, '299', 'success'],
    [300, '300', 'error'],
    [199, '199', 'error'],
    [429, '429', 'error'],
    [0, '-', 'error'],
    [null, '-', 'error'],
    [undefined, '-', 'error'],
  ])('status %j reads %s in the %s colour', (status, text, color) => {
    expect([statusText(status), statusColor(status)]).toEqual([text, color])
  })

  it.each([
    [-1001234567890, '-1001234567890'],
    ['@kitchen', '@kitchen'],
    ['', '-'],
    [null, '-'],
    [0, '0'],
  ])('chat %j is shown as %s', (chat, text) => {
    expect(plainOrDash(chat)).toBe(text)
  })

  it('writes data as JSON indented by two blanks', () => {
    expect(jsonText({ chat_id: 5, text: 'Привет', entities: [1] })).toBe('{\n  "chat_id": 5,\n  "text": "Привет",\n  "entities": [\n    1\n  ]\n}')
    expect(jsonText(null)).toBe('null')
    expect(jsonText('plain')).toBe('"plain"')
  })

  it('shows what JSON cannot write as plain text instead of failing', () => {
    const cycle: Record<string, unknown> = { a: 1 }
    cycle.self = cycle
    expect(jsonText(cycle)).toBe('[object Object]')
    expect(jsonText(10n)).toBe('10')
    expect(jsonText(undefined)).toBe('undefined')
  })

  it.each([
    [{ name: 'Kamola Karimova' }, 'K'],
    [{ name: 'Рустам' }, 'Р'],
    [{ name: '😀 Smile' }, '😀'],
    [{ name: '' }, 'S'],
    [null, 'S'],
  ])('user %j has the avatar letter %s', (user, letter) => {
    expect(userInitial(user)).toBe(letter)
  })
})
