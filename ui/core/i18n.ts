import { createI18n } from 'vue-i18n'
import { catalogueLoader } from '@/locales/load'
import { LOCALE_STORAGE_KEY } from '@/core/storageKeys'

export const LOCALE_CODES = ['ru', 'uz_latin', 'uz_cyrillic'] as const
export type LocaleCode = (typeof LOCALE_CODES)[number]
export const DEFAULT_LOCALE: LocaleCode = 'ru'

/** The stored choice as it stands (an unknown value is kept), or "ru" when nothing is stored. */
export function readStoredLocale(): string {
  return localStorage.getItem(LOCALE_STORAGE_KEY) || DEFAULT_LOCALE
}

export const i18n = createI18n({
  legacy: false,
  locale: readStoredLocale(),
  fallbackLocale: DEFAULT_LOCALE,
  messages: {},
})

const loading = new Map<string, Promise<void>>()

/**
 * Resolves once the texts of a language can be shown: its own catalogue, or for a code without
 * one, Russian (where every text then comes from). Each catalogue is fetched once.
 */
export function loadLanguage(code: string): Promise<void> {
  const catalogue = catalogueLoader(code) ? code : DEFAULT_LOCALE
  let pending = loading.get(catalogue)
  if (!pending) {
    pending = catalogueLoader(catalogue)!().then((messages) => i18n.global.setLocaleMessage(catalogue, messages))
    loading.set(catalogue, pending)
  }
  return pending
}

/** The stored language's texts, asked for as soon as the interface starts. */
export const startLanguage: Promise<void> = loadLanguage(readStoredLocale())

/** For stores and modules outside components; components use `useI18n()`. */
export function t(key: string, params?: Record<string, unknown>): string {
  return params ? i18n.global.t(key, params) : i18n.global.t(key)
}
