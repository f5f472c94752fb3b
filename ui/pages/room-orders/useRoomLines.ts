// The lines of an occupied room: product lines added, changed by a step or typed grams, deleted,
// and extra lines added and removed. Each change names what the dialog showed when it was
// pressed; when its answer is lost, the room read back tells whether the service holds it.
import { t } from '@/core/i18n'
import type { ApiResponse } from '@/core/api/client'
import type { Extra, Product } from '@/core/types/catalogue'
import type { Room, RoomOrder } from '@/core/types/rooms'
import type { SaleExtra } from '@/core/types/sales'
import { isStorableQuantity, steppedQuantity } from '@/core/money'
import { useAppStore } from '@/core/stores/app'
import { useExtrasStore } from '@/core/stores/extras'
import { useRoomOrdersStore } from '@/core/stores/roomOrders'
import { pickedText } from '@/core/cartPieces'
import type { ChangeKind, ChangeResult } from '@/composables/useChanges'
import { extraLines, orderLines } from './roomService'
import { holdsAddedExtra, holdsAddedLine, holdsChangedLine, holdsDeletedLine, holdsRemovedExtra, productQuantity, type AddedLine } from './roomHolds'
import type { RoomPage } from './useRoomPage'

type AddSent = AddedLine & { roomId: number; product: Product }
type LineSent = { roomId: number; lineId: number }
type QuantitySent = LineSent & { quantity: number }
type ExtraSent = { roomId: number; extraId: number; price: number; lineIds: number[] }

/**
 * Whether the dialog that asked for the change closes: it did, or its outcome is not known (the
 * room dialog beneath then says so, and its inputs stay locked); a refusal keeps it for a retry.
 */
const leavesDialog = (result: ChangeResult) => result === 'done' || result === 'unknown'

export function useRoomLines(page: RoomPage) {
  const app = useAppStore()
  const roomOrders = useRoomOrdersStore()
  const extras = useExtrasStore()
  const { lane, current, success } = page

  const addKind: ChangeKind<AddSent, ApiResponse, Room> = {
    name: 'addLine',
    label: 'Add order error:',
    send: (sent) => roomOrders.addOrder(sent.roomId, sent.productId, sent.quantity),
    readBack: (sent) => page.readRoom(sent.roomId, (room) => holdsAddedLine(sent, room)),
    done: (sent) => {
      page.followSelected()
      app.showToast(pickedText(sent.product, sent.quantity, t), 'success', 1500)
    },
  }

  const changeKind: ChangeKind<QuantitySent, ApiResponse, Room> = {
    name: 'changeLine',
    label: 'Update order error:',
    send: (sent) => roomOrders.updateOrder(sent.lineId, sent.quantity, sent.roomId),
    readBack: (sent) => page.readRoom(sent.roomId, (room) => holdsChangedLine(sent, room)),
    done: () => page.followSelected(),
  }

  const deleteKind: ChangeKind<LineSent, ApiResponse, Room> = {
    name: 'deleteLine',
    label: 'Delete order error:',
    send: (sent) => roomOrders.deleteOrder(sent.lineId, sent.roomId),
    readBack: (sent) => page.readRoom(sent.roomId, (room) => holdsDeletedLine(sent, room)),
    done: () => {
      success('roomOrders.messages.orderDeleted')
      page.followSelected()
    },
  }

  // The extras store does not reload the room: an answered change reloads it here. A failed
  // reload is the reload's (the room turns stale), not the change's.
  const addExtraKind: ChangeKind<ExtraSent, ApiResponse, Room> = {
    name: 'addExtra',
    label: 'Add extra error:',
    send: (sent) => extras.addExtraToRoom(sent.roomId, sent.extraId, sent.price),
    readBack: (sent) => page.readRoom(sent.roomId, (room) => holdsAddedExtra(sent, room)),
    done: async (sent, result) => {
      success('extras.messages.added')
      if (result.via === 'answer') await page.reloadAfter(sent.roomId)
    },
  }

  const removeExtraKind: ChangeKind<LineSent, ApiResponse, Room> = {
    name: 'removeExtra',
    label: 'Delete extra error:',
    send: (sent) => extras.removeExtraFromRoom(sent.roomId, sent.lineId),
    readBack: (sent) => page.readRoom(sent.roomId, (room) => holdsRemovedExtra(sent, room)),
    done: async (sent, result) => {
      success('extras.messages.removed')
      if (result.via === 'answer') await page.reloadAfter(sent.roomId)
    },
  }

  /** The quantity dialog's add: true when that dialog is done with. */
  async function addLine({ product, quantity }: { product: Product; quantity: number }): Promise<boolean> {
    const room = current.value
    if (!room || !page.allowed.value.lines || !isStorableQuantity(quantity)) return false
    const result = await lane.run(addKind, () => ({
      roomId: room.id,
      product,
      productId: product.id,
      quantity,
      lineIds: orderLines(room).map((line) => line.id),
      had: productQuantity(room, product.id),
    }))
    return leavesDialog(result)
  }

  /** A typed quantity: the line is changed to it. */
  async function changeLine(line: RoomOrder, quantity: number): Promise<void> {
    const room = current.value
    if (!room || !page.allowed.value.lines || !isStorableQuantity(quantity)) return
    await lane.run(changeKind, () => ({ roomId: room.id, lineId: line.id, quantity }))
  }

  /** The minus and plus buttons: one step from the quantity the line shows. */
  function stepLine(line: RoomOrder, step: 1 | -1): Promise<void> {
    const next = steppedQuantity(line.quantity, step)
    return next === null ? Promise.resolve() : changeLine(line, next)
  }

  async function deleteLine(line: RoomOrder): Promise<void> {
    const room = current.value
    if (!room || !page.allowed.value.lines) return
    await lane.run(deleteKind, () => ({ roomId: room.id, lineId: line.id }))
  }

  /** The add-extra dialog's add: true when that dialog is done with. */
  async function addExtra({ extra, price }: { extra: Extra; price: number }): Promise<boolean> {
    const room = current.value
    if (!room || !page.allowed.value.lines || !(price > 0)) return false
    const result = await lane.run(addExtraKind, () => ({
      roomId: room.id,
      extraId: extra.id,
      price,
      lineIds: extraLines(room).map((line) => line.id),
    }))
    return leavesDialog(result)
  }

  async function removeExtra(line: SaleExtra): Promise<void> {
    const room = current.value
    if (!room || !page.allowed.value.lines) return
    await lane.run(removeExtraKind, () => ({ roomId: room.id, lineId: line.id }))
  }

  return {
    kinds: [addKind, changeKind, deleteKind, addExtraKind, removeExtraKind],
    addLine,
    changeLine,
    stepLine,
    deleteLine,
    addExtra,
    removeExtra,
  }
}
