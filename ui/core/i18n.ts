import { createI18n } from 'vue-i18n'
import { messages } from '@/locales'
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
  messages,
})

/** For stores and modules outside components; components use `useI18n()`. */
export function t(key: string, params?: Record<string, unknown>): string {
  return params ? i18n.global.t(key, params) : i18n.global.t(key)
}
