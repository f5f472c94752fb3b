import { describe, expect, it, vi } from 'vitest'
import type { Locator, Page } from 'playwright-core'
import { eventually, failPrints, retype, useStand } from './harness'
import { failAfter, keepToasts } from './laterRequests'
import { ALL, button, dialog, kitchenJobs, line, moneyActions, openRoom2, text } from './roomDialog'
import { MAY_LAND } from './settling'

// Seed: room 2 "Зал 2" occupied with Плов ×3, Шашлык из баранины 750 g and an extra. The
// stand-in does the work and then loses its answer; the room is read back, never sent again.

vi.setConfig({ testTimeout: 180_000 })

// Each case from the seed, inside the shell (its kitchen and print buttons shown).
const stand = useStand({ reset: true, prints: true })

/** Room 2's dialog; every toast the page shows from there on is kept. */
async function room2(): Promise<Page> {
  const page = stand.page
  await keepToasts(page)
  return openRoom2(page, stand.url)
}

const digits = async (locator: Locator) => (await text(locator)).replace(/\D/g, '')
const toasts = (page: Page) => page.evaluate(() => (window as unknown as { __toasts: string[] }).__toasts)
const bodies = async (method: string, path: string) => (await stand.requestsTo(method, path)).map((r) => r.body)

/** Room 2 as the service holds it. */
async function heldRoom() {
  return (await stand.callService('GET', '/v1/room-orders/2')).room as {
    status: string
    total: number
    orders: Array<{ id: number; product_name: string; quantity: number }>
  }
}


describe('a + the service stored and answered with 500', () => {
  it('shows 4 after the read-back, totals and settles with the service\'s figures, and the next + counts from it', async () => {
    const page = await room2()
    const plov = line(page, 'Плов')
    const { orders } = await heldRoom()
    const lineId = orders.find((order) => order.product_name === 'Плов')!.id
    await stand.failNext({ path: `/v1/room-orders/${lineId}`, method: 'PUT', afterWork: true, status: 500, body: { message: 'Сбой сервиса' } })
    await plov.locator('[data-test="room-line-plus"]').click()
    await eventually(() => text(plov.locator('[data-test="room-line-quantity"]'))).toContain('4')
    await eventually(() => moneyActions(page)).toEqual(ALL(true))
    const held = await heldRoom()
    expect(held.orders.find((order) => order.id === lineId)!.quantity).toBe(4)
    expect(await digits(dialog(page).locator('[data-test="amount-total"]'))).toBe(String(held.total))
    expect(await dialog(page).locator('[data-test="change-unsettled"], [data-test="room-reload-error"]').count()).toBe(0)

    // The checkout is offered on what the service holds.
    await button(page, 'room-checkout').click()
    const checkout = page.locator('[data-test="payment-split"]')
    expect(await digits(checkout.locator('[data-test="amount-total"]'))).toBe(String(held.total))
    await checkout.getByRole('button', { name: 'Отмена' }).click()
    await checkout.waitFor({ state: 'detached' })

    await plov.locator('[data-test="room-line-plus"]').click()
    await eventually(() => text(plov.locator('[data-test="room-line-quantity"]'))).toContain('5')
    expect(await bodies('PUT', `/v1/room-orders/${lineId}`)).toEqual([{ quantity: 4 }, { quantity: 5 }])
  })

  it('with the read-back failing too, the room is stale, stays open and offers only "check again", which settles it', async () => {
    const page = await room2()
    const plov = line(page, 'Плов')
    const lineId = (await heldRoom()).orders.find((order) => order.product_name === 'Плов')!.id
    await stand.failNext({ path: `/v1/room-orders/${lineId}`, method: 'PUT', afterWork: true, status: 500 })
    await failAfter(page, stand, { path: '/v1/room-orders/2', method: 'GET', status: 500, body: { message: 'Сервер занят' } })
    await plov.locator('[data-test="room-line-plus"]').click()

    const banner = dialog(page).locator('[data-test="change-unsettled"]')
    await eventually(() => text(banner)).toContain('Не удалось узнать, записал ли сервис')
    const again = banner.locator('[data-test="change-check-again"]')
    await eventually(() => again.isEnabled()).toBe(true)
    expect(await text(dialog(page).locator('[data-test="room-reload-error"]'))).toContain('Сервер занят')
    // Nothing but "check again": no money action, no line change, no second reload, nothing to send it again.
    expect(await moneyActions(page)).toEqual(ALL(false))
    expect(await button(page, 'room-reload').count()).toBe(0)
    await plov.locator('[data-test="room-line-plus"]').click({ force: true })
    expect(await text(plov.locator('[data-test="room-line-quantity"]'))).toContain('3')
    // Nothing is on its way: the dialog closes, the board keeps the change, and the card opens it again.
    expect(await button(page, 'room-dialog-close').isEnabled()).toBe(true)
    await page.keyboard.press('Escape')
    await eventually(() => dialog(page).count()).toBe(0)
    await eventually(() => text(page.locator('[data-test="change-unsettled-text"]'))).toContain('Не удалось узнать, записал ли сервис')
    await page.locator('[data-test="room-card"][data-room="2"]').click()
    await eventually(() => again.isEnabled()).toBe(true)
    expect(await moneyActions(page)).toEqual(ALL(false))

    await again.click()
    await eventually(() => text(plov.locator('[data-test="room-line-quantity"]'))).toContain('4')
    await eventually(() => banner.count()).toBe(0)
    expect(await dialog(page).locator('[data-test="room-reload-error"]').count()).toBe(0)
    await eventually(() => moneyActions(page)).toEqual(ALL(true))
    expect(await digits(dialog(page).locator('[data-test="amount-total"]'))).toBe(String((await heldRoom()).total))
    expect(await bodies('PUT', `/v1/room-orders/${lineId}`)).toEqual([{ quantity: 4 }])
  })
})

describe('other changes of the room whose answers are lost', () => {
  it('an added line is on the room once; whose it is the line cannot say, so it is never told added on its own nor sent again', async () => {
    const page = await room2()
    await stand.failNext({ path: '/v1/room-orders', method: 'POST', afterWork: true, noAnswer: true })
    await dialog(page).locator('[data-test="product-card"]', { hasText: 'Самса' }).first().click()
    const quantity = page.locator('[data-test="quantity-input"] input')
    await retype(quantity, '2')
    await quantity.press('Enter')
    await page.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
    await eventually(() => dialog(page).locator('[data-test="room-line"]').count()).toBe(3)
    // No answer: it may still land, and the room says so with the time left.
    await eventually(() => text(dialog(page).locator('[data-test="change-unsettled-text"]'))).toMatch(MAY_LAND)
    expect(await moneyActions(page)).toEqual(ALL(false))
    expect((await toasts(page)).filter((toast) => toast === 'Самса (2 шт)')).toHaveLength(0)
    expect(await bodies('POST', '/v1/room-orders')).toEqual([{ room_id: 2, product_id: 4, quantity: 2 }])
    expect((await heldRoom()).orders).toHaveLength(3)
  })

  it('a checkout is taken once: the room is free, the dialogs close, and it cannot be paid again', async () => {
    const page = await room2()
    await button(page, 'room-checkout').click()
    const checkout = page.locator('[data-test="payment-split"]')
    const row = checkout.locator('[data-test="payment-row"]').first()
    await row.locator('[data-test="payment-type"]').click()
    await page.locator('.v-overlay--active .v-list-item', { hasText: 'Наличные' }).first().click()
    await retype(row.locator('[data-test="payment-amount"] input'), '347000')
    await stand.failNext({ path: '/v1/room-orders/2/checkout', method: 'POST', afterWork: true, status: 502 })
    await checkout.locator('[data-test="payment-confirm"]').click()
    await eventually(() => dialog(page).count()).toBe(0)
    await eventually(async () => (await toasts(page)).filter((toast) => toast === 'Оплата прошла успешно')).toHaveLength(1)
    expect(await page.locator('[data-test="room-card"][data-room="2"]').getAttribute('data-status')).toBe('available')
    expect((await heldRoom()).status).toBe('available')
    expect(await bodies('POST', '/v1/room-orders/2/checkout')).toHaveLength(1)
  })
})

describe('a kitchen ticket whose printer fails', () => {
  it('says it did not print and never that it was sent; sent again once the printer works, it is', async () => {
    const page = await room2()
    await failPrints(page, 'print_kitchen', 'Очередь «kitchen» не найдена')
    await button(page, 'room-kitchen').click()
    const kitchen = page.locator('[data-test="kitchen-dialog"]')
    await kitchen.locator('[data-test="kitchen-select-all"]').click()
    await kitchen.locator('[data-test="kitchen-send"]').click()
    await eventually(() => toasts(page)).toContain('Чек на кухню не напечатан: Очередь «kitchen» не найдена')
    expect(await toasts(page)).not.toContain('Отправлено на кухню')
    expect(await kitchenJobs(page)).toEqual([])
    // The dialog stays, with what was chosen, to be sent again.
    expect(await kitchen.locator('[data-test="kitchen-send"]').isEnabled()).toBe(true)

    await failPrints(page, 'print_kitchen', null)
    await kitchen.locator('[data-test="kitchen-send"]').click()
    await kitchen.waitFor({ state: 'detached' })
    await eventually(() => toasts(page)).toContain('Отправлено на кухню')
    const [ticket, ...more] = await kitchenJobs(page)
    expect(more).toEqual([])
    expect(ticket).toContain('#B#Плов x 3\n#B#Шашлык из баранины - 750 g\n')
  })
})
