import type { MessageSchema } from './ru'

// One chunk per language: the interface starts with the stored language's texts only.
const CATALOGUES: Record<string, () => Promise<MessageSchema>> = {
  ru: () => import('./ru').then((module) => module.default),
  uz_latin: () => import('./uz_latin').then((module) => module.default),
  uz_cyrillic: () => import('./uz_cyrillic').then((module) => module.default),
}

/** The catalogue of a language code, or null for a code that has none. */
export function catalogueLoader(code: string): (() => Promise<MessageSchema>) | null {
  return Object.hasOwn(CATALOGUES, code) ? CATALOGUES[code] : null
}
