import { findById, invalid } from '../envelope.js'
import { amountMills, contains, fieldErrors, flag, languageOf, newId, rejectInvalid, removeById, sortedList } from './shared/fields.js'
import { nameErrors, namesOf, presentProduct, unitOf } from './shared/catalogue.js'

const TOGGLES = ['is_sale', 'is_kitchen', 'is_active']

function productErrors(db, body, whole) {
  const errors = { ...(whole ? nameErrors(body) : {}), ...fieldErrors(body, { flags: TOGGLES }) }
  if (whole && body.price === undefined) errors.price = ['The price field is required.']
  if (body.price !== undefined) amountMills(body.price, 'price', errors)
  if (whole && (body.netto === undefined || body.netto === null || body.netto === '')) errors.netto = ['The netto field is required.']
  else if (body.netto !== undefined && !unitOf(db, body.netto)) errors.netto = ['The selected netto is invalid.']
  return errors
}

function apply(product, body) {
  if (body.name !== undefined) product.name = namesOf(body.name)
  if (body.price !== undefined) product.price = amountMills(body.price, 'price', {})
  if (body.netto !== undefined) product.netto = body.netto
  for (const key of TOGGLES) if (body[key] !== undefined) product[key] = body[key]
}

export function routes(route) {
  route('GET', '/v1/products', ({ db, query, headers }) => {
    const lang = languageOf(headers)
    const name = query.get('filter[name]')
    const sale = flag(query.get('filter[is_sale]'))
    const active = flag(query.get('filter[is_active]'))
    const rows = db.products.filter(
      (p) =>
        (!name || Object.values(p.name).some((text) => contains(text, name))) &&
        (sale === undefined || p.is_sale === sale) &&
        (active === undefined || p.is_active === active),
    )
    return sortedProducts(db, rows, query, lang)
  })

  route('GET', '/v1/products/for-sale', ({ db, headers }) => ({
    success: true,
    products: db.products.filter((p) => p.is_sale && p.is_active).map((p) => presentProduct(db, p, languageOf(headers))),
  }))

  route('GET', '/v1/products/:id', ({ db, params, headers }) => ({
    success: true,
    product: presentProduct(db, findById(db.products, params.id), languageOf(headers)),
  }))

  route('POST', '/v1/products', ({ db, body, headers }) => {
    // A new product must be sent every flag; a change keeps the ones it is not sent.
    rejectInvalid({ ...productErrors(db, body, true), ...fieldErrors(body, { required: TOGGLES }) })
    const product = { id: newId(db, 'products', db.products) }
    apply(product, body)
    db.products.push(product)
    return { success: true, product: presentProduct(db, product, languageOf(headers)), message: 'Product created' }
  }, { permission: 'create-Product' })

  route('PUT', '/v1/products/:id', ({ db, params, body, headers }) => {
    const product = findById(db.products, params.id)
    // The form sends the whole record, the list's check boxes one key.
    const whole = body.name !== undefined
    if (!whole && Object.keys(body).length === 0) throw invalid({ name: ['Nothing to change.'] })
    rejectInvalid(productErrors(db, body, whole))
    apply(product, body)
    return { success: true, product: presentProduct(db, product, languageOf(headers)), message: 'Product updated' }
  }, { permission: 'update-Product' })

  route('DELETE', '/v1/products/:id', ({ db, params }) => {
    removeById(db.products, params.id)
    return { success: true, message: 'Product deleted' }
  }, { permission: 'delete-Product' })
}

const SORT_KEYS = {
  id: (p) => p.id,
  name: (p) => p.name,
  price: (p) => Number(p.price),
  netto: (p) => p.netto_label,
  is_sale: (p) => Number(p.is_sale),
  is_kitchen: (p) => Number(p.is_kitchen),
  is_active: (p) => Number(p.is_active),
}

function sortedProducts(db, rows, query, lang) {
  return sortedList(rows.map((p) => presentProduct(db, p, lang)), query, 'products', SORT_KEYS)
}
