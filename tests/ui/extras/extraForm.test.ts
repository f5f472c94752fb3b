import { describe, expect, it } from 'vitest'
import { canSaveExtra, emptyExtraForm, extraBody, extraFormFrom, holdsExtra } from '@/pages/extras/extraForm'

describe('extra form', () => {
  it('starts with empty names and active, and cannot be saved until all three names are there', () => {
    const form = emptyExtraForm()
    expect(form).toEqual({ name: { ru: '', uz_latin: '', uz_cyrillic: '' }, is_active: true })
    expect(canSaveExtra(form)).toBe(false)
    form.name.ru = 'Караоке'
    form.name.uz_latin = 'Karaoke'
    expect(canSaveExtra(form)).toBe(false)
    form.name.uz_cyrillic = 'Караоке'
    expect(canSaveExtra(form)).toBe(true)
    expect(extraBody(form)).toEqual({ name: { ru: 'Караоке', uz_latin: 'Karaoke', uz_cyrillic: 'Караоке' }, is_active: true })
  })

  it('takes a loaded extra without sharing its name object', () => {
    const extra = { id: 4, name: 'Кальян', name_translations: { ru: 'Кальян', uz_latin: 'Qalyon', uz_cyrillic: 'Қалён' }, is_active: false }
    const form = extraFormFrom(extra)
    form.name.ru = 'Кальян (большой)'
    expect(extra.name_translations.ru).toBe('Кальян')
    expect(form).toEqual({ name: { ru: 'Кальян (большой)', uz_latin: 'Qalyon', uz_cyrillic: 'Қалён' }, is_active: false })
  })
})

describe('the extra a create made', () => {
  const sent = { name: { ru: 'Караоке', uz_latin: 'Karaoke', uz_cyrillic: 'Караоке ' }, is_active: true }
  const names = { ru: 'Караоке', uz_latin: 'Karaoke', uz_cyrillic: 'Караоке' }
  it.each([
    ['as sent', { id: 5, name: 'Караоке', name_translations: names, is_active: true }, true],
    ['inactive', { id: 5, name: 'Караоке', name_translations: names, is_active: false }, false],
    ['another name', { id: 5, name: 'Караоке', name_translations: { ...names, uz_latin: 'Qo‘shiq' }, is_active: true }, false],
  ])('%s: %s', (_, extra, holds) => {
    expect(holdsExtra(extra, sent)).toBe(holds)
  })
})
