import { describe, expect, it } from 'vitest'
import {
  packDeliveryNotes,
  readDeliveryNotes,
  readReceiptDeliveryNotes,
} from '@/core/records/deliveryNotes'

describe('packing delivery data into notes', () => {
  it.each([
    [{ address: 'ул. Навои 5', phone: '+998 90 123 45 67', notes: '' }, 'Адрес: ул. Навои 5. Тел: +998 90 123 45 67'],
    [{ address: 'ул. Навои 5', phone: '', notes: ' без лука ' }, 'Адрес: ул. Навои 5\nбез лука'],
    [{ address: '', phone: '901234567', notes: '' }, 'Тел: 901234567'],
    [{ address: '', phone: '', notes: '  до двери  ' }, 'до двери'],
    [{ address: '  ', phone: '', notes: '   ' }, undefined],
    [{}, undefined],
  ])('%o → %j', (data, packed) => {
    expect(packDeliveryNotes(data)).toBe(packed)
  })
})

describe('reading delivery data back', () => {
  it.each([
    ['a round trip of address, phone and a free line', { address: 'Чиланзар, кв. 5', phone: '90 123', notes: 'домофон 12' }],
    ['an address holding ". " (street abbreviation)', { address: 'пр. Амира Темура. д. 7', phone: '+998.90.123', notes: '' }],
    ['a phone only', { address: '', phone: '+998 90 000 00 00', notes: '' }],
    ['an address only', { address: 'Юнусабад 4', phone: '', notes: 'второй\nтретий' }],
  ])('%s', (_, typed) => {
    expect(readDeliveryNotes(packDeliveryNotes(typed))).toEqual(typed)
  })

  it('takes every line of notes without labels as free notes', () => {
    expect(readDeliveryNotes('позвонить заранее\nбез сдачи')).toEqual({
      address: '',
      phone: '',
      notes: 'позвонить заранее\nбез сдачи',
    })
  })

  it.each([null, undefined, ''])('reads %j as nothing', (notes) => {
    expect(readDeliveryNotes(notes)).toEqual({ address: '', phone: '', notes: '' })
  })

  it('skips blanks after the labels and reads a phone on a line of its own', () => {
    expect(readDeliveryNotes('Адрес:    Мирабад 3\nТел:   555')).toEqual({ address: 'Мирабад 3', phone: '555', notes: '' })
  })

  it('matches labels exactly in the edit reading and loosely in the receipt reading', () => {
    const notes = 'адрес: Сергели 9. тел: 777'
    expect(readDeliveryNotes(notes)).toEqual({ address: '', phone: '', notes })
    expect(readReceiptDeliveryNotes(notes)).toMatchObject({ address: 'Сергели 9', phone: '777' })
  })

  it.each([
    ['Манзил: Olmazor 2. Тел: 11', { address: 'Olmazor 2', phone: '11' }],
    ['МАНЗИЛ: Olmazor 2', { address: 'Olmazor 2', phone: '' }],
    // The Russian label wins over the Uzbek one when both are there.
    ['Манзил: A\nАдрес: B. Тел: 1', { address: 'B', phone: '1' }],
  ])('the receipt takes "Манзил:" only when "Адрес:" is absent: %j', (notes, expected) => {
    expect(readReceiptDeliveryNotes(notes)).toMatchObject(expected)
    expect(readDeliveryNotes(notes).address).toBe(notes.includes('Адрес:') ? expected.address : '')
  })
})
