// The extra form: its starting state, when it may be saved, and the body it sends.
import type { Extra, ExtraBody } from '@/core/types/catalogue'
import { NAME_LANGUAGES, emptyNames, namesFilled, namesFrom, type NameFields } from '@/core/nameFields'
import { sameText } from '@/composables/createdRecord'

export interface ExtraForm {
  name: NameFields
  is_active: boolean
}

export function emptyExtraForm(): ExtraForm {
  return { name: emptyNames(), is_active: true }
}

export function extraFormFrom(extra: Extra): ExtraForm {
  return { name: namesFrom(extra.name_translations), is_active: extra.is_active }
}

export function canSaveExtra(form: ExtraForm): boolean {
  return namesFilled(form.name)
}

export function extraBody(form: ExtraForm): ExtraBody {
  return { name: { ...form.name }, is_active: form.is_active }
}

/** An extra of the service that holds what a create sent: its three names and its state. */
export function holdsExtra(extra: Extra, body: ExtraBody): boolean {
  return NAME_LANGUAGES.every((language) => sameText(extra.name_translations?.[language], body.name[language])) && extra.is_active === body.is_active
}
