// Paying from the keyboard: F9 from anywhere on the counter opens the payment with its confirm
// button focused, Enter pays; F9 does nothing where the pay button could not be pressed. A focused
// button shows a ring a cashier sees from arm's length.
import { describe, expect, it } from 'vitest'
import { eventually, useStand } from './harness'

// Seeded catalogue: Плов 45000 (id 1), Шашлык из баранины 180000 a kilogram (id 2, weighed);
// payment types in the service's order, the first "Наличные".
const PLOV = 1
const SHASHLIK = 2

const stand = useStand({ page: 'file', user: 'cashier' })
const page = stand.page

const focusedTest = () => page.evaluate(() => document.activeElement?.closest('[data-test]')?.getAttribute('data-test') ?? null)
const quantityDialog = () => page.locator('[data-test="quantity-dialog"]')
const panel = () => page.locator('[data-test="payment-split"]')

async function openCounter() {
  await page.goto(stand.url('/sales/create'))
  await page.locator('[data-test="product-card"]').first().waitFor()
  await eventually(focusedTest).toBe('product-search')
}

/** Types a product's name into the focused search and takes it with Enter, the quantity typed over the offered one. */
async function sell(name: string, quantity: string) {
  await page.keyboard.press('ControlOrMeta+a')
  await page.keyboard.type(name)
  await page.keyboard.press('Enter')
  await quantityDialog().waitFor()
  await eventually(focusedTest).toBe('quantity-input')
  await page.keyboard.type(quantity)
  await page.keyboard.press('Enter')
  await quantityDialog().waitFor({ state: 'detached' })
}

async function firstPaymentType(): Promise<number> {
  const types = (await stand.callService('GET', '/v1/payment-types')).payment_types as { id: number }[]
  return types[0].id
}

describe('the pay key', () => {
  it.each([
    {
      from: 'the search field',
      sale: ['Плов', '2'],
      focus: async () => eventually(focusedTest).toBe('product-search'),
      items: [{ product_id: PLOV, quantity: 2 }],
      amount: 90000,
    },
    {
      from: "a weighed line's quantity field",
      sale: ['Шашлык', '350'],
      focus: async () => {
        await page.locator('[data-test="line-grams"] input:visible').click()
        await eventually(focusedTest).toBe('line-grams')
      },
      items: [{ product_id: SHASHLIK, quantity: 350 }],
      amount: 63000,
    },
  ])('opens the payment from $from, and Enter then pays', async ({ sale, focus, items, amount }) => {
    await openCounter()
    await sell(sale[0], sale[1])
    await focus()
    const before = (await stand.requestsTo('POST', '/v1/sales')).length
    const completions = async () => (await stand.requestsTo('POST', /^\/v1\/sales\/\d+\/complete/)).length
    const completedBefore = await completions()
    await page.keyboard.press('F9')
    await panel().waitFor()
    await eventually(focusedTest).toBe('payment-confirm')
    await page.keyboard.press('Enter')
    await page.waitForURL(stand.url('/sales'))
    const posted = (await stand.requestsTo('POST', '/v1/sales')).slice(before)
    expect(posted).toHaveLength(1)
    // One create with the payment the panel confirmed, completed by the service: nothing after it.
    expect(posted[0].body).toMatchObject({ sale_type: 'takeaway', items, payments: [{ payment_type_id: await firstPaymentType(), amount }] })
    expect(await completions()).toBe(completedBefore)
  })

  it('does nothing while the pay button could not be pressed, nor under an open dialog', async () => {
    await openCounter()
    const before = (await stand.requestsTo('POST', '/v1/sales')).length
    // An empty cart has nothing to pay.
    await page.keyboard.press('F9')
    expect(await page.locator('[data-test="pay-now"]').isDisabled()).toBe(true)
    expect(await panel().count()).toBe(0)
    expect(await focusedTest()).toBe('product-search')

    // The quantity asked is answered in its dialog first.
    await sell('Плов', '1')
    await page.keyboard.press('ControlOrMeta+a')
    await page.keyboard.type('Плов')
    await page.keyboard.press('Enter')
    await quantityDialog().waitFor()
    await eventually(focusedTest).toBe('quantity-input')
    await page.keyboard.press('F9')
    expect(await quantityDialog().isVisible()).toBe(true)
    expect(await panel().count()).toBe(0)
    await page.keyboard.press('Escape')
    await quantityDialog().waitFor({ state: 'detached' })
    expect(await stand.requestsTo('POST', '/v1/sales')).toHaveLength(before)
  })

  it.each([
    ['uz_latin', 'Palov', "To'lov: F9 tugmasi"],
    ['uz_cyrillic', 'Палов', 'Тўлов: F9 тугмаси'],
    ['ru', 'Плов', 'Оплата: клавиша F9'],
  ])('is written in the pay button\'s tooltip (%s)', async (code, plov, text) => {
    await page.evaluate((c) => localStorage.setItem('locale', c), code)
    await openCounter()
    await sell(plov, '1')
    const pay = page.locator('[data-test="pay-now"]')
    expect(await pay.getAttribute('aria-keyshortcuts')).toBe('F9')
    await pay.hover()
    await eventually(() => page.locator('.v-tooltip .v-overlay__content').innerText()).toBe(text)
  })
})

describe('the focus ring', () => {
  /** Relative luminance of a CSS rgb() colour. */
  const luminance = (rgb: number[]) => {
    const [r, g, b] = rgb.map((v) => {
      const c = v / 255
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4
    })
    return 0.2126 * r + 0.7152 * g + 0.0722 * b
  }
  const contrast = (a: number[], b: number[]) => {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x)
    return (light + 0.05) / (dark + 0.05)
  }

  /** The ring of the focused element, and the colour it is drawn against. */
  const ring = () =>
    page.evaluate(() => {
      const element = document.activeElement as HTMLElement
      const style = getComputedStyle(element)
      const rgb = (colour: string) => (colour.match(/[\d.]+/g) ?? []).map(Number)
      // A ring outside the button lies on what is behind it; one inside, on the button.
      let from: HTMLElement | null = parseFloat(style.outlineOffset) < 0 ? element : element.parentElement
      let behind = [255, 255, 255]
      for (; from; from = from.parentElement) {
        const colour = rgb(getComputedStyle(from).backgroundColor)
        if (colour.length === 3 || colour[3] === 1) {
          behind = colour.slice(0, 3)
          break
        }
      }
      return { test: element.closest('[data-test]')?.getAttribute('data-test'), style: style.outlineStyle, width: parseFloat(style.outlineWidth), colour: rgb(style.outlineColor).slice(0, 3), behind }
    })

  /** What a person sees of the ring (the kit eases colours in, so it is read once settled). */
  const seenRing = async () => {
    const now = await ring()
    return { test: now.test, style: now.style, thick: now.width >= 3, contrasted: contrast(now.colour, now.behind) >= 3 }
  }

  it('shows on every kind of counter button reached from the keyboard, thick and in contrast', async () => {
    await openCounter()
    await sell('Плов', '1')
    const kinds = ['type-takeaway', 'line-plus', 'create-order', 'pay-now']
    const seen: string[] = []
    // Tab through the counter: each button the focus lands on has its ring.
    for (let stops = 0; stops < 60 && seen.length < kinds.length; stops++) {
      await page.keyboard.press('Tab')
      const test = await focusedTest()
      if (!test || seen.includes(test) || !kinds.includes(test)) continue
      seen.push(test)
      await eventually(seenRing).toEqual({ test, style: 'solid', thick: true, contrasted: true })
    }
    expect([...seen].sort()).toEqual([...kinds].sort())

    await page.keyboard.press('F9')
    await eventually(seenRing).toEqual({ test: 'payment-confirm', style: 'solid', thick: true, contrasted: true })
  })
})
