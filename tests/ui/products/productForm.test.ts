import { describe, expect, it } from 'vitest'
import type { Product } from '@/core/types/catalogue'
import { canSaveProduct, emptyProductForm, holdsProduct, productBody, productFormFrom, toggleBody, type ProductForm } from '@/pages/products/productForm'
import { names, product } from '../records/builders'

const whole = (): ProductForm => ({
  ...emptyProductForm(),
  name: { ru: 'Плов', uz_latin: 'Palov', uz_cyrillic: 'Палов' },
  price: 45000,
  netto: 'portion',
})

const lagman = product(3, {
  name: 'Лагман',
  name_translations: { ru: 'Лагман', uz_latin: "Lag'mon" } as Product['name_translations'],
  price: '32000.00',
  netto: 'portion',
  is_sale: false,
  is_kitchen: true,
})

describe('product form', () => {
  it('starts empty, for sale and active, not for the kitchen, and cannot be saved', () => {
    expect(emptyProductForm()).toEqual({
      name: { ru: '', uz_latin: '', uz_cyrillic: '' },
      price: '',
      netto: null,
      is_sale: true,
      is_kitchen: false,
      is_active: true,
    })
    expect(canSaveProduct(emptyProductForm())).toBe(false)
  })

  it.each<[string, Partial<ProductForm>, boolean]>([
    ['a whole form', {}, true],
    ['a price of 0', { price: 0 }, true],
    ['a price typed as text', { price: '12.5' }, true],
    ['a cleared price', { price: '' }, false],
    ['a blank price', { price: '  ' }, false],
    ['a negative price', { price: -1 }, false],
    ['a price finer than three decimals', { price: '12.0004' }, false],
    ['a price that is no number', { price: Number.NaN }, false],
    ['no unit', { netto: null }, false],
    ['an empty uz_cyrillic name', { name: { ru: 'Плов', uz_latin: 'Palov', uz_cyrillic: '' } }, false],
    ['an empty ru name', { name: { ru: '', uz_latin: 'Palov', uz_cyrillic: 'Палов' } }, false],
  ])('%s: saving allowed %s', (_case, change, allowed) => {
    expect(canSaveProduct({ ...whole(), ...change })).toBe(allowed)
  })

  it('takes a loaded product with its decimal price as a number and a missing name as empty', () => {
    const form = productFormFrom(lagman)
    expect(form).toEqual({
      name: { ru: 'Лагман', uz_latin: "Lag'mon", uz_cyrillic: '' },
      price: 32000,
      netto: 'portion',
      is_sale: false,
      is_kitchen: true,
      is_active: true,
    })
    expect(canSaveProduct(form)).toBe(false)
  })

  it('sends the price as a number and exactly the six fields', () => {
    expect(productBody({ ...whole(), price: '12.5' })).toEqual({
      name: { ru: 'Плов', uz_latin: 'Palov', uz_cyrillic: 'Палов' },
      price: 12.5,
      netto: 'portion',
      is_sale: true,
      is_kitchen: false,
      is_active: true,
    })
  })

  it('a list check box sends its own flag alone, negated', () => {
    expect(toggleBody({ is_sale: true, is_active: true }, 'is_active')).toEqual({ is_active: false })
    expect(toggleBody({ is_sale: false, is_active: true }, 'is_sale')).toEqual({ is_sale: true })
  })
})

describe('the product a create made', () => {
  const sent = productBody(whole())
  const stored = (changes: Partial<Product>) =>
    product(9, { name: 'Плов', name_translations: names('Плов', 'Palov', 'Палов'), price: '45000.00', netto: 'portion', ...changes })
  it.each([
    ['as sent, its price as decimal text', stored({}), true],
    ['another translation', stored({ name_translations: { ru: 'Плов', uz_latin: 'Osh', uz_cyrillic: 'Палов' } }), false],
    ['another price', stored({ price: 46000 }), false],
    ['another unit', stored({ netto: 'kg' }), false],
    ['another flag', stored({ is_kitchen: true }), false],
  ])('%s: %s', (_, product, holds) => {
    expect(holdsProduct(product, sent)).toBe(holds)
  })

  it('trims what was typed as the service does', () => {
    expect(holdsProduct(stored({}), { ...sent, name: { ...sent.name, ru: ' Плов ' } })).toBe(true)
  })
})
