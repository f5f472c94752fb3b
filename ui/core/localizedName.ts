import { i18n } from '@/core/i18n'

/** A name in the three languages, keyed by locale code. */
export interface TranslatedName {
  ru: string
  uz_latin: string
  uz_cyrillic: string
}

export interface NamedRecord {
  name?: string | null
  name_translations?: Partial<TranslatedName> | null
  extra_name?: string | null
  extra_name_translations?: Partial<TranslatedName> | null
}

function nonEmpty(text: unknown): text is string {
  return typeof text === 'string' && text !== ''
}

/**
 * The record's name in the active language, else its Russian one; without translations its
 * plain name. `missing` is what a page shows for no record ("" or "-").
 */
export function localizedName(record: NamedRecord | null | undefined, missing = ''): string {
  if (!record) return missing
  const translations = record.name_translations ?? record.extra_name_translations
  if (translations) {
    const current = (translations as Record<string, unknown>)[i18n.global.locale.value]
    if (nonEmpty(current)) return current
    return nonEmpty(translations.ru) ? translations.ru : ''
  }
  // A sale extra line carries `extra_name`, every other record `name`.
  const plain = record.extra_name ?? record.name
  return nonEmpty(plain) ? plain : ''
}
