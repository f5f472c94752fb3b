import { describe, expect, it, vi } from 'vitest'
import type { Page } from 'playwright-core'
import { eventually, retype, useStand } from './harness'
import { failAfter } from './laterRequests'
import { ALL, button, dialog, kitchenJobs, line, moneyActions, openRoom2, text } from './roomDialog'

// Seed: room 2 "Зал 2" occupied with Плов ×3, Шашлык из баранины 750 g and an extra (347 000 due).
// A room's requests wait for their answers here; whatever is pressed meanwhile, what was sent is
// what the dialog showed, and what the kitchen gets is what the service holds.

vi.setConfig({ testTimeout: 180_000 })

// Each case from the seed, inside the shell (its kitchen and print buttons shown).
const stand = useStand({ reset: true, prints: true })

/** Room 2's dialog. */
async function room2(): Promise<Page> {
  const page = stand.page
  return openRoom2(page, stand.url)
}

const bodies = async (method: string, path: string | RegExp) => (await stand.requestsTo(method, path)).map((r) => r.body)
// A line's change or delete, or a room's reload: as the service's path, and as the page's URL ends.
const LINE_PATH = /^\/v1\/room-orders\/\d+$/
const LINE_URL = /\/api\/v1\/room-orders\/\d+$/


async function sendAllToKitchen(page: Page) {
  await button(page, 'room-kitchen').click()
  const kitchen = page.locator('[data-test="kitchen-dialog"]')
  await kitchen.locator('[data-test="kitchen-select-all"]').click()
  await kitchen.locator('[data-test="kitchen-send"]').click()
  await kitchen.waitFor({ state: 'detached' })
}

describe('a change on its way', () => {
  it('takes no second press: ± meanwhile sends nothing, the next press starts from the stored quantity, and the kitchen gets it', async () => {
    const page = await room2()
    const plov = line(page, 'Плов')
    const release = await stand.holdAnswer(LINE_URL)
    await plov.locator('[data-test="room-line-plus"]').click()
    // While it is on its way every input of the room is locked, the money actions with them.
    await eventually(() => moneyActions(page)).toEqual(ALL(false))
    await plov.locator('[data-test="room-line-plus"]').click({ force: true })
    await plov.locator('[data-test="room-line-minus"]').click({ force: true })
    await dialog(page).locator('[data-test="product-card"]', { hasText: 'Самса' }).first().click({ force: true })
    expect(await page.locator('[data-test="quantity-dialog"]').count()).toBe(0)
    await release()
    await eventually(() => text(plov.locator('[data-test="room-line-quantity"]'))).toContain('4')
    await eventually(() => moneyActions(page)).toEqual(ALL(true))
    expect(await bodies('PUT', LINE_PATH)).toEqual([{ quantity: 4 }])

    await plov.locator('[data-test="room-line-plus"]').click()
    await eventually(() => text(plov.locator('[data-test="room-line-quantity"]'))).toContain('5')
    expect(await bodies('PUT', LINE_PATH)).toEqual([{ quantity: 4 }, { quantity: 5 }])
    expect(await bodies('POST', '/v1/room-orders')).toEqual([])

    await sendAllToKitchen(page)
    const [ticket, ...more] = await kitchenJobs(page)
    expect(more).toEqual([])
    expect(ticket).toContain('#B#Плов x 5\n#B#Шашлык из баранины - 750 g\n')
  })

  it('adds a product once however often Enter is pressed meanwhile, and names what was sent', async () => {
    const page = await room2()
    await dialog(page).locator('[data-test="product-card"]', { hasText: 'Самса' }).first().click()
    const quantity = page.locator('[data-test="quantity-input"] input')
    await retype(quantity, '2')
    const release = await stand.holdAnswer(/\/api\/v1\/room-orders$/)
    await quantity.press('Enter')
    await eventually(() => moneyActions(page)).toEqual(ALL(false))
    await quantity.press('Enter')
    await page.locator('[data-test="quantity-add"]').click({ force: true })
    await release()
    await page.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
    await eventually(() => text(page.locator('[data-test="toast"]'))).toContain('Самса (2 шт)')
    await eventually(() => dialog(page).locator('[data-test="room-line"]').count()).toBe(3)
    expect(await bodies('POST', '/v1/room-orders')).toEqual([{ room_id: 2, product_id: 4, quantity: 2 }])
  })

  it('settles with what was confirmed: the discount and the rows stay locked until the answer', async () => {
    const page = await room2()
    await button(page, 'room-checkout').click()
    const checkout = page.locator('[data-test="payment-split"]')
    const row = checkout.locator('[data-test="payment-row"]').first()
    await row.locator('[data-test="payment-type"]').click()
    await page.locator('.v-overlay--active .v-list-item', { hasText: 'Наличные' }).first().click()
    await retype(checkout.locator('[data-test="checkout-discount"] input'), '7000')
    await retype(row.locator('[data-test="payment-amount"] input'), '340000')
    const release = await stand.holdAnswer(/\/checkout$/)
    await checkout.locator('[data-test="payment-confirm"]').click()
    await eventually(() => checkout.locator('[data-test="checkout-discount"] input').isDisabled()).toBe(true)
    expect(await row.locator('[data-test="payment-amount"] input').isDisabled()).toBe(true)
    await checkout.locator('[data-test="payment-confirm"]').click({ force: true })
    await release()
    await eventually(() => text(page.locator('[data-test="toast"]'))).toContain('Оплата прошла успешно')
    await eventually(() => dialog(page).count()).toBe(0)
    expect(await bodies('POST', '/v1/room-orders/2/checkout')).toEqual([
      { payments: [{ payment_type_id: 1, amount: 340000 }], discount: 7000 },
    ])
  })

  it('a change whose answer is lost after it was stored shows the stored room, so the next press is not the old quantity + 1 again', async () => {
    const page = await room2()
    const plov = line(page, 'Плов')
    let lost = false
    // The service stores the change; the answer never reaches the page.
    await page.route(LINE_URL, async (route) => {
      if (lost || route.request().method() !== 'PUT') return route.fallback()
      lost = true
      const target = new URL(route.request().url())
      await route.fetch({ url: `${stand.serviceUrl}${target.pathname}${target.search}` })
      await route.abort('connectionfailed')
    })
    await plov.locator('[data-test="room-line-plus"]').click()
    await eventually(() => text(plov.locator('[data-test="room-line-quantity"]'))).toContain('4')
    await eventually(() => moneyActions(page)).toEqual(ALL(true))
    await plov.locator('[data-test="room-line-plus"]').click()
    await eventually(() => text(plov.locator('[data-test="room-line-quantity"]'))).toContain('5')
    expect(await bodies('PUT', LINE_PATH)).toEqual([{ quantity: 4 }, { quantity: 5 }])
  })
})

describe('a stale room', () => {
  it('says why, offers the reload and no money action; a good reload ends it', async () => {
    const page = await room2()
    // The room is read just before the line is sent; the reload after it fails.
    await failAfter(page, stand, { path: '/v1/room-orders/2', method: 'GET', status: 500, body: { message: 'Сервер занят' } })
    await dialog(page).locator('[data-test="product-card"]', { hasText: 'Самса' }).first().click()
    await page.locator('[data-test="quantity-add"]').click()
    const warning = dialog(page).locator('[data-test="room-reload-error"]')
    await eventually(() => text(warning)).toContain('Комната не обновилась (Сервер занят)')
    expect(await text(warning)).toContain('расчёт, печать, кухня и изменения заказов недоступны')
    // The service holds Самса; the dialog, and its due, do not: nothing may be settled, printed or cooked from it.
    expect(await dialog(page).locator('[data-test="room-line"]').count()).toBe(2)
    expect(await moneyActions(page)).toEqual(ALL(false))
    expect(await button(page, 'room-line-delete').first().isEnabled()).toBe(false)
    expect(await button(page, 'extra-open').count()).toBe(0)
    expect(await button(page, 'room-dialog-close').isEnabled()).toBe(true)

    // Closed and opened again from its card, it is still stale.
    await button(page, 'room-dialog-close').click()
    await page.locator('[data-test="room-card"][data-room="2"]').click()
    await eventually(() => text(warning)).toContain('Сервер занят')
    expect(await moneyActions(page)).toEqual(ALL(false))

    await stand.failNext({ path: '/v1/room-orders/2', method: 'GET', noAnswer: true })
    await warning.locator('[data-test="room-reload"]').click()
    await eventually(() => warning.locator('[data-test="room-reload"]').isEnabled()).toBe(true)
    expect(await moneyActions(page)).toEqual(ALL(false))

    await warning.locator('[data-test="room-reload"]').click()
    await eventually(() => warning.count()).toBe(0)
    await eventually(() => dialog(page).locator('[data-test="room-line"]').count()).toBe(3)
    expect(await moneyActions(page)).toEqual(ALL(true))
    expect(await bodies('POST', '/v1/room-orders')).toHaveLength(1)
    expect(await bodies('PUT', LINE_PATH)).toEqual([])
    expect(await kitchenJobs(page)).toEqual([])
  })
})
