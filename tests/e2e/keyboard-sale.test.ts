// A sale at a cashier's pace: every key goes to whatever holds the focus (page.keyboard), with no
// click and no fill, so a field that does not take the focus, or keeps what it offered beside
// what is typed, shows here.
import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { eventually, useStand } from './harness'

// Seeded catalogue (ru names): Плов 45000 (id 1), Лепёшка 5000 (id 6), Шашлык из баранины 180000/kg (id 2);
// payment types in the service's order, the first "Наличные".
const PLOV = 1
const BREAD = 6

const stand = useStand({ page: 'file', user: 'cashier' })
// The cashier's page of the file; the dialogs' test moves the helpers to an administrator's page of its own.
let page: Page = stand.page

/** What holds the focus: the data-test of it or of its nearest marked ancestor, and its text selection. */
const focused = () =>
  page.evaluate(() => {
    const element = document.activeElement as HTMLInputElement | null
    const marked = element?.closest('[data-test]')
    const selectable = element instanceof HTMLInputElement && ['text', 'search'].includes(element.type)
    return {
      test: marked?.getAttribute('data-test') ?? element?.tagName ?? null,
      value: element instanceof HTMLInputElement ? element.value : null,
      // A number input has no selection range to read: the page selected it with select().
      selected: selectable ? element.selectionStart === 0 && element.selectionEnd === element.value.length : null,
    }
  })

/** Tab until the focus is on `test`; every stop on the way is a key press, never a click. */
async function tabTo(test: string) {
  for (let stops = 0; stops < 60; stops++) {
    if ((await focused()).test === test) return
    await page.keyboard.press('Tab')
  }
  throw new Error(`Tab never reached ${test}`)
}

const quantityDialog = () => page.locator('[data-test="quantity-dialog"]')

/** Types a product's name into the focused search and takes it with Enter, the quantity typed over the offered one. */
async function sell(name: string, quantity: string) {
  await page.keyboard.type(name)
  await page.keyboard.press('Enter')
  await quantityDialog().waitFor()
  await eventually(focused).toMatchObject({ test: 'quantity-input', value: '1' })
  await page.keyboard.type(quantity)
  expect(await page.locator('[data-test="quantity-input"] input').inputValue()).toBe(quantity)
  await page.keyboard.press('Enter')
  await quantityDialog().waitFor({ state: 'detached' })
}

describe('a sale from the keyboard', () => {
  it('searches, takes two products with their quantities, pays and confirms with keys only', async () => {
    await page.goto(stand.url('/sales/create'))
    await page.locator('[data-test="product-card"]').first().waitFor()
    await eventually(focused).toMatchObject({ test: 'product-search' })

    await sell('Плов', '2')
    // After the add the search is ready for the next product: its text selected, so typing replaces it.
    await eventually(focused).toEqual({ test: 'product-search', value: 'Плов', selected: true })
    await sell('Лепёшка', '3')
    await eventually(() => page.locator('[data-test="cart-total"]').innerText()).toBe('105\u00a0000 сум')

    await tabTo('pay-now')
    await page.keyboard.press('Enter')
    await eventually(focused).toMatchObject({ test: 'payment-confirm' })
    await page.keyboard.press('Enter')
    await page.waitForURL(stand.url('/sales'))

    const [sale] = await stand.requestsTo('POST', '/v1/sales')
    const types = (await stand.callService('GET', '/v1/payment-types')).payment_types as { id: number }[]
    expect(sale.body).toMatchObject({
      sale_type: 'takeaway',
      items: [
        { product_id: PLOV, quantity: 2 },
        { product_id: BREAD, quantity: 3 },
      ],
      payments: [{ payment_type_id: types[0].id, amount: 105000 }],
      discount: 0,
    })
    // Paid in full in its create, the service completed it: no completion follows.
    expect(await stand.requestsTo('POST', /\/complete(-pending)?$/)).toEqual([])
  })

  it('Enter in the search opens nothing unless exactly one product is left; Escape closes the quantity and the extra dialog', async () => {
    await page.goto(stand.url('/sales/create'))
    await page.locator('[data-test="product-card"]').first().waitFor()
    await eventually(focused).toMatchObject({ test: 'product-search' })

    // "а" is in many names, "нет такого" in none.
    for (const search of ['а', 'нет такого']) {
      await page.keyboard.press('ControlOrMeta+a')
      await page.keyboard.type(search)
      await page.keyboard.press('Enter')
      expect(await quantityDialog().count()).toBe(0)
    }
    await page.keyboard.press('ControlOrMeta+a')
    await page.keyboard.type('Шашлык')
    await page.keyboard.press('Enter')
    await quantityDialog().waitFor()
    // A weighed product offers no quantity: the grams are typed into the empty, focused field.
    await eventually(focused).toMatchObject({ test: 'quantity-input', value: '' })
    await page.keyboard.press('Escape')
    await quantityDialog().waitFor({ state: 'detached' })
    await eventually(focused).toMatchObject({ test: 'product-search', selected: true })
    expect(await page.locator('[data-test="cart-line"]').count()).toBe(0)

    await tabTo('extra-open')
    await page.keyboard.press('Enter')
    await page.locator('[data-test="extra-dialog"]').waitFor()
    // The choice takes the focus as the dialog opens.
    await eventually(focused).toMatchObject({ test: 'extra-choice' })
    await page.keyboard.press('Escape')
    await page.locator('[data-test="extra-dialog"]').waitFor({ state: 'detached' })
  })
})

describe('the room\'s and the sale edit\'s quantity dialogs', () => {
  it('take the quantity typed over the one offered, and give the focus back to their search', async () => {
    await stand.reset()
    // The administrator may edit a sale and serve a room.
    page = await stand.open({ user: 'admin' })
    const pending = await stand.callService('POST', '/v1/sales', {
      sale_type: 'takeaway',
      items: [{ product_id: BREAD, quantity: 1 }],
      extras: [],
      payments: [],
      discount: 0,
    })
    await page.goto(stand.url(`/sales/${pending.sale.id}`))
    await page.locator('[data-test="sale-edit"]').click()
    const edit = page.locator('[data-test="edit-dialog"]')
    await eventually(focused).toMatchObject({ test: 'product-search' })
    await sell('Плов', '4')
    await eventually(focused).toMatchObject({ test: 'product-search', selected: true })
    await eventually(() => edit.locator('[data-test="edit-total"]').innerText()).toBe('185\u00a0000 сум')
    await page.keyboard.press('Escape')
    await edit.waitFor({ state: 'detached' })

    // Room 2 is occupied in the seed: its dialog opens from its card.
    await page.goto(stand.url('/room-orders'))
    await page.locator('[data-test="room-card"][data-room="2"]').click()
    const room = page.locator('[data-test="room-dialog"]')
    await room.waitFor()
    await eventually(focused).toMatchObject({ test: 'product-search' })
    const before = await room.locator('[data-test="room-line"]').count()
    await sell('Лепёшка', '5')
    await eventually(() => room.locator('[data-test="room-line"]').count()).toBe(before + 1)
    await eventually(() => room.locator('[data-test="room-line"]').last().innerText()).toContain('5 шт')
    await eventually(focused).toMatchObject({ test: 'product-search', selected: true })
    await page.keyboard.press('Escape')
    await room.waitFor({ state: 'detached' })
  })
})
