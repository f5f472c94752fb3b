// How catalogue records look in answers.
import { fieldErrors, money, pick, sameId } from './fields.js'

export const LANGS = ['ru', 'uz_latin', 'uz_cyrillic']

export const unitOf = (db, value) => db.units.find((unit) => unit.value === value)

export const isWeighed = (db, product) => unitOf(db, product.netto)?.weighed ?? false

export function presentProduct(db, product, lang) {
  const unit = unitOf(db, product.netto)
  return {
    id: product.id,
    name: pick(product.name, lang),
    name_translations: { ...product.name },
    price: money(product.price),
    netto: product.netto,
    netto_label: unit ? pick(unit.label, lang) : '',
    netto_short: unit ? pick(unit.short, lang) : '',
    is_weighed: unit?.weighed ?? false,
    is_sale: product.is_sale,
    is_kitchen: product.is_kitchen,
    is_active: product.is_active,
  }
}

export const presentExtra = (extra, lang) => ({
  id: extra.id,
  name: pick(extra.name, lang),
  name_translations: { ...extra.name },
  is_active: extra.is_active,
})

export function presentPaymentType(db, id, lang) {
  const type = db.paymentTypes.find((row) => sameId(row.id, id))
  if (!type) return null
  return { id: type.id, name: pick(type.name, lang), name_translations: { ...type.name }, allow_expense: type.allow_expense }
}

export function presentUserRef(db, id) {
  const user = db.users?.find((row) => sameId(row.id, id))
  return user ? { id: user.id, name: user.name } : null
}

/** An extra line of a sale or a room. */
export function presentExtraLine(db, line, lang) {
  const extra = db.extras.find((row) => sameId(row.id, line.extra_id))
  return {
    id: line.id,
    extra_id: line.extra_id,
    extra_name: extra ? pick(extra.name, lang) : '',
    extra_name_translations: extra ? { ...extra.name } : undefined,
    price: money(line.price),
    user: presentUserRef(db, line.user_id),
    created_at: line.created_at,
  }
}

/** Field texts of a three-language name under `key` ("name.ru" …): each a text, none blank. */
export function nameErrors(body, key = 'name') {
  const keys = LANGS.map((lang) => `${key}.${lang}`)
  return fieldErrors(body, { texts: keys, required: keys })
}

export const namesOf = (names) => Object.fromEntries(LANGS.map((lang) => [lang, String(names?.[lang] ?? '').trim()]))
