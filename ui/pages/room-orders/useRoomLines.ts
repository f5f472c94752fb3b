// The lines of an occupied room: product lines added, changed by a step or typed grams, deleted,
// and extra lines added and removed. Each change names what the dialog showed when it was
// pressed; when its answer is lost, the room read back tells whether the service holds it.
import { i18n, t } from '@/core/i18n'
import type { Holding } from '@/core/changes/outcome'
import type { ApiResponse } from '@/core/api/client'
import type { Extra, Product } from '@/core/types/catalogue'
import type { Room, RoomOrder } from '@/core/types/rooms'
import type { SaleExtra } from '@/core/types/sales'
import { isStorableQuantity, steppedQuantity } from '@/core/money'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { useExtrasStore } from '@/core/stores/extras'
import { useRoomOrdersStore } from '@/core/stores/roomOrders'
import { pickedText } from '@/core/cartPieces'
import type { CandidateText, ChangeKind, ChangeResult } from '@/composables/useChanges'
import { extraLineName, extraLines, orderLines } from './roomService'
import {
  addedExtraHolding,
  addedLineHolding,
  changedLineHolding,
  deletedLineHolding,
  partyOf,
  productQuantity,
  removedExtraHolding,
  sameParty,
  type AddedLine,
  type RoomMark,
} from './roomHolds'
import type { RoomPage } from './useRoomPage'

/** Every change of a room's lines names the party it was sent for: the room's `occupied_at` as shown. */
type Party = { roomId: number; occupiedAt: string | null }
type AddSent = AddedLine & Party & { product: Product }
type LineSent = Party & { lineId: number }
type QuantitySent = LineSent & { quantity: number }
type ExtraSent = Party & { extraId: number; price: number; lineIds: number[] }

/**
 * Whether the dialog that asked for the change closes: it did, or its outcome is not known (the
 * room dialog beneath then says so, and its inputs stay locked); a refusal keeps it for a retry.
 */
const leavesDialog = (result: ChangeResult) => result === 'done' || result === 'unknown'

/** How a line that may be the one added is shown to the person. */
const describeLine = (line: RoomOrder): CandidateText => ({
  record: `${line.product_name} × ${line.quantity}`,
  at: (line as { created_at?: string }).created_at ?? null,
  amount: line.total,
})

const describeExtra = (line: SaleExtra): CandidateText => ({
  record: `#${line.id} · ${extraLineName(line, String(i18n.global.locale.value))}`,
  at: line.created_at,
  maker: line.user?.name ?? null,
  amount: line.price,
})

export function useRoomLines(page: RoomPage) {
  const app = useAppStore()
  const auth = useAuthStore()
  const roomOrders = useRoomOrdersStore()
  const extras = useExtrasStore()
  const { lane, current, success } = page

  /** The room read back for the party the change was sent for; a room another party holds now closes its dialogs. */
  const readParty = <R>(sent: Party, mark: RoomMark | undefined, judge: (room: Room) => Holding<R>) =>
    page.readRoom(sent.roomId, (room) => {
      if (!sameParty(partyOf(sent, mark), room)) page.leaveParty(sent.roomId)
      return judge(room)
    })

  const addKind: ChangeKind<AddSent, ApiResponse, RoomOrder, RoomMark> = {
    name: 'addLine',
    label: 'Add order error:',
    mark: (sent) => page.markRoom(sent.roomId, sent.productId),
    send: (sent) => roomOrders.addOrder(sent.roomId, sent.productId, sent.quantity),
    readBack: (sent, mark) => readParty(sent, mark, (room) => addedLineHolding(sent, room, mark)),
    describe: describeLine,
    done: (sent) => {
      page.followSelected()
      app.showToast(pickedText(sent.product, sent.quantity, t), 'success', 1500)
    },
  }

  const changeKind: ChangeKind<QuantitySent, ApiResponse, Room, RoomMark> = {
    name: 'changeLine',
    label: 'Update order error:',
    mark: (sent) => page.markRoom(sent.roomId),
    send: (sent) => roomOrders.updateOrder(sent.lineId, sent.quantity, sent.roomId),
    readBack: (sent, mark) => readParty(sent, mark, (room) => changedLineHolding(sent, room, mark)),
    done: () => page.followSelected(),
  }

  const deleteKind: ChangeKind<LineSent, ApiResponse, Room, RoomMark> = {
    name: 'deleteLine',
    label: 'Delete order error:',
    mark: (sent) => page.markRoom(sent.roomId),
    send: (sent) => roomOrders.deleteOrder(sent.lineId, sent.roomId),
    readBack: (sent, mark) => readParty(sent, mark, (room) => deletedLineHolding(sent, room, mark)),
    done: () => {
      success('roomOrders.messages.orderDeleted')
      page.followSelected()
    },
  }

  // The extras store does not reload the room: an answered change reloads it here. A failed
  // reload is the reload's (the room turns stale), not the change's.
  const addExtraKind: ChangeKind<ExtraSent, ApiResponse, SaleExtra, RoomMark> = {
    name: 'addExtra',
    label: 'Add extra error:',
    mark: (sent) => page.markRoom(sent.roomId),
    send: (sent) => extras.addExtraToRoom(sent.roomId, sent.extraId, sent.price),
    readBack: (sent, mark) => readParty(sent, mark, (room) => addedExtraHolding(sent, room, mark, auth.user)),
    describe: describeExtra,
    done: async (sent, result) => {
      success('extras.messages.added')
      if (result.via === 'answer') await page.reloadAfter(sent.roomId)
    },
  }

  const removeExtraKind: ChangeKind<LineSent, ApiResponse, Room, RoomMark> = {
    name: 'removeExtra',
    label: 'Delete extra error:',
    mark: (sent) => page.markRoom(sent.roomId),
    send: (sent) => extras.removeExtraFromRoom(sent.roomId, sent.lineId),
    readBack: (sent, mark) => readParty(sent, mark, (room) => removedExtraHolding(sent, room, mark)),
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
      occupiedAt: room.occupied_at ?? null,
    }))
    return leavesDialog(result)
  }

  /** A typed quantity: the line is changed to it. */
  async function changeLine(line: RoomOrder, quantity: number): Promise<void> {
    const room = current.value
    if (!room || !page.allowed.value.lines || !isStorableQuantity(quantity)) return
    await lane.run(changeKind, () => ({ roomId: room.id, occupiedAt: room.occupied_at ?? null, lineId: line.id, quantity }))
  }

  /** The minus and plus buttons: one step from the quantity the line shows. */
  function stepLine(line: RoomOrder, step: 1 | -1): Promise<void> {
    const next = steppedQuantity(line.quantity, step)
    return next === null ? Promise.resolve() : changeLine(line, next)
  }

  async function deleteLine(line: RoomOrder): Promise<void> {
    const room = current.value
    if (!room || !page.allowed.value.lines) return
    await lane.run(deleteKind, () => ({ roomId: room.id, occupiedAt: room.occupied_at ?? null, lineId: line.id }))
  }

  /** The add-extra dialog's add: true when that dialog is done with. */
  async function addExtra({ extra, price }: { extra: Extra; price: number }): Promise<boolean> {
    const room = current.value
    if (!room || !page.allowed.value.lines || !(price > 0)) return false
    const result = await lane.run(addExtraKind, () => ({
      roomId: room.id,
      occupiedAt: room.occupied_at ?? null,
      extraId: extra.id,
      price,
      lineIds: extraLines(room).map((line) => line.id),
    }))
    return leavesDialog(result)
  }

  async function removeExtra(line: SaleExtra): Promise<void> {
    const room = current.value
    if (!room || !page.allowed.value.lines) return
    await lane.run(removeExtraKind, () => ({ roomId: room.id, occupiedAt: room.occupied_at ?? null, lineId: line.id }))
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
