// The sale grids with a restaurant's full catalogue: the search typed key by key as a cashier
// does, the cards it leaves, the keyboard, and a catalogue larger than one page.
import { describe, expect, it, vi } from 'vitest'
import type { Locator, Page } from 'playwright-core'
import { eventually, useStand } from './harness'

vi.setConfig({ testTimeout: 180_000 })

// Each case from the seed, with a catalogue of its own size.
const stand = useStand({ page: 'none', reset: true })

type Listed = { id: number; name: string; name_translations: Record<string, string> }

/** A fresh restaurant with `sellable` more products on sale (and a tenth as many not), signed in. */
async function restaurant(sellable: number, locale = 'ru'): Promise<Page> {
  await stand.addProducts(sellable, Math.round(sellable / 10))
  return stand.open({ language: locale })
}

/** What the service has on sale, in its order, by the name the grid shows in that language. */
async function onSale(locale: string, localised: boolean): Promise<string[]> {
  const answer = await stand.callService('GET', '/v1/products?per_page=100000&filter[is_sale]=1&filter[is_active]=1', undefined, { language: locale })
  return (answer.products as Listed[]).map((p) => (localised ? p.name_translations[locale] || p.name_translations.ru : p.name))
}

// The rule the grids keep: the name, lower-cased, holds the lower-cased text.
const kept = (names: string[], text: string) => names.filter((name) => name.toLowerCase().includes(text.toLowerCase()))

/** The names on the cards a person can see in `scope`. */
const shownNames = (scope: Locator) =>
  scope.evaluate((root) =>
    [...root.querySelectorAll('[data-test="product-card"]')]
      .filter((card) => card.getClientRects().length > 0)
      .map((card) => card.querySelector('[title]')!.getAttribute('title')),
  )

/** Types `text` into the search one key at a time (null is Backspace), checking the cards after each. */
async function searchKeyByKey(scope: Locator, names: string[], keys: (string | null)[]) {
  const field = scope.locator('[data-test="product-search"] input')
  let text = await field.inputValue()
  for (const key of keys) {
    if (key === null) await field.press('Backspace')
    else await field.pressSequentially(key)
    text = key === null ? text.slice(0, -1) : text + key
    expect(await field.inputValue()).toBe(text)
    await eventually(() => shownNames(scope)).toEqual(kept(names, text))
    const empty = scope.locator('[data-test="product-empty"]')
    expect(await empty.count(), `"${text}" leaves no card`).toBe(kept(names, text).length === 0 ? 1 : 0)
  }
}

const keysOf = (text: string) => [...text]

describe('the counter\'s grid with several hundred products', () => {
  it('narrows and widens with every key typed or removed, in any letter case, and the clear button shows all again', async () => {
    const page = await restaurant(400)
    const names = await onSale('ru', false)
    expect(names.length).toBe(410)
    await page.goto(stand.url('/sales/create'))
    const grid = page.locator('.v-card', { has: page.locator('[data-test="product-search"]') })
    await eventually(() => shownNames(grid).then((shown) => shown.length)).toBe(410)
    expect(await shownNames(grid)).toEqual(names)

    await searchKeyByKey(grid, names, [...keysOf('Блюдо 7'), '7', null, null, null, ...keysOf('  '), null, null, ...keysOf('2'), null])
    await searchKeyByKey(grid, names, [null, ...keysOf('ЛЮДО 39'), ...keysOf('9x'), null, null])
    await grid.locator('[data-test="product-search"] .v-field__clearable .v-icon').click()
    await eventually(() => shownNames(grid)).toEqual(names)
  })

  it('a found card opens the quantity dialog and its line goes into the cart with the toast', async () => {
    const page = await restaurant(400)
    await page.goto(stand.url('/sales/create'))
    const grid = page.locator('.v-card', { has: page.locator('[data-test="product-search"]') })
    await searchKeyByKey(grid, await onSale('ru', false), keysOf('блюдо 397'))
    await grid.locator('[data-test="product-card"]:visible').click()
    const input = page.locator('[data-test="quantity-input"] input')
    await input.waitFor()
    await input.press('Enter')
    await page.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
    await eventually(() => page.locator('[data-test="toast"]').innerText()).toBe('Блюдо 397 (1 шт)')
    await eventually(() => page.locator('[data-test="cart-line"]').allInnerTexts()).toEqual([expect.stringContaining('Блюдо 397')])
  })

  it('reaches the cards from the search with Tab and opens them with Enter or Space', async () => {
    const page = await restaurant(300)
    await page.goto(stand.url('/sales/create'))
    const grid = page.locator('.v-card', { has: page.locator('[data-test="product-search"]') })
    const names = await onSale('ru', false)
    await searchKeyByKey(grid, names, keysOf('Блюдо 12'))
    const [first, second, third] = kept(names, 'Блюдо 12')
    const field = grid.locator('[data-test="product-search"] input')
    const focused = () => page.evaluate(() => document.activeElement?.querySelector('[title]')?.getAttribute('title') ?? null)
    // The clear button is skipped: the cards the search left come next, in their order.
    await field.press('Tab')
    expect(await focused()).toBe(first)
    await page.keyboard.press('Tab')
    expect(await focused()).toBe(second)
    await page.keyboard.press('Enter')
    const dialog = page.locator('[data-test="quantity-dialog"]')
    await eventually(() => dialog.locator('.v-card-title').innerText()).toBe(second)
    // As with a click, the quantity field takes the keys once the dialog is up.
    await eventually(() => page.evaluate(() => !!document.activeElement?.closest('[data-test="quantity-input"]'))).toBe(true)
    await page.keyboard.press('Escape')
    await dialog.waitFor({ state: 'detached' })
    await grid.locator('[data-test="product-card"]:visible', { hasText: third }).focus()
    await page.keyboard.press(' ')
    await eventually(() => dialog.locator('.v-card-title').innerText()).toBe(third)
  })
})

describe('the same grid elsewhere', () => {
  it('in the room dialog searches the localised names key by key', async () => {
    const page = await restaurant(300, 'uz_latin')
    await page.goto(stand.url('/room-orders'))
    // Room 2 is occupied: a click opens its dialog.
    await page.locator('[data-test="room-card"][data-room="2"]').click()
    const dialog = page.locator('[data-test="room-dialog"]')
    await dialog.waitFor()
    const names = await onSale('uz_latin', true)
    await eventually(() => shownNames(dialog)).toEqual(names)
    await searchKeyByKey(dialog, names, [...keysOf('TAOM 2'), '5', null, '0', null, null, ...keysOf('xyz')])
    expect(await dialog.locator('[data-test="product-empty"] .v-icon').count()).toBe(1)
  })

  it('in the sale edit dialog searches key by key and adds the card picked as a new line', async () => {
    const page = await restaurant(300)
    const made = await stand.callService('POST', '/v1/sales', {
      sale_type: 'takeaway', items: [{ product_id: 1, quantity: 1 }], extras: [], payments: [], discount: 0,
    })
    await page.goto(stand.url(`/sales/${made.sale.id}`))
    await page.locator('[data-test="sale-edit"]').click()
    const dialog = page.locator('[data-test="edit-dialog"]')
    await dialog.waitFor()
    await searchKeyByKey(dialog, await onSale('ru', false), [...keysOf('дО 29'), '0', null, '1'])
    await dialog.locator('[data-test="product-card"]:visible').click()
    await page.locator('[data-test="quantity-add"]').click()
    await page.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
    await eventually(() => dialog.locator('[data-test="cart-line"]').allInnerTexts()).toEqual([
      expect.stringContaining('Плов'),
      expect.stringContaining('Блюдо 291'),
    ])
  })
})

describe('a catalogue larger than one page', () => {
  it('is fetched page after page, so the last product on sale can be found and sold', async () => {
    const page = await restaurant(1500)
    const names = await onSale('ru', false)
    expect(names.length).toBe(1510)
    const before = (await stand.requestsTo('GET', '/v1/products')).length
    await page.goto(stand.url('/sales/create'))
    const grid = page.locator('.v-card', { has: page.locator('[data-test="product-search"]') })
    await eventually(() => shownNames(grid).then((shown) => shown.length)).toBe(1510)
    const pages = (await stand.requestsTo('GET', '/v1/products')).slice(before)
    expect(pages.map((r) => new URLSearchParams(r.query).get('page'))).toEqual([null, '2'])
    const last = names.at(-1)!
    await searchKeyByKey(grid, names, keysOf(last))
    await grid.locator('[data-test="product-card"]:visible').click()
    await page.locator('[data-test="quantity-add"]').click()
    await eventually(() => page.locator('[data-test="cart-line"]').allInnerTexts()).toEqual([expect.stringContaining(last)])
  })
})
