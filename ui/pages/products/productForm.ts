// The product form: its starting state, when it may be saved, and the body it sends.
import type { Product, ProductBody, ProductToggleBody } from '@/core/types/catalogue'
import { readAmount, readTypedAmount, typedProblem, type AmountProblem } from '@/core/money'
import { NAME_LANGUAGES, emptyNames, namesFilled, namesFrom, type NameFields } from '@/core/nameFields'
import { sameText } from '@/composables/createdRecord'

export interface ProductForm {
  name: NameFields
  /** A number input: empty text until a price is typed. */
  price: number | string
  netto: string | null
  is_sale: boolean
  is_kitchen: boolean
  is_active: boolean
}

export function emptyProductForm(): ProductForm {
  return { name: emptyNames(), price: '', netto: null, is_sale: true, is_kitchen: false, is_active: true }
}

export function productFormFrom(product: Product): ProductForm {
  return {
    name: namesFrom(product.name_translations),
    price: readAmount(product.price),
    netto: product.netto ?? null,
    is_sale: product.is_sale,
    is_kitchen: product.is_kitchen,
    is_active: product.is_active,
  }
}

/** The typed price as a number of 0 or more, or null when there is none that can be used. */
export function formPrice(price: number | string): number | null {
  const reading = readTypedAmount(price)
  return reading.kind === 'amount' ? reading.value : null
}

/** Why the typed price cannot be used, for its field's message. */
export const priceProblem = (price: number | string): AmountProblem | null => typedProblem(readTypedAmount(price))

const unitChosen = (form: ProductForm) => form.netto !== null && form.netto !== ''

export function canSaveProduct(form: ProductForm): boolean {
  return namesFilled(form.name) && formPrice(form.price) !== null && unitChosen(form)
}

/** The fields left empty besides the names (those say it themselves); a price that is not a number has its own message. */
export function missingFields(form: ProductForm): { price: boolean; netto: boolean } {
  return { price: readTypedAmount(form.price).kind === 'empty', netto: !unitChosen(form) }
}

/** Only a form that `canSaveProduct` allows has a body. */
export function productBody(form: ProductForm): ProductBody {
  return {
    name: { ...form.name },
    price: formPrice(form.price) ?? 0,
    netto: form.netto ?? '',
    is_sale: form.is_sale,
    is_kitchen: form.is_kitchen,
    is_active: form.is_active,
  }
}

export type ProductFlag = 'is_sale' | 'is_active'

/** A list check box sends its flag alone, set to the value it is pressed towards. */
export function flagBody(flag: ProductFlag, to: boolean): ProductToggleBody {
  return flag === 'is_sale' ? { is_sale: to } : { is_active: to }
}

/** A list check box sends its flag alone, negated. */
export function toggleBody(product: Pick<Product, ProductFlag>, flag: ProductFlag): ProductToggleBody {
  return flagBody(flag, !product[flag])
}

/** A product of the service that holds what a create sent: its three names, price, unit and flags. */
export function holdsProduct(product: Product, body: ProductBody): boolean {
  return (
    NAME_LANGUAGES.every((language) => sameText(product.name_translations?.[language], body.name[language])) &&
    readAmount(product.price) === readAmount(body.price) &&
    product.netto === body.netto &&
    product.is_sale === body.is_sale &&
    product.is_kitchen === body.is_kitchen &&
    product.is_active === body.is_active
  )
}
