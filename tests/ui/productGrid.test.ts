import { afterEach, describe, expect, it } from 'vitest'
import { markRaw, reactive } from 'vue'
import { fc, test } from '@fast-check/vitest'
import { mount, type VueWrapper } from '@vue/test-utils'
import { createVuetify } from 'vuetify'
import * as components from 'vuetify/components'
import { i18n } from '@/core/i18n'
import type { Product } from '@/core/types/catalogue'
import { localizedName } from '@/core/localizedName'
import ProductGrid from '@/components/ProductGrid.vue'
import { names, product } from './records/builders'
import './kitShims'

// The grids' rule: sellable and active, and the name, lower-cased, holds the lower-cased text.
const expected = (products: Product[], search: string | null, nameOf = (p: Product) => p.name) =>
  products
    .filter((p) => p.is_sale && p.is_active && nameOf(p).toLowerCase().includes((search ?? '').toLowerCase()))
    .map(nameOf)

let grid: VueWrapper | null = null
afterEach(() => {
  grid?.unmount()
  grid = null
})

function mountGrid(products: Product[], props: Record<string, unknown> = {}) {
  grid = mount(ProductGrid, {
    props: { products, search: '', nameOf: (p: Product) => p.name, disabled: false, compact: false, ...props },
    global: { plugins: [createVuetify({ components }), i18n] },
  })
  return grid
}

const cards = (wrapper: VueWrapper) => wrapper.findAll<HTMLButtonElement>('[data-test="product-card"]').map((c) => c.element)
const shownNames = (wrapper: VueWrapper) =>
  cards(wrapper)
    .filter((c) => c.style.display !== 'none')
    .map((c) => c.querySelector('[title]')!.getAttribute('title'))
const emptyShown = (wrapper: VueWrapper) => wrapper.find('[data-test="product-empty"]').exists()

// Names that share letters in both cases, so that typing narrows, widens and empties the grid.
const NAME = fc.stringMatching(/^[абвАБВ ab7İı]{0,6}$/)

describe('the product grid', () => {
  test.prop({
    entries: fc.array(fc.record({ name: NAME, is_sale: fc.boolean(), is_active: fc.boolean() }), { maxLength: 25 }),
    // Keys typed and removed: a letter, or null for Backspace.
    keys: fc.array(fc.option(fc.constantFrom('а', 'А', 'б', 'В', ' ', '7', 'a', 'B', 'İ', 'ı'), { nil: null }), { maxLength: 12 }),
  }, { numRuns: 60 })('shows, key by key, exactly the sellable products whose name holds the text, keeping its cards', async ({ entries, keys }) => {
    const products = entries.map((e, i) => product(i + 1, e))
    const wrapper = mountGrid(products)
    const built = cards(wrapper)
    let text = ''
    for (const key of keys) {
      text = key === null ? text.slice(0, -1) : text + key
      await wrapper.setProps({ search: text })
      expect(shownNames(wrapper)).toEqual(expected(products, text))
      expect(emptyShown(wrapper)).toBe(expected(products, text).length === 0)
      expect(cards(wrapper)).toEqual(built)
    }
    wrapper.unmount()
    grid = null
  })

  it('shows name, price with its unit word and the weighed goods\' chip, and a cleared search shows all', async () => {
    const products = [
      product(1, { name: 'Плов', price: '45000.00' }),
      product(2, { name: 'Шашлык', price: 180000, is_weighed: true, netto_short: 'г' }),
      product(3, { name: 'Компот', is_weighed: true, netto_short: '' }),
      product(4, { name: 'Снято', is_sale: false }),
    ]
    const wrapper = mountGrid(products)
    expect(cards(wrapper).map((c) => [...c.children].map((part) => part.textContent))).toEqual([
      ['Плов', '45\u00a0000 / шт'],
      ['Шашлык', '180\u00a0000 / кг', 'г'],
      ['Компот', '10\u00a0000 / кг'],
    ])
    await wrapper.setProps({ search: 'zzz' })
    expect(shownNames(wrapper)).toEqual([])
    expect(wrapper.find('[data-test="product-empty"]').text()).toBe(i18n.global.t('common.noData'))
    expect(wrapper.find('.v-icon').exists()).toBe(false)
    await wrapper.setProps({ search: null })
    expect(shownNames(wrapper)).toEqual(['Плов', 'Шашлык', 'Компот'])
  })

  it('searches and shows the localised name when given it, and follows a change of language', async () => {
    const products = [
      product(1, { name: 'Плов', name_translations: names('Плов', 'Palov', 'Палов') }),
      product(2, { name: 'Лепёшка', name_translations: names('Лепёшка', 'Non', 'Нон') }),
    ]
    i18n.global.locale.value = 'uz_latin'
    try {
      const wrapper = mountGrid(products, { nameOf: (p: Product) => localizedName(p), compact: true, search: 'pal' })
      expect(shownNames(wrapper)).toEqual(['Palov'])
      i18n.global.locale.value = 'uz_cyrillic'
      await wrapper.vm.$nextTick()
      expect(shownNames(wrapper)).toEqual([])
      expect(wrapper.find('[data-test="product-empty"] .v-icon').exists()).toBe(true)
      await wrapper.setProps({ search: 'пал' })
      expect(shownNames(wrapper)).toEqual(['Палов'])
    } finally {
      i18n.global.locale.value = 'ru'
    }
  })

  it('redraws the drawn cards\' names and unit words in a new language, with no search typed', async () => {
    const products = [
      product(1, { name: 'Плов', name_translations: names('Плов', 'Palov', 'Палов'), price: '45000.00' }),
      product(2, { name: 'Шашлык', name_translations: names('Шашлык', 'Kabob', 'Кабоб'), price: 180000, is_weighed: true }),
    ]
    const texts = (wrapper: VueWrapper) => cards(wrapper).map((c) => [c.querySelector('.product-name')!.textContent, c.querySelector('.product-price')!.textContent])
    try {
      const wrapper = mountGrid(products, { nameOf: (p: Product) => localizedName(p), compact: true })
      for (const [locale, plov, kabob] of [
        ['uz_latin', 'Palov', 'Kabob'],
        ['uz_cyrillic', 'Палов', 'Кабоб'],
        ['ru', 'Плов', 'Шашлык'],
      ] as const) {
        i18n.global.locale.value = locale
        await wrapper.vm.$nextTick()
        const [piece, kilo] = [i18n.global.t('common.perPcs'), i18n.global.t('common.perKg')]
        expect(texts(wrapper)).toEqual([
          [plov, `45\u00a0000 ${piece}`],
          [kabob, `180\u00a0000 ${kilo}`],
        ])
      }
    } finally {
      i18n.global.locale.value = 'ru'
    }
  })

  it('follows a list whose records are kept plain: a record replaced, added or taken away redraws the grid', async () => {
    const list = reactive([product(1, { name: 'Плов', price: '45000.00' }), product(2, { name: 'Самса' })].map((p) => markRaw(p)))
    const wrapper = mountGrid(list)
    list.splice(0, 1, markRaw(product(1, { name: 'Плов', price: '47000.00' })))
    list.push(markRaw(product(3, { name: 'Чай' })))
    await wrapper.vm.$nextTick()
    expect(cards(wrapper).map((c) => c.textContent)).toEqual(['Плов47\u00a0000 / шт', 'Самса10\u00a0000 / шт', 'Чай10\u00a0000 / шт'])
    list.splice(1, 1, markRaw(product(2, { name: 'Самса', is_active: false })))
    await wrapper.vm.$nextTick()
    expect(shownNames(wrapper)).toEqual(['Плов', 'Чай'])
  })

  it.each([
    ['no search and a single sellable product', [product(1), product(2, { is_sale: false })], '', 1],
    ['no search and two', [product(1), product(2)], '', null],
    ['a search that leaves one', [product(1, { name: 'Плов' }), product(2, { name: 'Самса' })], 'сам', 2],
    ['a search that leaves none', [product(1, { name: 'Плов' })], 'чай', null],
    ['an empty catalogue', [], '', null],
  ])('gives Enter its one product: %s', (_, products, search, id) => {
    const wrapper = mountGrid(products, { search })
    const only = (wrapper.vm as unknown as { onlyShown: () => Product | null }).onlyShown()
    expect(only?.id ?? null).toBe(id)
  })

  it('offers each card as a button a press or the keyboard picks, and none while disabled', async () => {
    const products = [product(1, { name: 'Плов' }), product(2, { name: 'Самса' })]
    const wrapper = mountGrid(products)
    const [first, second] = cards(wrapper)
    expect(first.type).toBe('button')
    second.click()
    expect(wrapper.emitted('pick')).toEqual([[products[1]]])
    await wrapper.setProps({ disabled: true })
    expect(cards(wrapper).every((c) => c.disabled)).toBe(true)
  })

  describe('a catalogue longer than the grid\'s view', () => {
    const many = Array.from({ length: 150 }, (_, i) => product(i + 1, { name: `Блюдо ${i + 1}` }))
    const allNames = many.map((p) => p.name)
    const afterNextFrame = () => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0)))

    it('draws the cards in view first and the rest in order over the next frames, keeping those drawn', async () => {
      const wrapper = mountGrid(many)
      let drawn = cards(wrapper)
      expect(drawn.length).toBeGreaterThan(0)
      expect(drawn.length).toBeLessThan(many.length)
      for (let frames = 0; drawn.length < many.length; frames++) {
        expect(frames, 'frames until every card is drawn').toBeLessThan(many.length)
        await afterNextFrame()
        await wrapper.vm.$nextTick()
        const now = cards(wrapper)
        expect(now.length).toBeGreaterThan(drawn.length)
        expect(now.slice(0, drawn.length)).toEqual(drawn)
        drawn = now
      }
      expect(shownNames(wrapper)).toEqual(allNames)
      cards(wrapper)[149].click()
      expect(wrapper.emitted('pick')).toEqual([[many[149]]])
    })

    it.each([
      ['typed after it opened', ''],
      ['given as it opens', 'блюдо 14'],
    ])('shows a card far down at once for a search %s, and all again once it is cleared', async (_, opening) => {
      const wrapper = mountGrid(many, { search: opening })
      await wrapper.setProps({ search: 'блюдо 14' })
      expect(shownNames(wrapper)).toEqual(['Блюдо 14', ...allNames.filter((n) => /^Блюдо 14\d$/.test(n))])
      await wrapper.setProps({ search: '' })
      expect(shownNames(wrapper)).toEqual(allNames)
    })
  })

  it('keeps its cards for a catalogue fetched again, shows what changed, and picks the product as fetched', async () => {
    const stored = [product(1, { name: 'Плов', price: '45000.00' }), product(2, { name: 'Самса', price: '8000.00' })]
    const wrapper = mountGrid(stored)
    const [plov, samsa] = cards(wrapper)
    expect([plov, samsa].map((c) => [c.classList.contains('product-card-clickable'), c.querySelector('.product-name')!.textContent])).toEqual([
      [true, 'Плов'],
      [true, 'Самса'],
    ])
    // The same products afresh, one of them now a kitchen product and the other at a new price.
    const fetched = [product(1, { name: 'Плов', price: '45000.00', is_kitchen: true }), product(2, { name: 'Самса', price: '9000.00' })]
    await wrapper.setProps({ products: fetched })
    expect(cards(wrapper)).toEqual([plov, samsa])
    expect(samsa.querySelector('.product-price')!.textContent).toBe('9\u00a0000 / шт')
    plov.click()
    samsa.click()
    expect(wrapper.emitted('pick')).toEqual([[fetched[0]], [fetched[1]]])
  })
})
