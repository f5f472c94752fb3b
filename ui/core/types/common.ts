// Records shared by every area.
import type { LocaleCode } from '@/core/i18n'

/** A name in the three interface languages. */
export type TranslatedName = Record<LocaleCode, string>

/** A person embedded in a record: the interface reads only the name. */
export interface PersonRef {
  id?: number
  name: string
}
