// The three-language name that product and extra forms share.
import type { TranslatedName } from '@/core/types/common'

export const NAME_LANGUAGES = ['ru', 'uz_latin', 'uz_cyrillic'] as const

export type NameLanguage = (typeof NAME_LANGUAGES)[number]

export type NameFields = Record<NameLanguage, string>

export function emptyNames(): NameFields {
  return { ru: '', uz_latin: '', uz_cyrillic: '' }
}

/** A record's translations for the form; a missing text is empty. */
export function namesFrom(translations: Partial<TranslatedName> | null | undefined): NameFields {
  const names = emptyNames()
  for (const language of NAME_LANGUAGES) {
    const text = translations?.[language]
    names[language] = typeof text === 'string' ? text : ''
  }
  return names
}

export function namesFilled(names: NameFields): boolean {
  return NAME_LANGUAGES.every((language) => names[language] !== '')
}
