// Records shared by every area.

export type LocaleCode = 'ru' | 'uz_latin' | 'uz_cyrillic'

export type TranslatedName = Record<LocaleCode, string>

/** A person embedded in a record: the interface reads only the name. */
export interface PersonRef {
  id?: number
  name: string
}

/** `meta.pagination` of a paged list; the interface reads only `total`. */
export interface Pagination {
  total: number
  per_page?: number
  current_page?: number
  last_page?: number
  [key: string]: unknown
}

/** URL parameters of a list request; a key without a value is left out of the URL. */
export type ListQuery = Record<string, string | number | boolean | null | undefined>
