import { describe, expect, it } from 'vitest'
import { messages } from '@/locales'
import { uz_latin as kitUzLatin } from '@/locales/vuetify/uz_latin'
import { uz_cyrillic as kitUzCyrillic } from '@/locales/vuetify/uz_cyrillic'

type Tree = { [key: string]: string | Tree }

function leaves(tree: Tree, prefix = ''): Map<string, string> {
  const out = new Map<string, string>()
  for (const [key, value] of Object.entries(tree)) {
    const path = prefix ? `${prefix}.${key}` : key
    if (typeof value === 'string') out.set(path, value)
    else for (const [k, v] of leaves(value, path)) out.set(k, v)
  }
  return out
}

const placeholders = (text: string) => [...text.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort()

const catalogues = Object.entries(messages).map(([code, tree]) => [code, leaves(tree as Tree)] as const)
const ru = leaves(messages.ru as Tree)

describe('message catalogue', () => {
  it('has 24 groups and 443 keys in Russian', () => {
    expect(Object.keys(messages.ru)).toHaveLength(24)
    expect(ru.size).toBe(443)
  })

  it.each(catalogues)('%s has exactly the keys and placeholders of ru', (_code, texts) => {
    expect([...texts.keys()].sort()).toEqual([...ru.keys()].sort())
    for (const [key, text] of texts) expect({ key, placeholders: placeholders(text) }).toEqual({ key, placeholders: placeholders(ru.get(key)!) })
  })

  it.each(catalogues)('%s follows the writing rules', (code, texts) => {
    for (const [key, text] of texts) {
      expect({ key, text, empty: text.trim() === '' }).toEqual({ key, text, empty: false })
      expect({ key, endsInColon: text.endsWith(':') }).toEqual({ key, endsInColon: false })
      expect({ key, ellipsis: text.includes('\u2026') }).toEqual({ key, ellipsis: false })
      // vue-i18n would read these as plural or link syntax.
      expect({ key, syntax: /[|@]/.test(text) }).toEqual({ key, syntax: false })
      if (code === 'uz_latin') expect({ key, apostrophe: /[\u2018\u2019\u02BB\u02BC`]/.test(text) }).toEqual({ key, apostrophe: false })
    }
  })

  it.each([
    ['ru', 'errors.serverErrorWithStatus', 'Ошибка сервера ({status})'],
    ['uz_latin', 'roomOrders.openRoomConfirm', '{name} xonasini ochmoqchimisiz?'],
    ['uz_cyrillic', 'auth.logoutConfirm', 'Ҳақиқатан ҳам чиқмоқчимисиз?'],
    ['uz_latin', 'common.noData', "Ma'lumot yo'q"],
    ['ru', 'app.loading', 'Загрузка...'],
  ])('%s %s reads %j', (code, key, text) => {
    expect(catalogues.find(([c]) => c === code)![1].get(key)).toBe(text)
  })
})

describe("the kit's Uzbek string tables", () => {
  const latin = leaves(kitUzLatin as Tree)
  const cyrillic = leaves(kitUzCyrillic as Tree)

  it('hold the same 45 keys with the same positional placeholders', () => {
    expect(latin.size).toBe(45)
    expect([...cyrillic.keys()].sort()).toEqual([...latin.keys()].sort())
    const positional = (text: string) => [...text.matchAll(/\{(\d)\}/g)].map((m) => m[1]).sort()
    for (const [key, text] of latin) expect({ key, p: positional(cyrillic.get(key)!) }).toEqual({ key, p: positional(text) })
  })
})
