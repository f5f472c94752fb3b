import { computed } from 'vue'
import { createVuetify, type LocaleInstance } from 'vuetify'
import { aliases, mdi } from 'vuetify/iconsets/mdi'
import { en, ru } from 'vuetify/locale'
import { createVuetifyAdapter } from 'vuetify/locale/adapters/vuetify'
import { uz_latin } from '@/locales/vuetify/uz_latin'
import { uz_cyrillic } from '@/locales/vuetify/uz_cyrillic'
import { DEFAULT_LOCALE, readStoredLocale } from '@/core/i18n'

export const ROWS_PER_PAGE = [10, 15, 25, 50]

// Our locale codes are no language tags: number and calendar formatting ("uz_latin" would make Intl throw)
// gets the matching tag, every other use keeps the code.
const LANGUAGE_TAGS: Record<string, string> = { uz_latin: 'uz-Latn', uz_cyrillic: 'uz-Cyrl' }

export function numberFormatTag(code: string): string {
  const tag = LANGUAGE_TAGS[code] ?? code
  try {
    return Intl.getCanonicalLocales(tag)[0] ?? DEFAULT_LOCALE
  } catch {
    return DEFAULT_LOCALE
  }
}

type Instance = Pick<LocaleInstance, 'current' | 'fallback' | 'n' | 'provide' | 'decimalSeparator'>

function withNumberTags<T extends Instance>(instance: T): T {
  const n = (value: number, options?: Intl.NumberFormatOptions): string =>
    new Intl.NumberFormat([numberFormatTag(instance.current.value), numberFormatTag(instance.fallback.value)], options).format(value)
  const decimalSeparator = computed(() => (n(0.1).includes(',') ? ',' : '.'))
  // Keep the kit's own provide: Object.assign below replaces it on the instance.
  const scoped = instance.provide.bind(instance)
  const provide: LocaleInstance['provide'] = (props) => withNumberTags(scoped(props))
  return Object.assign(instance, { n, provide, decimalSeparator })
}

export function createKit(locale: string = readStoredLocale()) {
  const adapter = withNumberTags(
    createVuetifyAdapter({ locale, fallback: DEFAULT_LOCALE, messages: { ru, en, uz_latin, uz_cyrillic } }),
  )
  const field = { variant: 'solo-filled', density: 'comfortable', rounded: 'lg', color: 'primary', flat: true } as const
  const table = { class: 'elevation-0 border rounded-xl', itemsPerPageOptions: ROWS_PER_PAGE }
  return createVuetify({
    icons: { defaultSet: 'mdi', aliases, sets: { mdi } },
    locale: { adapter },
    // The calendars' month and weekday names come from Intl, which needs language tags.
    date: { locale: LANGUAGE_TAGS },
    theme: {
      defaultTheme: 'light',
      themes: {
        light: {
          dark: false,
          colors: {
            primary: '#DC2626',
            'primary-darken-1': '#B91C1C',
            secondary: '#374151',
            accent: '#D97706',
            error: '#EF4444',
            info: '#3B82F6',
            success: '#10B981',
            warning: '#F59E0B',
            background: '#FFFFFF',
            surface: '#FFFFFF',
          },
        },
      },
    },
    defaults: {
      VCard: { rounded: 'xl', elevation: 0, class: 'border' },
      VBtn: { rounded: 'xl', elevation: 0 },
      VTextField: field,
      VSelect: field,
      VChip: { rounded: 'lg' },
      VDataTable: table,
      VDataTableServer: table,
    },
  })
}
