import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useService } from '../records/service'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import type { AuthUser } from '@/core/api/auth'
import { useRoomOrdersStore } from '@/core/stores/roomOrders'
import { useProductsStore } from '@/core/stores/products'
import { useExtrasStore } from '@/core/stores/extras'
import { useRoomService } from '@/pages/room-orders/useRoomService'
import type { PaymentSplitResult } from '@/components/PaymentSplitPanel.vue'

const service = useService()

// Seed: room 1 available, room 2 occupied (Плов ×3, Шашлык 750 g, an extra; total 347000), room 3 booked, room 4 available.
let prints: Array<{ kind: 'kitchen' | 'receipt'; text: string; copies?: number }>
let consoleError: ReturnType<typeof vi.spyOn>

beforeEach(() => {
  prints = []
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  consoleError.mockRestore()
})

async function page() {
  const room = useRoomService({
    printKitchen: async (text, options) => {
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

const board = () => useRoomOrdersStore().rooms
const onBoard = (id: number) => board().find((r) => r.id === id)!
const toast = () => useAppStore().toast
const result = (patch: Partial<PaymentSplitResult> = {}): PaymentSplitResult => ({ payments: [], debtMode: false, debtAmount: 0, ...patch })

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
    await service.failNext({ path: '/v1/room-orders/2', method: 'GET', status: 500, body: { message: 'reload failed' } })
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

  it('sends the chosen kitchen lines once per press and says so at once', async () => {
    const room = await page()
    room.clickCard(onBoard(2))
    room.startKitchen()
    expect([room.dialogs.kitchen, room.kitchenSelection.value]).toEqual([true, []])
    room.selectAllKitchen(true)
    room.toggleKitchen(room.kitchenSelection.value[0])
    room.sendKitchen()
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
      result({ payments: [{ payment_type_id: 2, amount: 300000 }], debtMode: true, debt: { client_id: 2 }, notes: 'именинник' }),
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
    await room.confirmCheckout(result({ payments: [{ payment_type_id: 1, amount: 347000 }] }))
    expect(toast()).toMatchObject({ message: 'Оплата прошла успешно', type: 'success' })
    expect([room.dialogs.checkout, room.dialogs.room, room.current.value]).toEqual([false, false, null])
  })

  it('a refused checkout keeps both dialogs and the room', async () => {
    const room = await page()
    room.clickCard(onBoard(2))
    room.startCheckout()
    await room.confirmCheckout(result({ payments: [{ payment_type_id: 1, amount: 1000 }] }))
    expect([room.dialogs.checkout, room.dialogs.room, room.current.value?.id]).toEqual([true, true, 2])
    expect(consoleError).toHaveBeenCalledWith('Checkout error:', 422, expect.any(String))
  })
})
