// What the counter puts before the cashier without being asked: a cart kept from an earlier
// visit, an amount written into a payment row, the quantity a dialog offers.
import { describe, expect, it } from 'vitest'
import { eventually, useStand } from './harness'

const stand = useStand({ page: 'file', user: 'cashier' })
const page = stand.page

const card = (name: string) => page.locator('[data-test="product-card"]', { hasText: name }).first()
const quantity = () => page.locator('[data-test="quantity-input"] input')
const lines = () => page.locator('[data-test="cart-line"]')

async function openCounter() {
  await page.goto(stand.url('/sales/create'))
  await page.locator('[data-test="product-card"]').first().waitFor()
}

async function pickOne(name: string) {
  await card(name).click()
  await quantity().waitFor()
  await quantity().press('Enter')
  await page.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
}

describe('a cart kept from an earlier visit', () => {
  it('says so above the cart, and one press empties it', async () => {
    await page.evaluate(() => sessionStorage.clear())
    await openCounter()
    // Lines of this visit are not kept from before.
    await pickOne('Самса')
    expect(await page.locator('[data-test="kept-cart"]').count()).toBe(0)

    await page.locator('[data-test="menu-/sales"]').click()
    await page.waitForURL(stand.url('/sales'))
    await page.locator('[data-test="sales-create"]').click()
    await page.waitForURL(stand.url('/sales/create'))
    const kept = page.locator('[data-test="kept-cart"]')
    await kept.waitFor()
    expect((await kept.innerText()).trim()).toContain('В корзине остались позиции с прошлого раза')
    await eventually(() => lines().count()).toBe(1)
    // Adding to it keeps the line: the kept Самса is still there.
    await pickOne('Лепёшка')
    expect(await kept.isVisible()).toBe(true)

    await page.locator('[data-test="kept-cart-clear"]').click()
    await eventually(() => kept.count()).toBe(0)
    expect(await lines().count()).toBe(0)
    expect(await page.locator('[data-test="cart-empty"]').isVisible()).toBe(true)
    // Emptied, nothing is kept for the next visit.
    await page.locator('[data-test="menu-/sales"]').click()
    await page.locator('[data-test="sales-create"]').click()
    await page.locator('[data-test="cart-empty"]').waitFor()
    expect(await kept.count()).toBe(0)
  })
})

describe('an amount the program writes into a field', () => {
  it('is written as the screen writes amounts, beside the discount typed', async () => {
    await page.evaluate(() => sessionStorage.clear())
    await openCounter()
    await pickOne('Плов')
    await page.locator('[data-test="discount"] input').click()
    await page.keyboard.type('8000,5')
    await page.keyboard.press('Tab')
    await page.locator('[data-test="pay-now"]').click()
    const amount = page.locator('[data-test="payment-amount"] input').first()
    await eventually(() => amount.inputValue()).toBe('36999,5')
    // The total drops: the lone row follows, written the same way.
    await page.locator('[data-test="discount"] input').click()
    await page.keyboard.press('End')
    await page.keyboard.press('Backspace')
    await page.keyboard.type('7')
    await eventually(() => amount.inputValue()).toBe('36999,3')
    await page.keyboard.press('Tab')
    await page.locator('[data-test="payment-confirm"]').click()
    await page.waitForURL(stand.url('/sales'))
    const [created] = (await stand.requestsTo('POST', '/v1/sales')).slice(-1)
    expect(created.body).toMatchObject({ discount: 8000.7 })
    // The amount read back from the field as written: whichever request carries the payments.
    const withPayments = (await stand.requests()).filter(
      (r) => r.method === 'POST' && Array.isArray((r.body as { payments?: unknown[] } | null)?.payments) && (r.body as { payments: unknown[] }).payments.length > 0,
    )
    expect(withPayments.at(-1)!.body).toMatchObject({ payments: [{ amount: 36999.3 }] })
  })
})

describe('the quantity a dialog offers', () => {
  // The selection of the offered 1 withheld until the test lets it go, as a loaded machine may do.
  async function holdSelections() {
    await page.addInitScript(() => {
      const held: HTMLInputElement[] = []
      const select = HTMLInputElement.prototype.select
      HTMLInputElement.prototype.select = function (this: HTMLInputElement) {
        held.push(this)
      }
      ;(window as unknown as { releaseSelections: () => void }).releaseSelections = () => {
        HTMLInputElement.prototype.select = select
        for (const input of held.splice(0)) input.select()
      }
    })
  }
  const focusedInDialog = () =>
    page.evaluate(() => document.activeElement?.closest('[data-test="quantity-input"]') !== null)

  it.each([
    { name: 'the selection comes after the first key', release: 'after' as const, keys: '2', added: 2 },
    { name: 'the selection never comes', release: 'never' as const, keys: '2', added: 2 },
    { name: 'two keys before the selection', release: 'after' as const, keys: '25', added: 25 },
  ])('the first key replaces it: $name', async ({ release, keys, added }) => {
    await holdSelections()
    await page.evaluate(() => sessionStorage.clear())
    await openCounter()
    await card('Плов').click()
    await eventually(focusedInDialog).toBe(true)
    expect(await quantity().inputValue()).toBe('1')
    await page.keyboard.type(keys)
    if (release === 'after') await page.evaluate(() => (window as unknown as { releaseSelections: () => void }).releaseSelections())
    expect(await quantity().inputValue()).toBe(keys)
    await page.keyboard.press('Enter')
    await page.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
    await eventually(() => lines().first().innerText()).toContain(`${added} порц.`)
  })

  it('a press into the field leaves the offer to be edited, as typed', async () => {
    await page.evaluate(() => sessionStorage.clear())
    await openCounter()
    await card('Плов').click()
    await eventually(focusedInDialog).toBe(true)
    await quantity().click()
    await quantity().press('End')
    await page.keyboard.type('0')
    expect(await quantity().inputValue()).toBe('10')
  })
})
