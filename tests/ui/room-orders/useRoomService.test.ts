import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useService } from '../records/service'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import type { AuthUser } from '@/core/api/auth'
import { useRoomOrdersStore } from '@/core/stores/roomOrders'
import { useProductsStore } from '@/core/stores/products'
import { useExtrasStore } from '@/core/stores/extras'
import { useRoomService } from '@/pages/room-orders/useRoomService'
import { paymentSplitResult } from '../records/builders'
import { SETTLING_MS } from '@/composables/useChanges'

const service = useService()

// Seed: room 1 available, room 2 occupied (Плов ×3, Шашлык 750 g, an extra; total 347000), room 3 booked, room 4 available.
let prints: Array<{ kind: 'kitchen' | 'receipt'; text: string; copies?: number }>
let consoleError: ReturnType<typeof vi.spyOn>

beforeEach(() => {
  prints = []
  shown = []
  sessionStorage.clear()
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  vi.useRealTimers()
  consoleError.mockRestore()
})

/** Who the service signed in: the maker it writes on what this page sends. */
const ADMIN = { id: 1, name: 'Admin Adminov', permissions: [] } as unknown as AuthUser

/** The printer of the page: inside the program, the kitchen's printing as `kitchen` says. */
async function page(kitchen: { prints: boolean; inShell?: boolean } = { prints: true }) {
  const auth = useAuthStore()
  auth.user ??= ADMIN
  const app = useAppStore()
  if (!vi.isMockFunction(app.showToast)) {
    const real = app.showToast.bind(app)
    vi.spyOn(app, 'showToast').mockImplementation((message, ...rest) => {
      shown.push(message)
      real(message, ...rest)
    })
  }
  const room = useRoomService({
    isNativeShell: { value: kitchen.inShell ?? true },
    printKitchen: async (text, options) => {
      if (!kitchen.prints) return false
      prints.push({ kind: 'kitchen', text, copies: options?.copies })
      return true
    },
    printReceipt: async (text, options) => {
      prints.push({ kind: 'receipt', text, copies: options?.copies })
      return true
    },
  })
  await room.load()
  return room
}

/** The failure comes after the room's mark was read, just before the change goes. */
function failAfterMark(failure: Parameters<typeof service.failNext>[0]) {
  const store = useRoomOrdersStore()
  const read = store.readRoom.bind(store)
  vi.spyOn(store, 'readRoom').mockImplementationOnce(async (id) => {
    const room = await read(id)
    await service.failNext(failure)
    return room
  })
}

const board = () => useRoomOrdersStore().rooms
const onBoard = (id: number) => board().find((r) => r.id === id)!
const toast = () => useAppStore().toast
/** Every toast message shown since the test began. */
let shown: string[] = []
const toasts = () => shown

describe('opening, booking and seating', () => {
  it('loads the board, the sellable products, payment types, balance and active extras at once', async () => {
    await page()
    const gets = (await service.requests()).filter((r) => r.method === 'GET').map((r) => `${r.path}?${r.query}`)
    expect(gets).toEqual(
      expect.arrayContaining([
        expect.stringMatching(/^\/api\/v1\/room-orders\?$/),
        expect.stringMatching(/^\/api\/v1\/products\?.*per_page=1000/),
        expect.stringMatching(/^\/api\/v1\/payment-types/),
        expect.stringMatching(/^\/api\/v1\/cashbox\/balance/),
        expect.stringMatching(/^\/api\/v1\/extras\?.*per_page=100/),
      ]),
    )
    expect(board().map((r) => r.status)).toEqual(['available', 'occupied', 'booked', 'available'])
  })

  it.each([
    ['available', 1, { action: true, room: false }],
    ['booked', 3, { action: false, room: false }],
    ['occupied', 2, { action: false, room: true }],
  ])('a click on an %s card opens the right dialog', async (_, id, expected) => {
    const room = await page()
    room.clickCard(onBoard(id))
    expect(room.current.value?.id).toBe(id)
    expect({ action: room.dialogs.action, room: room.dialogs.room }).toEqual(expected)
  })

  it('opening with a note posts it and opens the room dialog on the board copy', async () => {
    const room = await page()
    room.clickCard(onBoard(1))
    room.chooseOpen()
    expect([room.dialogs.action, room.dialogs.open, room.openNote.value]).toEqual([false, true, ''])
    room.openNote.value = '4 гостя'
    await room.confirmOpen()
    const [post] = await service.requests('/v1/room-orders/1/open')
    expect(post.body).toEqual({ note: '4 гостя' })
    expect(room.dialogs.open).toBe(false)
    expect(room.dialogs.room).toBe(true)
    expect(room.current.value).toBe(onBoard(1))
    expect(room.current.value?.status).toBe('occupied')
    expect(toast()).toMatchObject({ message: 'Комната открыта', type: 'success' })
  })

  it('a booked client arriving opens the room at once, with no note', async () => {
    const room = await page()
    await room.clientArrived(onBoard(3))
    const [post] = await service.requests('/v1/room-orders/3/open')
    expect(post.body ?? {}).toEqual({})
    expect([room.dialogs.room, room.current.value?.status]).toEqual([true, 'occupied'])
  })

  it('booking and cancelling leave no room current', async () => {
    const room = await page()
    room.clickCard(onBoard(4))
    room.chooseBook()
    room.bookNote.value = '   '
    await room.confirmBook()
    expect((await service.requests('/v1/room-orders/4/book'))[0].body ?? {}).toEqual({})
    expect([room.dialogs.book, room.current.value, onBoard(4).status]).toEqual([false, null, 'booked'])

    room.askCancelBooking(onBoard(4))
    expect(room.dialogs.cancelBooking).toBe(true)
    await room.confirmCancelBooking()
    expect([room.dialogs.cancelBooking, room.current.value, onBoard(4).status]).toEqual([false, null, 'available'])
    expect(toast().message).toBe('Бронь отменена')
  })

  it('a refused open keeps its dialog and room, logs its own line and shows no success', async () => {
    await service.signIn('manager')
    const room = await page()
    room.clickCard(onBoard(1))
    room.chooseOpen()
    await room.confirmOpen()
    expect([room.dialogs.open, room.dialogs.room, room.current.value?.id]).toEqual([true, false, 1])
    expect(consoleError).toHaveBeenCalledWith('Open room error:', 403, expect.any(String))
    expect(toast().type).not.toBe('success')
  })
})

describe('lines of an occupied room', () => {
  async function inRoom2() {
    const room = await page()
    room.clickCard(onBoard(2))
    return room
  }
  const product = (id: number) => useProductsStore().products.find((p) => p.id === id)!

  it('adds a line, shows the reloaded room and names the product in the toast', async () => {
    const room = await inRoom2()
    await room.addLine({ product: product(4), quantity: 2 })
    expect((await service.requests('/v1/room-orders', 'POST'))[0].body).toEqual({ room_id: 2, product_id: 4, quantity: 2 })
    expect(room.current.value?.orders).toHaveLength(3)
    expect(room.current.value).toBe(useRoomOrdersStore().selectedRoom)
    expect(onBoard(2).orders).toHaveLength(3)
    expect(toast()).toMatchObject({ message: 'Самса (2 шт)', timeout: 1500 })
  })

  it('a line whose reload fails is stored once, reported as added, and the dialog keeps its room', async () => {
    const room = await inRoom2()
    const before = room.current.value
    failAfterMark({ path: '/v1/room-orders/2', method: 'GET', status: 500, body: { message: 'reload failed' } })
    await room.addLine({ product: product(4), quantity: 1 })
    expect(room.current.value).toBe(before)
    expect(useRoomOrdersStore().roomErrors).toEqual({ 2: 'reload failed' })
    expect(toast().message).toBe('Самса (1 шт)')
    expect(consoleError.mock.calls.map((call) => call[0])).not.toContain('Add order error:')
    // Its due and lines may lack what was just stored: no money action until it is reloaded.
    expect(room.allowed.value).toEqual({ lines: false, kitchen: false, preBill: false, checkout: false, close: false, reload: true })
    room.startCheckout()
    await room.printPreBill()
    await room.changeLine(before!.orders[0], 5)
    expect([room.dialogs.checkout, prints, await service.requests(`/v1/room-orders/${before!.orders[0].id}`, 'PUT')]).toEqual([false, [], []])

    await room.reloadRoom()
    expect(room.current.value?.orders).toHaveLength(3)
    expect(useRoomOrdersStore().staleBoard).toBeNull()
    expect(room.allowed.value).toMatchObject({ lines: true, checkout: true, preBill: true, kitchen: true, reload: false })
    expect(await service.requests('/v1/room-orders', 'POST')).toHaveLength(1)
  })

  it('a second change while the first is on its way is not posted', async () => {
    const room = await inRoom2()
    await Promise.all([room.addLine({ product: product(4), quantity: 1 }), room.addLine({ product: product(4), quantity: 1 })])
    expect(await service.requests('/v1/room-orders', 'POST')).toHaveLength(1)
  })

  it('changing a line below 1 sends nothing; deleting uses the line id', async () => {
    const room = await inRoom2()
    const [first] = room.current.value!.orders
    await room.changeLine(first, 0)
    expect(await service.requests(`/v1/room-orders/${first.id}`)).toHaveLength(0)
    await room.deleteLine(first)
    expect(await service.requests(`/v1/room-orders/${first.id}`, 'DELETE')).toHaveLength(1)
    expect(room.current.value?.orders.map((l) => l.id)).not.toContain(first.id)
    expect(toast().message).toBe('Заказ удалён')
  })

  it('adds and removes an extra line and shows the reloaded room', async () => {
    const room = await inRoom2()
    const karaoke = useExtrasStore().extras.find((e) => e.id === 1)!
    await room.addExtra({ extra: karaoke, price: 30000 })
    expect((await service.requests('/v1/room-orders/2/extras', 'POST'))[0].body).toEqual({ extra_id: 1, price: 30000 })
    expect(room.current.value?.extras).toHaveLength(2)
    expect(toast().message).toBe('Доп. услуга добавлена')
    const added = room.current.value!.extras!.find((l) => l.extra_id === 1)!
    await room.removeExtra(added)
    expect(await service.requests(`/v1/room-orders/2/extras/${added.id}`, 'DELETE')).toHaveLength(1)
    expect(room.current.value?.extras).toHaveLength(1)
  })
})

describe('kitchen, pre-bill and closing', () => {
  it('a room without kitchen lines warns and opens nothing', async () => {
    const room = await page()
    await room.clientArrived(onBoard(3))
    const bread = useProductsStore().products.find((p) => !p.is_kitchen)!
    await room.addLine({ product: bread, quantity: 1 })
    room.startKitchen()
    expect(room.dialogs.kitchen).toBe(false)
    expect(toast()).toMatchObject({ message: 'Нет товаров для кухни', type: 'warning' })
  })

  it('sends the chosen kitchen lines once per press and says so once they printed', async () => {
    const room = await page()
    room.clickCard(onBoard(2))
    room.startKitchen()
    expect([room.dialogs.kitchen, room.kitchenSelection.value]).toEqual([true, []])
    room.selectAllKitchen(true)
    room.toggleKitchen(room.kitchenSelection.value[0])
    await Promise.all([room.sendKitchen(), room.sendKitchen()])
    expect(room.dialogs.kitchen).toBe(false)
    expect(toast()).toMatchObject({ message: 'Отправлено на кухню', type: 'success' })
    expect(prints).toHaveLength(1)
    expect(prints[0]).toMatchObject({ kind: 'kitchen', copies: 1 })
    expect(prints[0].text).toContain('#B#Шашлык из баранины - 750 g')
    expect(prints[0].text).not.toContain('Плов')
    expect(prints[0].text).toContain('#B#Izoh: Стол у окна')
  })

  it('prints the pre-bill with the signed-in user and the service totals', async () => {
    const room = await page()
    useAuthStore().user = { id: 1, name: 'Admin Adminov', permissions: [] } as unknown as AuthUser
    room.clickCard(onBoard(2))
    await room.printPreBill()
    expect(prints).toHaveLength(1)
    expect(prints[0]).toMatchObject({ kind: 'receipt', copies: 1 })
    // No language stored: the receipt words are Uzbek Cyrillic.
    expect(prints[0].text).toMatch(/#J##B#Кассир:\t#B#Admin Adminov\n/)
    expect(prints[0].text).toMatch(/#J##B#Чек:\t#B#\d{8}-2-\d{4}\n/)
    expect(prints[0].text).toContain('#C##B#Зал 2')
    expect(prints[0].text).toContain('#J#  Украшение зала\t50\u00a0000 сўм')
    expect(prints[0].text).toContain('#J#Хизмат (10%):\t27\u00a0000 сўм')
    expect(prints[0].text).toContain('#J##B#ЖАМИ:\t#B#347\u00a0000 сўм')
  })

  it('closes an empty room only, and forgets it', async () => {
    const room = await page()
    room.clickCard(onBoard(2))
    room.askCloseRoom()
    expect(room.dialogs.closeRoom).toBe(false)
    await room.clientArrived(onBoard(3))
    room.askCloseRoom()
    expect(room.dialogs.closeRoom).toBe(true)
    await room.confirmCloseRoom()
    expect([room.dialogs.closeRoom, room.dialogs.room, room.current.value, onBoard(3).status]).toEqual([false, false, null, 'available'])
  })
})

describe('checkout', () => {
  it('posts payments, discount, notes and debt, names the debt and refreshes the balance', async () => {
    const room = await page()
    room.clickCard(onBoard(2))
    room.startCheckout()
    expect([room.dialogs.checkout, room.discount.value]).toEqual([true, null])
    room.discount.value = 7000
    await room.confirmCheckout(
      paymentSplitResult({ payments: [{ payment_type_id: 2, amount: 300000 }], debtMode: true, debt: { client_id: 2 }, notes: 'именинник' }),
    )
    const [post] = await service.requests('/v1/room-orders/2/checkout')
    expect(post.body).toEqual({ payments: [{ payment_type_id: 2, amount: 300000 }], discount: 7000, notes: 'именинник', debt: { client_id: 2 } })
    expect(toast()).toMatchObject({ message: 'Оплата прошла, долг 40\u00a0000 сум оформлен', type: 'success' })
    expect([room.dialogs.checkout, room.dialogs.room, room.current.value, onBoard(2).status]).toEqual([false, false, null, 'available'])
    await expect.poll(async () => (await service.requests('/v1/cashbox/balance')).length).toBe(2)
  })

  it.each([
    ['a debt without an amount', { success: true, debt: {} }],
    ['a debt that is no record', { success: true, debt: 'yes' }],
  ])('a checkout answered with %s is still settled', async (_, body) => {
    const room = await page()
    room.clickCard(onBoard(2))
    room.startCheckout()
    await service.failNext({ path: '/v1/room-orders/2/checkout', method: 'POST', status: 200, body })
    await room.confirmCheckout(paymentSplitResult({ payments: [{ payment_type_id: 1, amount: 347000 }] }))
    expect(toast()).toMatchObject({ message: 'Оплата прошла успешно', type: 'success' })
    expect([room.dialogs.checkout, room.dialogs.room, room.current.value]).toEqual([false, false, null])
  })

  it('a refused checkout keeps both dialogs and the room', async () => {
    const room = await page()
    room.clickCard(onBoard(2))
    room.startCheckout()
    await room.confirmCheckout(paymentSplitResult({ payments: [{ payment_type_id: 1, amount: 1000 }] }))
    expect([room.dialogs.checkout, room.dialogs.room, room.current.value?.id]).toEqual([true, true, 2])
    expect(consoleError).toHaveBeenCalledWith('Checkout error:', 422, expect.any(String))
  })
})

describe('an answer lost after the service did the work', () => {
  const plovOf = (room: Awaited<ReturnType<typeof page>>) => room.current.value!.orders.find((l) => l.product_name === 'Плов')!
  const heldRoom = async () => (await service.call('GET', '/v1/room-orders/2')).room
  const settledAndFree = (room: Awaited<ReturnType<typeof page>>) => ({ unsettled: room.lane.unsettled.value, stale: room.staleText.value, lines: room.allowed.value.lines })

  it.each([
    ['answered 500', { status: 500 }],
    ['answered 503', { status: 503 }],
    ['with no answer', { noAnswer: true }],
  ])('a + %s shows the quantity the service holds and its total, and the next + counts from it', async (_, lost) => {
    const room = await page()
    room.clickCard(onBoard(2))
    const plov = plovOf(room)
    await service.failNext({ path: `/v1/room-orders/${plov.id}`, method: 'PUT', afterWork: true, ...lost })
    await room.stepLine(plov, 1)
    expect(plovOf(room).quantity).toBe(4)
    expect(room.current.value!.total).toEqual((await heldRoom()).total)
    expect(settledAndFree(room)).toEqual({ unsettled: false, stale: null, lines: true })
    await room.stepLine(plovOf(room), 1)
    expect((await service.requests(`/v1/room-orders/${plov.id}`, 'PUT')).map((r) => r.body)).toEqual([{ quantity: 4 }, { quantity: 5 }])
  })

  it('an added line read back is offered to the person, who says it is there: told once, never sent again', async () => {
    const room = await page()
    room.clickCard(onBoard(2))
    await service.failNext({ path: '/v1/room-orders', method: 'POST', afterWork: true, status: 502 })
    expect(await room.addLine({ product: useProductsStore().products.find((p) => p.id === 4)!, quantity: 2 })).toBe(true)
    // A line says nothing of who added it: another waiter's Самса × 2 would look the same.
    expect(toasts()).not.toContain('Самса (2 шт)')
    expect(room.lane.candidates.value.map((c) => c.text)).toEqual([{ record: 'Самса × 2', at: null, amount: expect.anything() }])
    await room.lane.choose(0)
    expect(toast()).toMatchObject({ type: 'success', message: 'Самса (2 шт)', timeout: 1500 })
    expect(settledAndFree(room)).toEqual({ unsettled: false, stale: null, lines: true })
    expect((await heldRoom()).orders).toHaveLength(3)
    expect(await service.requests('/v1/room-orders', 'POST')).toHaveLength(1)
  })

  it.each([
    ['a deleted line', async (room: Awaited<ReturnType<typeof page>>) => room.deleteLine(plovOf(room)), 'line', 'DELETE', () => ({ message: 'Заказ удалён' }), async () => {
      expect((await heldRoom()).orders).toHaveLength(1)
    }],
    ['an added extra', async (room: Awaited<ReturnType<typeof page>>) => {
      expect(await room.addExtra({ extra: useExtrasStore().extras.find((e) => e.id === 1)!, price: 30000 })).toBe(true)
    }, '/v1/room-orders/2/extras', 'POST', () => ({ message: 'Доп. услуга добавлена' }), async () => {
      expect((await heldRoom()).extras).toHaveLength(2)
    }],
  ])('%s is read back, told once, and never sent again', async (_, act, path, method, told, held) => {
    const room = await page()
    room.clickCard(onBoard(2))
    const target = path === 'line' ? `/v1/room-orders/${plovOf(room).id}` : path
    await service.failNext({ path: target, method, afterWork: true, status: 502 })
    await act(room)
    expect(toast()).toMatchObject({ type: 'success', ...told() })
    expect(settledAndFree(room)).toEqual({ unsettled: false, stale: null, lines: true })
    expect(room.current.value).toEqual(await heldRoom())
    await held()
    expect(await service.requests(target, method)).toHaveLength(1)
  })

  it('a checkout whose answer is lost is taken once: the room no longer occupied, the dialogs close and the balance is read', async () => {
    const room = await page()
    room.clickCard(onBoard(2))
    room.startCheckout()
    await service.failNext({ path: '/v1/room-orders/2/checkout', method: 'POST', afterWork: true, noAnswer: true })
    await room.confirmCheckout(paymentSplitResult({ payments: [{ payment_type_id: 1, amount: 347000 }] }))
    expect(toast()).toMatchObject({ message: 'Оплата прошла успешно', type: 'success' })
    expect([room.dialogs.checkout, room.dialogs.room, room.current.value, onBoard(2).status]).toEqual([false, false, null, 'available'])
    expect(await service.requests('/v1/room-orders/2/checkout')).toHaveLength(1)
    await expect.poll(async () => (await service.requests('/v1/cashbox/balance')).length).toBe(2)
  })

  it('a checkout with a debt, read back, names the debt the panel showed', async () => {
    const room = await page()
    room.clickCard(onBoard(2))
    room.startCheckout()
    await service.failNext({ path: '/v1/room-orders/2/checkout', method: 'POST', afterWork: true, status: 500 })
    await room.confirmCheckout(paymentSplitResult({ payments: [{ payment_type_id: 1, amount: 300000 }], debtMode: true, debtAmount: 47000, debt: { client_id: 2 } }))
    expect(toast()).toMatchObject({ message: 'Оплата прошла, долг 47\u00a0000 сум оформлен', type: 'success' })
    expect(onBoard(2).status).toBe('available')
  })

  it('a room opened with no answer opens its dialog on the room the service holds', async () => {
    const room = await page()
    room.clickCard(onBoard(1))
    room.chooseOpen()
    await service.failNext({ path: '/v1/room-orders/1/open', method: 'POST', afterWork: true, noAnswer: true })
    await room.confirmOpen()
    expect([room.dialogs.open, room.dialogs.room, room.current.value?.status]).toEqual([false, true, 'occupied'])
    expect(toast()).toMatchObject({ message: 'Комната открыта', type: 'success' })
    expect(await service.requests('/v1/room-orders/1/open')).toHaveLength(1)
  })

  it('a change that did not happen, read back once it can no longer land, leaves its dialog to be sent again', async () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    const room = await page()
    room.clickCard(onBoard(1))
    room.chooseOpen()
    await service.failNext({ path: '/v1/room-orders/1/open', method: 'POST', status: 503 })
    await room.confirmOpen()
    // A gateway's 503 may stand in front of a request still on its way: no verdict, nothing sent again.
    expect([room.dialogs.open, room.dialogs.room, room.lane.unsettled.value]).toEqual([true, false, true])
    await room.confirmOpen()
    expect(await service.requests('/v1/room-orders/1/open')).toHaveLength(1)
    vi.setSystemTime(Date.now() + SETTLING_MS)
    await room.lane.checkAgain()
    expect([room.dialogs.open, room.dialogs.room, room.lane.unsettled.value]).toEqual([true, false, false])
    expect(toast().type).not.toBe('success')
    await room.confirmOpen()
    expect([room.dialogs.open, room.dialogs.room]).toEqual([false, true])
    expect(await service.requests('/v1/room-orders/1/open')).toHaveLength(2)
  })

  it('with the read-back failing too the room is stale, stays open and offers only "check again", which settles it', async () => {
    const room = await page()
    room.clickCard(onBoard(2))
    const plov = plovOf(room)
    await service.failNext({ path: `/v1/room-orders/${plov.id}`, method: 'PUT', afterWork: true, status: 500 })
    failAfterMark({ path: '/v1/room-orders/2', method: 'GET', status: 500, body: { message: 'Сервер занят' } })
    await room.stepLine(plov, 1)
    expect([room.lane.unsettled.value, room.lane.canCheck.value, room.staleText.value]).toEqual([true, true, 'Сервер занят'])
    expect(room.allowed.value).toEqual({ lines: false, kitchen: false, preBill: false, checkout: false, close: false, reload: false })
    // Nothing is on its way: the dialog closes, and the board keeps the change. Another room may be
    // looked at, but nothing is sent for it while the change is not known.
    room.closeRoomDialog()
    expect(room.dialogs.room).toBe(false)
    room.clickCard(onBoard(1))
    expect(room.dialogs.action).toBe(true)
    room.chooseOpen()
    expect(await room.confirmOpen()).toBe('busy')
    expect(await service.requests('/v1/room-orders/1/open')).toHaveLength(0)
    room.dialogs.open = false
    room.clickCard(onBoard(2))
    await room.stepLine(plov, 1)
    await room.reloadRoom()
    expect([room.dialogs.room, room.current.value?.id]).toEqual([true, 2])
    // The mark before the send and the read-back that failed; nothing since.
    expect(await service.requests('/v1/room-orders/2', 'GET')).toHaveLength(2)

    await room.lane.checkAgain()
    expect(plovOf(room).quantity).toBe(4)
    expect(settledAndFree(room)).toEqual({ unsettled: false, stale: null, lines: true })
    expect(await service.requests(`/v1/room-orders/${plov.id}`, 'PUT')).toHaveLength(1)
  })

  it('a change left not known is read back on the next visit and told once, never offered again', async () => {
    const first = await page()
    first.clickCard(onBoard(2))
    await service.failNext({ path: '/v1/room-orders', method: 'POST', afterWork: true, noAnswer: true })
    failAfterMark({ path: '/v1/room-orders/2', method: 'GET', noAnswer: true })
    // Not known: the quantity dialog gives way to the room dialog, which says so.
    expect(await first.addLine({ product: useProductsStore().products.find((p) => p.id === 4)!, quantity: 1 })).toBe(true)
    expect(first.lane.unsettled.value).toBe(true)
    expect(toasts()).not.toContain('Самса (1 шт)')

    // Judged against the room as it was before the send: the new line is offered, and taken.
    const again = await page()
    expect(again.lane.candidates.value).toHaveLength(1)
    expect(toasts()).not.toContain('Самса (1 шт)')
    await again.lane.choose(0)
    expect(again.lane.unsettled.value).toBe(false)
    expect(toast()).toMatchObject({ message: 'Самса (1 шт)', type: 'success' })
    expect(onBoard(2).orders).toHaveLength(3)
    expect(await service.requests('/v1/room-orders', 'POST')).toHaveLength(1)
  })
})

describe('the kitchen ticket that does not print', () => {
  it('says nothing was sent, keeps the dialog and its choice, and can be sent again', async () => {
    const kitchen = { prints: false }
    const room = await page(kitchen)
    room.clickCard(onBoard(2))
    room.startKitchen()
    room.selectAllKitchen(true)
    const chosen = [...room.kitchenSelection.value]
    await room.sendKitchen()
    expect([room.dialogs.kitchen, room.kitchenSelection.value, prints]).toEqual([true, chosen, []])
    expect(toasts()).not.toContain('Отправлено на кухню')
    kitchen.prints = true
    await room.sendKitchen()
    expect([room.dialogs.kitchen, prints.length]).toEqual([false, 1])
    expect(toast()).toMatchObject({ message: 'Отправлено на кухню', type: 'success' })
  })

  it('outside the program says there is no printer', async () => {
    const room = await page({ prints: false, inShell: false })
    room.clickCard(onBoard(2))
    room.startKitchen()
    room.selectAllKitchen(true)
    await room.sendKitchen()
    expect(toast()).toMatchObject({ message: 'Принтер доступен только в приложении', type: 'error' })
    expect(room.dialogs.kitchen).toBe(true)
  })
})
