import { describe, expect, it } from 'vitest'
import { useService } from './service'
import { useRoomOrdersStore } from '@/core/stores/roomOrders'
import { useRoomsStore } from '@/core/stores/rooms'
import { readAmount } from '@/core/money'
import type { Room } from '@/core/types/rooms'

type RoomStore = ReturnType<typeof useRoomOrdersStore>

const service = useService()

// Seed: room 1 available, room 2 occupied with two lines and an extra, room 3 booked, room 4 available.
const boardStore = async () => {
  const store = useRoomOrdersStore()
  await store.fetchRooms()
  return store
}

describe('room board store', () => {
  it.each([
    ['an empty note', '', {}],
    ['no note', undefined, {}],
    ['a note', 'у окна', { note: 'у окна' }],
  ])('opening with %s posts %j', async (_, note, body) => {
    const store = await boardStore()
    await store.openRoom(1, note)
    const [request] = await service.requests('/v1/room-orders/1/open')
    expect(request.body ?? {}).toEqual(body)
    expect(store.selectedRoom?.status).toBe('occupied')
    expect(store.rooms.find((r) => r.id === 1)?.status).toBe('occupied')
  })

  it.each([
    ['bookRoom', 1, 'booked', true],
    ['cancelBooking', 3, 'available', false],
    ['closeRoom', 4, 'available', false],
  ] as const)('%s replaces the board entry and sets the selected room accordingly', async (action, roomId, status, selects) => {
    const store = await boardStore()
    if (action === 'closeRoom') await store.openRoom(roomId)
    await store.fetchRoom(roomId)
    if (action === 'bookRoom') await store.bookRoom(roomId, 'вечером')
    else await store[action](roomId)
    expect(store.rooms.find((r) => r.id === roomId)?.status).toBe(status)
    expect(store.selectedRoom === null).toBe(!selects)
  })

  it('a single-room answer replaces the board entry only when that room is on the board', async () => {
    const store = useRoomOrdersStore()
    await store.fetchRoom(2)
    expect(store.rooms).toEqual([])
    expect(store.selectedRoom?.id).toBe(2)
  })

  it('adding an order line waits for the room to reload', async () => {
    const store = await boardStore()
    const answer = await store.addOrder(2, 4, 3)
    expect(answer.success).toBe(true)
    expect(store.selectedRoom?.orders.map((o) => [o.product_name, o.quantity])).toContainEqual(['Самса', 3])
    expect(store.rooms.find((r) => r.id === 2)?.orders).toHaveLength(3)
  })

  it('changes and deletes a line by its own id and reloads the room by the room\'s id', async () => {
    const store = await boardStore()
    const [first, second] = store.rooms.find((r) => r.id === 2)!.orders
    await store.updateOrder(first.id, 5, 2)
    await store.deleteOrder(second.id, 2)
    expect(await service.requests(`/v1/room-orders/${first.id}`, 'PUT')).toMatchObject([{ body: { quantity: 5 } }])
    expect(await service.requests(`/v1/room-orders/${second.id}`, 'DELETE')).toHaveLength(1)
    expect(await service.requests('/v1/room-orders/2', 'GET')).toHaveLength(2)
    expect(store.selectedRoom?.orders.map((o) => [o.id, o.quantity])).toEqual([[first.id, 5]])
  })

  it('checkout leaves out an empty discount, notes and debt, reloads the whole board and clears the room', async () => {
    const store = await boardStore()
    await store.fetchRoom(2)
    const room = store.selectedRoom!
    const due = readAmount(room.total)
    const answer = await store.checkout(2, [{ payment_type_id: 1, amount: due }], 0, '', null)
    const [request] = await service.requests('/v1/room-orders/2/checkout')
    expect(request.body).toEqual({ payments: [{ payment_type_id: 1, amount: due }] })
    expect(answer.debt).toBeUndefined()
    expect(await service.requests('/v1/room-orders', 'GET')).toHaveLength(2)
    expect(store.selectedRoom).toBeNull()
    expect(store.rooms.find((r) => r.id === 2)).toMatchObject({ status: 'available', orders: [] })
  })

  it('checkout leaving a debt answers its amount', async () => {
    const store = await boardStore()
    const room = store.rooms.find((r) => r.id === 2)!
    // 3 × 45000 + 750 g × 180000 + 50000 extra; 10 % of the product lines, whole thousands down
    expect([readAmount(room.orders_total), readAmount(room.service_fee), readAmount(room.total)]).toEqual([270000, 27000, 347000])
    const answer = await store.checkout(2, [{ payment_type_id: 2, amount: 300000 }], 7000, 'именинник', { client_id: 2 })
    expect(readAmount(answer.debt?.amount)).toBe(40000)
    const [request] = await service.requests('/v1/room-orders/2/checkout')
    expect(request.body).toEqual({ payments: [{ payment_type_id: 2, amount: 300000 }], discount: 7000, notes: 'именинник', debt: { client_id: 2 } })
  })

  it('refuses a checkout that payments and debt do not cover', async () => {
    const store = await boardStore()
    await expect(store.checkout(2, [{ payment_type_id: 1, amount: 1000 }])).rejects.toMatchObject({ response: { status: 422 } })
    expect(store.rooms.find((r) => r.id === 2)?.status).toBe('occupied')
  })

  // What each reload may be answered with instead of what it was for, and the text the staleness then carries.
  const failedReloads = [
    ['a thrown failure', 500, { message: 'reload failed' }, 'reload failed'],
    ['a refusal with a message', 200, { success: false, message: 'reload failed' }, 'reload failed'],
    ['a refusal without a message', 200, { success: false }, 'Произошла ошибка'],
    ['no success at all', 200, { message: 'reload failed', room: { id: 2 }, rooms: [] }, 'reload failed'],
    ['a success without the room or the board', 200, { success: true, room: null, rooms: null }, 'Произошла ошибка'],
    ['a success with a list for the room and a record for the board', 200, { success: true, room: [{ id: 2 }], rooms: { id: 2 } }, 'Произошла ошибка'],
  ] as const

  describe.each([
    ['addOrder', '/v1/room-orders/2', '/v1/room-orders', (s: RoomStore) => s.addOrder(2, 4, 1), (room: Room) => expect(room.orders).toHaveLength(3),
      (text: string) => ({ boardError: null, roomErrors: { 2: text } })],
    ['checkout', '/v1/room-orders', '/v1/room-orders/2/checkout', (s: RoomStore) => s.checkout(2, [{ payment_type_id: 1, amount: 347000 }]),
      (room: Room) => expect(room.status).toBe('available'), (text: string) => ({ boardError: text, roomErrors: { 2: text } })],
  ])('%s whose reload fails', (_, reloadPath, changePath, act, stored, stale) => {
    it.each(failedReloads)('with %s still succeeds, and says the board may be stale', async (__, status, body, text) => {
      const store = await boardStore()
      const board = JSON.stringify(store.rooms)
      await service.failNext({ path: reloadPath, method: 'GET', status, body })
      const answer = await act(store)
      expect(answer.success).toBe(true)
      expect({ boardError: store.boardError, roomErrors: store.roomErrors }).toEqual(stale(text))
      expect([store.staleBoard, store.error, store.loading]).toEqual([text, text, false])
      expect(JSON.stringify(store.rooms)).toBe(board)
      // Stored exactly once; the next refresh shows it and the board is current again.
      expect(await service.requests(changePath, 'POST')).toHaveLength(1)
      await store.fetchRooms()
      stored(store.rooms.find((r) => r.id === 2)!)
      expect(store.staleBoard).toBeNull()
    })
  })

  it('a room stays stale through reloads that fail or bring another room, until one brings it', async () => {
    const store = await boardStore()
    await service.failNext({ path: '/v1/room-orders/2', method: 'GET', status: 200, body: { success: false, message: 'reload failed' } })
    await store.addOrder(2, 4, 1)
    const other = (await service.call('GET', '/v1/room-orders/3')).room
    await service.failNext({ path: '/v1/room-orders/2', method: 'GET', status: 200, body: { success: true, room: other } })
    await store.reloadRoom(2)
    expect(store.roomErrors).toEqual({ 2: 'Произошла ошибка' })
    expect(store.rooms.find((r) => r.id === 2)?.orders).toHaveLength(2)
    await service.failNext({ path: '/v1/room-orders/2', method: 'GET', status: 200, body: { success: false, message: 'still busy' } })
    await store.reloadRoom(2)
    expect(store.roomErrors).toEqual({ 2: 'still busy' })
    await store.reloadRoom(2)
    expect(store.roomErrors).toEqual({})
    expect([store.staleBoard, store.selectedRoom?.orders.length]).toEqual([null, 3])
  })

  it('a stale board stays stale through later changes and room reloads, until the board is reloaded', async () => {
    const store = await boardStore()
    await service.failNext({ path: '/v1/room-orders', method: 'GET', status: 500, body: { message: 'reload failed' } })
    await store.checkout(2, [{ payment_type_id: 1, amount: 347000 }])
    await store.openRoom(1)
    await store.addOrder(1, 4, 1)
    await store.fetchRoom(1)
    expect(store.staleBoard).toBe('reload failed')
    expect(store.rooms.find((r) => r.id === 2)?.status).toBe('occupied')
    await store.fetchRooms()
    expect(store.staleBoard).toBeNull()
  })

  it.each([
    ['openRoom without a room', 'POST', '/v1/room-orders/1/open', { success: true }, (s: RoomStore) => s.openRoom(1)],
    ['checkout answered with a debt that is no record', 'POST', '/v1/room-orders/2/checkout', { success: true, debt: 'yes' },
      (s: RoomStore) => s.checkout(2, [{ payment_type_id: 1, amount: 347000 }])],
  ])('a success answer of an unexpected shape is still a success: %s', async (_, method, path, body, act) => {
    const store = await boardStore()
    await service.failNext({ path, method, status: 200, body })
    await expect(act(store)).resolves.toMatchObject({ success: true })
    expect(store.error).toBeNull()
    expect(store.rooms.map((room) => room.id)).toEqual([1, 2, 3, 4])
  })

  it('a failed change leaves the board and the selected room as they were', async () => {
    const store = await boardStore()
    await store.fetchRoom(2)
    const before = JSON.stringify([store.rooms, store.selectedRoom])
    await expect(store.closeRoom(2)).rejects.toMatchObject({ response: { status: 422 } })
    await expect(store.addOrder(2, 999, 1)).rejects.toMatchObject({ response: { status: 422 } })
    expect(JSON.stringify([store.rooms, store.selectedRoom])).toBe(before)
    expect(store.staleBoard).toBeNull()
  })

  it('answers 403 when the user may not open rooms', async () => {
    await service.signIn('manager')
    const store = await boardStore()
    await expect(store.openRoom(1)).rejects.toMatchObject({ response: { status: 403 } })
    expect(store.rooms.find((r) => r.id === 1)?.status).toBe('available')
  })

  it('derives the rooms by status', async () => {
    const store = await boardStore()
    expect([store.availableRooms, store.bookedRooms, store.occupiedRooms].map((list) => list.map((r) => r.id))).toEqual([[1, 4], [3], [2]])
  })
})

describe('rooms store', () => {
  it('lists every room and switches one', async () => {
    const store = useRoomsStore()
    await store.fetchRooms()
    expect(store.rooms.map((r) => r.is_active)).toEqual([true, true, true, true, false])
    await store.toggleActive(5)
    expect(store.rooms[4].is_active).toBe(true)
    expect((await useRoomOrdersStore().fetchRooms()).rooms).toHaveLength(5)
  })
})
