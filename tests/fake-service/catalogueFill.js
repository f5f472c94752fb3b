// A restaurant's catalogue at full size, added on request (POST /__control/products).
import { mills, newId } from './resources/shared/fields.js'

// Weighed goods carry a chip on the grid; every fourth generated product is one.
const UNITS = ['portion', 'pcs', 'kg', 'pcs']

/**
 * Appends `sellable` products on sale and active, named "Блюдо 1" … in Russian ("Taom 1",
 * "Таом 1" in Uzbek), and spreads `unsellable` more among them, numbered on (alternately not
 * for sale and inactive), which no sale grid may offer. Returns the number of records added.
 */
export function addProducts(db, { sellable = 0, unsellable = 0 } = {}) {
  const wanted = [sellable, unsellable].map(Number)
  if (!wanted.every((n) => Number.isInteger(n) && n >= 0 && n <= 100_000)) {
    throw new Error('sellable and unsellable must be whole numbers from 0 to 100000')
  }
  const [onSale, offSale] = wanted
  const total = onSale + offSale
  let shelved = 0
  for (let n = 1; n <= total; n++) {
    // Spread evenly: the k-th unsellable one comes at k/offSale of the way.
    const shelve = shelved < offSale && n * offSale >= (shelved + 1) * total
    if (shelve) shelved++
    const netto = UNITS[n % UNITS.length]
    db.products.push({
      id: newId(db, 'products', db.products),
      name: { ru: `Блюдо ${n}`, uz_latin: `Taom ${n}`, uz_cyrillic: `Таом ${n}` },
      price: mills(netto === 'kg' ? 60000 + (n % 20) * 5000 : 3000 + (n % 40) * 1000),
      netto,
      is_sale: !(shelve && shelved % 2 === 1),
      is_kitchen: n % 3 !== 0,
      is_active: !(shelve && shelved % 2 === 0),
    })
  }
  return total
}
