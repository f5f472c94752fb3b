import { computed, onScopeDispose } from 'vue'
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

// The kit's "block" scroll strategy holds the page under a dialog by writing CSS custom properties on
// the root element and the scroll parents. This engine (WebKitGTK 2.50) keeps style-cache memory for
// the whole document on every custom property change there and never gives it back: about 1.5 MB
// each time a dialog opens or closes on the counter. Hiding the root's overflow holds the page just
// as still without one. Under a scrim only the root can be scrolled, so the root is enough.
const HELD_PROPERTIES = ['overflow-x', 'overflow-y', 'padding-inline-end']
// The dialogs open now, and the root's own values of what they change, given back after the last.
const holding = { dialogs: 0, saved: [] as string[][] }

export function holdPageStill(): void {
  const root = document.documentElement
  if (holding.dialogs++ === 0) {
    holding.saved = HELD_PROPERTIES.map((name) => [name, root.style.getPropertyValue(name), root.style.getPropertyPriority(name)])
    const scrollbar = window.innerWidth - root.clientWidth
    root.style.overflowX = 'hidden'
    root.style.overflowY = 'hidden'
    if (scrollbar > 0) root.style.paddingInlineEnd = `${scrollbar}px`
  }
  onScopeDispose(() => {
    if (--holding.dialogs > 0) return
    for (const [name, value, priority] of holding.saved) {
      if (value) root.style.setProperty(name, value, priority)
      else root.style.removeProperty(name)
    }
  })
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
      VDialog: { scrollStrategy: holdPageStill },
      VCard: { rounded: 'xl', elevation: 0, class: 'border' },
      VBtn: { rounded: 'xl', elevation: 0 },
      VTextField: field,
      VSelect: field,
      VTextarea: { variant: 'outlined' },
      VChip: { rounded: 'lg' },
      VDataTable: table,
      VDataTableServer: table,
    },
  })
}
