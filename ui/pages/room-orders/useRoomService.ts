// The room page's jobs put together over one lane: its life, its lines and its money. The dialogs
// bind this one object; each job is its own module.
import { useRoomLife } from './useRoomLife'
import { useRoomLines } from './useRoomLines'
import { useRoomMoney, type RoomPrinter } from './useRoomMoney'
import { useRoomPage } from './useRoomPage'

export type { RoomPrinter } from './useRoomMoney'
export type { RoomDialog } from './useRoomPage'

export function useRoomService(printer: RoomPrinter) {
  const page = useRoomPage()
  const life = useRoomLife(page)
  const lines = useRoomLines(page)
  const money = useRoomMoney(page, printer)
  const kinds = [...life.kinds, ...lines.kinds, ...money.kinds]

  /** A change this page left not known, on an earlier visit or before a reload, is read back first. */
  const resume = () => page.lane.resume(kinds)

  async function load() {
    await page.load()
    await resume()
  }

  return {
    ...page,
    ...life,
    ...lines,
    ...money,
    kinds,
    sending: page.lane.sending,
    locked: page.lane.locked,
    load,
    resume,
  }
}

export type RoomService = ReturnType<typeof useRoomService>
