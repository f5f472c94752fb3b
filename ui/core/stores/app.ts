import { defineStore } from 'pinia'
import { readStoredLocale } from '@/core/i18n'
import { LOCALE_STORAGE_KEY } from '@/core/storageKeys'

export type ToastType = 'info' | 'success' | 'warning' | 'error'

export interface ToastState {
  show: boolean
  message: string
  type: string
  timeout: number
}

export interface LocaleOption {
  value: string
  title: string
  flag: string
}

// Titles in their own language and script; not catalogue texts.
export const LOCALE_OPTIONS: readonly LocaleOption[] = Object.freeze([
  { value: 'ru', title: 'Русский', flag: '\u{1F1F7}\u{1F1FA}' },
  { value: 'uz_latin', title: "O'zbek", flag: '\u{1F1FA}\u{1F1FF}' },
  { value: 'uz_cyrillic', title: 'Ўзбек', flag: '\u{1F1FA}\u{1F1FF}' },
])

export const useAppStore = defineStore('app', {
  state: () => ({
    sidebarOpen: true,
    toast: { show: false, message: '', type: 'info', timeout: 4000 } as ToastState,
    locale: readStoredLocale(),
    localeOptions: LOCALE_OPTIONS,
  }),
  actions: {
    toggleSidebar() {
      this.sidebarOpen = !this.sidebarOpen
    },
    showToast(message: string, type: ToastType | string = 'info', timeout = 4000) {
      this.toast = { show: true, message, type, timeout }
    },
    hideToast() {
      this.toast.show = false
    },
    /** Stores the choice only; `LanguageSwitcher` switches the catalogue and the kit. */
    setLocale(code: string) {
      this.locale = code
      localStorage.setItem(LOCALE_STORAGE_KEY, code)
    },
  },
})
