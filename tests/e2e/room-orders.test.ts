import { describe, expect, it, vi } from 'vitest'
import type { Locator, Page } from 'playwright-core'
import { SEEDED, eventually, prints, retype, type SeededUser, useStand } from './harness'
import { failAfter } from './laterRequests'

// Seed: room 1 "Зал 1" available (10 %), room 2 "Зал 2" occupied (Плов ×3, Шашлык 750 g, an extra; total 347 000),
// room 3 "VIP комната" booked, room 4 "Терраса" available (no fee).
const NBSP = '\u00a0'

// Long roads on a shared, busy machine: room beyond the default.
vi.setConfig({ testTimeout: 180_000 })

// Each case from the seed, in a browser of its own.
const stand = useStand({ page: 'none', reset: true })

/** The room board, signed in; inside the shell, its kitchen and print buttons are shown. */
async function board(user: SeededUser = 'admin', { shell = false } = {}): Promise<Page> {
  const page = await stand.open({ user, prints: shell })
  await page.goto(stand.url('/room-orders'))
  await page.locator('[data-test="room-card"]').first().waitFor()
  return page
}

const card = (page: Page, id: number) => page.locator(`[data-test="room-card"][data-room="${id}"]`)
const roomDialog = (page: Page) => page.locator('[data-test="room-dialog"]')
const toast = (page: Page) => page.locator('[data-test="toast"]')
const text = (locator: Locator) => locator.allInnerTexts().then((all) => all.join(' | '))

async function pick(page: Page, name: string, quantity?: string) {
  await roomDialog(page).locator('[data-test="product-card"]', { hasText: name }).first().click()
  const input = page.locator('[data-test="quantity-input"] input')
  await input.waitFor()
  if (quantity !== undefined) await retype(input, quantity)
  await page.locator('[data-test="quantity-add"]').click()
  await page.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
}

async function chooseOption(page: Page, field: Locator, option: string) {
  await field.click()
  await page.locator('.v-overlay--active .v-list-item', { hasText: option }).first().click()
}

async function openRoom(page: Page, id: number, note = '') {
  await card(page, id).click()
  await page.locator('[data-test="room-action-open"]').click()
  if (note) await retype(page.locator('[data-test="room-open-dialog"] textarea').first(), note)
  await page.locator('[data-test="room-note-confirm"]').filter({ visible: true }).click()
  await roomDialog(page).waitFor()
}

describe('a waiter serves a room', () => {
  it('opens a room, orders by the piece and by weight, sends the chosen lines to the kitchen and prints the pre-bill', async () => {
    const page = await board('admin', { shell: true })
    await openRoom(page, 1, '4 гостя')
    expect((await stand.requestsTo('POST', '/v1/room-orders/1/open'))[0].body).toEqual({ note: '4 гостя' })
    await eventually(() => text(toast(page))).toContain('Комната открыта')
    await eventually(() => text(roomDialog(page).locator('[data-test="room-dialog-note"]'))).toBe('4 гостя')

    await pick(page, 'Плов')
    // By the piece the toast names pieces, whatever unit the product has.
    await eventually(() => text(toast(page))).toContain('Плов (1 шт)')
    await pick(page, 'Шашлык из баранины', '350')
    await pick(page, 'Лепёшка')
    await eventually(() => roomDialog(page).locator('[data-test="room-line"]').count()).toBe(3)
    expect((await stand.requestsTo('POST', '/v1/room-orders')).map((r) => r.body)).toEqual([
      { room_id: 1, product_id: 1, quantity: 1 },
      { room_id: 1, product_id: 2, quantity: 350 },
      { room_id: 1, product_id: 6, quantity: 1 },
    ])

    // One more plov: the plus button stores the new quantity on its line.
    const plov = roomDialog(page).locator('[data-test="room-line"]', { hasText: 'Плов' })
    await plov.locator('[data-test="room-line-plus"]').click()
    await eventually(() => text(plov.locator('[data-test="room-line-quantity"]'))).toContain('2')
    await eventually(() => text(plov.locator('[data-test="room-line-total"]'))).toBe(`90${NBSP}000 сум`)
    expect((await stand.requests()).filter((r) => r.method === 'PUT').map((r) => r.body)).toEqual([{ quantity: 2 }])

    await roomDialog(page).locator('[data-test="extra-open"]').click()
    await chooseOption(page, page.locator('[data-test="extra-choice"]'), 'Караоке')
    await retype(page.locator('[data-test="extra-price"] input'), '30000')
    await page.locator('[data-test="extra-price"] input').press('Enter')
    await eventually(() => text(roomDialog(page).locator('[data-test="room-extra"]'))).toContain('Караоке')
    // Plov 2 × 45 000 + 350 g × 180 000/kg + bread 5 000 = 158 000; fee 10 % in whole thousands down = 15 000; + 30 000 extra.
    await eventually(() => text(roomDialog(page).locator('[data-test="amount-total"]'))).toContain(`203${NBSP}000`)
    await eventually(() => text(card(page, 1).locator('[data-test="room-total"]'))).toContain(`203${NBSP}000`)

    await roomDialog(page).locator('[data-test="room-kitchen"]').click()
    const kitchen = page.locator('[data-test="kitchen-dialog"]')
    await kitchen.waitFor()
    // Bread does not go to the kitchen.
    expect(await kitchen.locator('[data-test="kitchen-line"]').count()).toBe(2)
    await eventually(() => kitchen.locator('[data-test="kitchen-send"]').isEnabled()).toBe(false)
    await kitchen.locator('[data-test="kitchen-select-all"]').click()
    await kitchen.locator('[data-test="kitchen-send"]').click()
    await kitchen.waitFor({ state: 'detached' })
    await eventually(() => text(toast(page))).toContain('Отправлено на кухню')
    const ticket = (await prints(page)).filter((c) => c.cmd === 'print_kitchen')
    expect(ticket).toHaveLength(1)
    expect(ticket[0].args.options.copies).toBe(1)
    expect(ticket[0].args.options.text).toContain('#C##BIG#Зал 1\n')
    expect(ticket[0].args.options.text).toContain('#B#Плов x 2\n#B#Шашлык из баранины - 350 g\n')
    expect(ticket[0].args.options.text).toContain('#B#Izoh: 4 гостя')

    await roomDialog(page).locator('[data-test="room-print"]').click()
    await eventually(async () => (await prints(page)).filter((c) => c.cmd === 'print_receipt').length).toBe(1)
    const [bill] = (await prints(page)).filter((c) => c.cmd === 'print_receipt')
    expect(bill.args.options.text).toContain(`#J##B#Кассир:\t#B#${SEEDED.admin.name}`)
    expect(bill.args.options.text).toContain(`#J##B#ЖАМИ:\t#B#203${NBSP}000 сўм`)
    await eventually(() => text(toast(page))).toContain('Чек успешно напечатан')
  })

  it('settles a room with a split payment and leaves the rest as a new client\'s debt', async () => {
    const page = await board()
    await card(page, 2).click()
    await roomDialog(page).locator('[data-test="room-checkout"]').click()
    const checkout = page.locator('[data-test="payment-split"]')
    await checkout.waitFor()
    // 270 000 of products and 50 000 of extras; 10 % of the products only = 27 000.
    await eventually(() => text(checkout.locator('[data-test="amount-fee"]'))).toContain(`27${NBSP}000`)
    await eventually(() => text(checkout.locator('[data-test="amount-total"]'))).toContain(`347${NBSP}000`)
    const rows = checkout.locator('[data-test="payment-row"]')
    await chooseOption(page, rows.nth(0).locator('[data-test="payment-type"]'), 'Наличные')
    await retype(rows.nth(0).locator('[data-test="payment-amount"] input'), '347000')
    // Notes typed while the bill is covered stay on it after the rest becomes a debt.
    await retype(checkout.locator('[data-test="payment-notes"] textarea').first(), 'день рождения')
    await retype(rows.nth(0).locator('[data-test="payment-amount"] input'), '200000')
    await checkout.locator('[data-test="payment-add"]').click()
    await chooseOption(page, rows.nth(1).locator('[data-test="payment-type"]'), 'Карта')
    // Money taken back in a row would lower the paid sum, yet never be sent.
    await retype(rows.nth(1).locator('[data-test="payment-amount"] input'), '-100000')
    await eventually(() => checkout.locator('[data-test="payment-confirm"]').isEnabled()).toBe(false)
    await retype(rows.nth(1).locator('[data-test="payment-amount"] input'), '100000')
    await eventually(() => text(checkout.locator('[data-test="debt-alert"]'))).toContain(`47${NBSP}000`)
    await eventually(() => checkout.locator('[data-test="payment-notes"]').count()).toBe(0)
    await eventually(() => checkout.locator('[data-test="payment-confirm"]').isEnabled()).toBe(false)
    await checkout.locator('[data-test="debt-phone"] input').pressSequentially('+998 97 111 22 33')
    await checkout.locator('[data-test="debt-name"] input').waitFor()
    await retype(checkout.locator('[data-test="debt-name"] input'), '  Otabek  ')
    const asked = (await stand.requests()).length
    await checkout.locator('[data-test="payment-confirm"]').click()

    await eventually(() => text(toast(page))).toContain(`долг 47${NBSP}000 сум оформлен`)
    await eventually(() => roomDialog(page).count()).toBe(0)
    await eventually(() => card(page, 2).getAttribute('data-status')).toBe('available')
    const [settled] = await stand.requestsTo('POST', '/v1/room-orders/2/checkout')
    expect(settled.body).toEqual({
      payments: [
        { payment_type_id: 1, amount: 200000 },
        { payment_type_id: 2, amount: 100000 },
      ],
      notes: 'день рождения',
      debt: { client_name: 'Otabek', client_phone: '+998 97 111 22 33' },
    })
    // The new client is made by the checkout alone: before it, only the room and its sales are read
    // (what its read-back would judge against), nothing of the clients.
    const since = (await stand.requests()).slice(asked).map((r) => [r.method, r.path])
    expect(since.slice(0, since.findIndex(([method]) => method !== 'GET') + 1)).toEqual([
      ['GET', '/api/v1/room-orders/2'],
      ['GET', '/api/v1/sales'],
      ['POST', '/api/v1/room-orders/2/checkout'],
    ])
    expect(await stand.callService('GET', `/v1/clients/search?phone=${encodeURIComponent('+998971112233')}`)).toMatchObject({ found: true, client: { name: 'Otabek' } })
    // The whole board again, and the shared cash-box balance.
    await eventually(async () => (await stand.requestsTo('GET', '/v1/room-orders')).length).toBe(2)
    await eventually(async () => (await stand.requestsTo('GET', '/v1/cashbox/balance')).length).toBe(2)
  })

  it('without the shell the kitchen and print buttons are absent; a weighed line takes a weight on Enter only', async () => {
    const page = await board()
    await card(page, 2).click()
    await roomDialog(page).waitFor()
    expect(await roomDialog(page).locator('[data-test="room-kitchen"], [data-test="room-print"]').count()).toBe(0)
    expect(await roomDialog(page).locator('[data-test="room-checkout"]').isEnabled()).toBe(true)

    const grams = roomDialog(page).locator('[data-test="room-line-grams"] input')
    await retype(grams, '350')
    await grams.press('Tab')
    await eventually(() => grams.inputValue()).toBe('750')
    // Emptied, the field stays empty; what is typed then is what Enter stores.
    await retype(grams, '')
    expect(await grams.inputValue()).toBe('')
    await grams.pressSequentially('500')
    expect(await grams.inputValue()).toBe('500')
    await grams.press('Enter')
    await eventually(async () => (await stand.requests()).filter((r) => r.method === 'PUT').map((r) => r.body)).toEqual([{ quantity: 500 }])
    await eventually(() => grams.inputValue()).toBe('500')

    // Escape closes the room dialog; an outside click does not.
    await page.mouse.click(5, 5)
    expect(await roomDialog(page).isVisible()).toBe(true)
    await roomDialog(page).locator('[data-test="room-dialog-name"]').click()
    await page.keyboard.press('Escape')
    await eventually(() => roomDialog(page).isVisible()).toBe(false)
  })

  it('books a room, cancels the booking, seats an arriving client and closes the empty room', async () => {
    const page = await board()
    await card(page, 4).click()
    await page.locator('[data-test="room-action-book"]').click()
    await retype(page.locator('[data-test="room-book-dialog"] textarea').first(), 'Алишер, 20:00')
    await page.locator('[data-test="room-book-dialog"] [data-test="room-note-confirm"]').click()
    await eventually(() => card(page, 4).getAttribute('data-status')).toBe('booked')
    await eventually(() => text(card(page, 4))).toContain('Алишер, 20:00')

    // A click on a booked card outside its buttons opens nothing.
    await card(page, 4).locator('[data-test="room-name"]').click()
    expect(await page.locator('[data-test="room-action-dialog"], [data-test="room-dialog"]').count()).toBe(0)

    await card(page, 4).locator('[data-test="room-cancel-booking"]').click()
    await page.locator('[data-test="room-cancel-booking-dialog"] [data-test="room-confirm-ok"]').click()
    await eventually(() => card(page, 4).getAttribute('data-status')).toBe('available')
    await eventually(() => text(toast(page))).toContain('Бронь отменена')

    await card(page, 3).locator('[data-test="room-client-arrived"]').click()
    await roomDialog(page).waitFor()
    expect((await stand.requestsTo('POST', '/v1/room-orders/3/open'))[0].body ?? {}).toEqual({})
    await eventually(() => card(page, 3).getAttribute('data-status')).toBe('occupied')
    expect(await roomDialog(page).locator('[data-test="room-checkout"]').isEnabled()).toBe(false)
    await roomDialog(page).locator('[data-test="room-close"]').click()
    await page.locator('[data-test="room-close-dialog"] [data-test="room-confirm-ok"]').click()
    await eventually(() => roomDialog(page).count()).toBe(0)
    await eventually(() => card(page, 3).getAttribute('data-status')).toBe('available')
    await eventually(() => text(toast(page))).toContain('Комната закрыта')
  })

  // Room 2: 347 000 due.
  it.each([
    {
      name: 'beyond the bill hides the rows typed before and settles with none',
      rows: [['Наличные', '200000'], ['Карта', '147000']],
      discount: '400000',
      total: '0 сум',
      body: { payments: [], discount: 400000 },
    },
  ])('a discount $name', async ({ rows: typed, discount, total, body }) => {
    const page = await board()
    await card(page, 2).click()
    await roomDialog(page).locator('[data-test="room-checkout"]').click()
    const checkout = page.locator('[data-test="payment-split"]')
    const rows = checkout.locator('[data-test="payment-row"]')
    for (const [index, [type, amount]] of typed.entries()) {
      if (index > 0) await checkout.locator('[data-test="payment-add"]').click()
      await chooseOption(page, rows.nth(index).locator('[data-test="payment-type"]'), type)
      await retype(rows.nth(index).locator('[data-test="payment-amount"] input'), amount)
    }
    await retype(checkout.locator('[data-test="checkout-discount"] input'), discount)
    await eventually(() => text(checkout.locator('[data-test="amount-total"]'))).toContain(total)
    await checkout.locator('[data-test="payment-confirm"]').click()
    await eventually(() => text(toast(page))).toContain('Оплата прошла успешно')
    expect((await stand.requestsTo('POST', '/v1/room-orders/2/checkout'))[0].body).toEqual(body)
  })
})

describe('failures', () => {
  it('a line whose reload fails is stored once and the dialog says the room may be stale until reloaded', async () => {
    const page = await board()
    await card(page, 2).click()
    await roomDialog(page).waitFor()
    // The room is read just before the line is sent; the reload after it fails.
    await failAfter(page, stand, { path: '/v1/room-orders/2', method: 'GET', status: 500, body: { message: 'Сервер занят' } })
    await pick(page, 'Самса')
    await eventually(() => text(roomDialog(page).locator('[data-test="room-reload-error"]'))).toContain('Сервер занят')
    expect(await roomDialog(page).locator('[data-test="room-line"]').count()).toBe(2)
    await roomDialog(page).locator('[data-test="room-reload"]').click()
    await eventually(() => roomDialog(page).locator('[data-test="room-line"]').count()).toBe(3)
    expect(await roomDialog(page).locator('[data-test="room-reload-error"]').count()).toBe(0)
    expect(await stand.requestsTo('POST', '/v1/room-orders')).toHaveLength(1)
  })

  // Room 2 holds "Украшение зала"; "Караоке" and "Торт на заказ" are the extras left to add.
  it.each([
    // A thrown failure's toast comes from the HTTP client, after the addition's own.
    { name: 'fails', status: 500, body: { message: 'Сервер занят' }, warning: 'Сервер занят', toast: 'Сервер занят' },
    { name: 'is refused', status: 200, body: { success: false, message: 'Комната занята' }, warning: 'Комната занята', toast: 'Доп. услуга добавлена' },
    { name: 'brings no room', status: 200, body: { success: true, room: null }, warning: 'Произошла ошибка', toast: 'Доп. услуга добавлена' },
  ])('an extra whose room reload $name is stored once, and the stale room offers no extras until reloaded', async ({ status, body, warning, toast: told }) => {
    const page = await board()
    await card(page, 2).click()
    await roomDialog(page).waitFor()
    await failAfter(page, stand, { path: '/v1/room-orders/2', method: 'GET', status, body })
    await roomDialog(page).locator('[data-test="extra-open"]').click()
    await chooseOption(page, page.locator('[data-test="extra-choice"]'), 'Караоке')
    await retype(page.locator('[data-test="extra-price"] input'), '30000')
    await page.locator('[data-test="extra-price"] input').press('Enter')
    await page.locator('[data-test="extra-dialog"]').waitFor({ state: 'detached' })
    await eventually(() => text(toast(page))).toContain(told)
    await eventually(() => text(roomDialog(page).locator('[data-test="room-reload-error"]'))).toContain(warning)
    // The old lines lack the extra just stored: offering it again would charge it twice.
    expect(await text(roomDialog(page).locator('[data-test="room-extra"]'))).not.toContain('Караоке')
    expect(await roomDialog(page).locator('[data-test="extra-open"]').count()).toBe(0)

    await roomDialog(page).locator('[data-test="room-reload"]').click()
    await eventually(() => roomDialog(page).locator('[data-test="room-reload-error"]').count()).toBe(0)
    await eventually(() => text(roomDialog(page).locator('[data-test="room-extra"]'))).toContain('Караоке')
    await roomDialog(page).locator('[data-test="extra-open"]').click()
    await page.locator('[data-test="extra-choice"]').click()
    await eventually(() => text(page.locator('.v-overlay--active .v-list-item'))).toBe('Торт на заказ')
    await page.keyboard.press('Escape')
    await page.keyboard.press('Escape')
    await eventually(() => page.locator('[data-test="extra-dialog"]').isVisible()).toBe(false)
    expect((await stand.requestsTo('POST', '/v1/room-orders/2/extras')).map((r) => r.body)).toEqual([{ extra_id: 1, price: 30000 }])
    // The room read just before the extra went, the reload that failed, and the one pressed.
    expect(await stand.requestsTo('GET', '/v1/room-orders/2')).toHaveLength(3)
  })

  it('a refused line or extra keeps its dialog as typed, and the retry stores it once', async () => {
    const page = await board()
    await card(page, 2).click()
    await roomDialog(page).waitFor()
    await stand.failNext({ path: '/v1/room-orders', method: 'POST', status: 422, body: { success: false, message: 'Кухня закрыта' } })
    await roomDialog(page).locator('[data-test="product-card"]', { hasText: 'Самса' }).first().click()
    await retype(page.locator('[data-test="quantity-input"] input'), '4')
    await page.locator('[data-test="quantity-add"]').click()
    await eventually(() => text(toast(page))).toContain('Кухня закрыта')
    expect(await page.locator('[data-test="quantity-input"] input').inputValue()).toBe('4')
    await page.locator('[data-test="quantity-add"]').click()
    await page.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
    expect((await stand.requestsTo('POST', '/v1/room-orders')).map((r) => (r.body as { quantity: number }).quantity)).toEqual([4, 4])
    await eventually(() => roomDialog(page).locator('[data-test="room-line"]').count()).toBe(3)

    await stand.failNext({ path: '/v1/room-orders/2/extras', method: 'POST', status: 422, body: { success: false, message: 'Нельзя' } })
    await roomDialog(page).locator('[data-test="extra-open"]').click()
    await chooseOption(page, page.locator('[data-test="extra-choice"]'), 'Караоке')
    await retype(page.locator('[data-test="extra-price"] input'), '30000')
    await page.locator('[data-test="extra-add"]').click()
    await eventually(() => text(toast(page))).toContain('Нельзя')
    expect(await page.locator('[data-test="extra-price"] input').inputValue()).toBe('30000')
    await page.locator('[data-test="extra-add"]').click()
    await page.locator('[data-test="extra-dialog"]').waitFor({ state: 'detached' })
    await eventually(() => text(roomDialog(page).locator('[data-test="room-extra"]'))).toContain('Караоке')
    expect(await stand.requestsTo('POST', '/v1/room-orders/2/extras')).toHaveLength(2)
  })

  it.each([
    { name: 'fails', status: 500, body: { message: 'Сервер занят' } },
    { name: 'is refused', status: 200, body: { success: false, message: 'Сервер занят' } },
  ])('a checkout whose board reload $name is settled once and the board says it may be stale', async ({ status, body }) => {
    const page = await board()
    await card(page, 4).click()
    await page.locator('[data-test="room-action-open"]').click()
    await page.locator('[data-test="room-note-confirm"]').filter({ visible: true }).click()
    await pick(page, 'Лепёшка')
    await roomDialog(page).locator('[data-test="room-checkout"]').click()
    const checkout = page.locator('[data-test="payment-split"]')
    const row = checkout.locator('[data-test="payment-row"]').first()
    await chooseOption(page, row.locator('[data-test="payment-type"]'), 'Наличные')
    await retype(row.locator('[data-test="payment-amount"] input'), '5000')
    await stand.failNext({ path: '/v1/room-orders', method: 'GET', status, body })
    await checkout.locator('[data-test="payment-confirm"]').click()
    await eventually(() => text(toast(page))).toContain('Оплата прошла успешно')
    await eventually(() => text(page.locator('[data-test="board-reload-error"]'))).toContain('Сервер занят')
    expect(await card(page, 4).getAttribute('data-status')).toBe('occupied')
    // A later change reloads only its own room: the board still shows room 4 as it was, and says so.
    await card(page, 2).click()
    await pick(page, 'Самса')
    await eventually(() => roomDialog(page).locator('[data-test="room-line"]').count()).toBe(3)
    await roomDialog(page).locator('[data-test="room-dialog-close"]').click()
    await eventually(() => roomDialog(page).isVisible()).toBe(false)
    expect(await text(page.locator('[data-test="board-reload-error"]'))).toContain('Сервер занят')
    expect(await card(page, 4).getAttribute('data-status')).toBe('occupied')
    await page.locator('[data-test="rooms-refresh"]').click()
    await eventually(() => card(page, 4).getAttribute('data-status')).toBe('available')
    expect(await page.locator('[data-test="board-reload-error"]').count()).toBe(0)
    expect(await stand.requestsTo('POST', '/v1/room-orders/4/checkout')).toHaveLength(1)
  })

  it('a refused checkout keeps the dialogs open for another try', async () => {
    const page = await board()
    await card(page, 2).click()
    await roomDialog(page).locator('[data-test="room-checkout"]').click()
    const checkout = page.locator('[data-test="payment-split"]')
    const row = checkout.locator('[data-test="payment-row"]').first()
    await chooseOption(page, row.locator('[data-test="payment-type"]'), 'Наличные')
    await retype(row.locator('[data-test="payment-amount"] input'), '347000')
    await stand.failNext({ path: '/v1/room-orders/2/checkout', status: 422, body: { success: false, message: 'Касса закрыта' } })
    await checkout.locator('[data-test="payment-confirm"]').click()
    await eventually(() => text(toast(page))).toContain('Касса закрыта')
    expect(await checkout.isVisible()).toBe(true)
    expect(await roomDialog(page).count()).toBe(1)
    await checkout.locator('[data-test="payment-confirm"]').click()
    await eventually(() => text(toast(page))).toContain('Оплата прошла успешно')
    await eventually(() => card(page, 2).getAttribute('data-status')).toBe('available')
    expect((await stand.requestsTo('POST', '/v1/room-orders/2/checkout')).map((r) => r.body)).toEqual([
      { payments: [{ payment_type_id: 1, amount: 347000 }] },
      { payments: [{ payment_type_id: 1, amount: 347000 }] },
    ])
  })
})

describe('permission gates', () => {
  it('a user who may only look sees no actions', async () => {
    const page = await board('manager')
    await card(page, 1).click()
    await eventually(() => text(page.locator('[data-test="room-action-dialog"]'))).toContain('У вас нет прав для этого действия')
    expect(await page.locator('[data-test="room-action-open"], [data-test="room-action-book"]').count()).toBe(0)
    await page.keyboard.press('Escape')
    await page.locator('[data-test="room-action-dialog"]').waitFor({ state: 'detached' })

    expect(await card(page, 3).locator('[data-test="room-cancel-booking"]').count()).toBe(1)
    expect(await card(page, 3).locator('[data-test="room-client-arrived"]').count()).toBe(0)

    await card(page, 2).click()
    await roomDialog(page).waitFor()
    await eventually(() => roomDialog(page).locator('[data-test="room-line"]').count()).toBe(2)
    const hidden = ['product-card', 'room-line-delete', 'room-line-plus', 'room-line-grams', 'extra-open', 'room-extra-delete', 'room-checkout']
    for (const name of hidden) expect(await roomDialog(page).locator(`[data-test="${name}"]`).count(), name).toBe(0)
    expect(await text(roomDialog(page).locator('[data-test="room-line-quantity"]'))).toContain('750 г')
  })

  it('a user without the room board is sent to the dashboard', async () => {
    const page = await stand.open({ user: 'cashier' })
    await page.goto(stand.url('/room-orders'))
    await page.waitForURL(stand.url('/'))
    expect(await page.locator('[data-test="room-card"]').count()).toBe(0)
  })
})
