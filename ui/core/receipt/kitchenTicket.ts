import { centerLine, columnsLine, formatAmount, THIN_RULE } from './markup'
import type { KitchenTicketData } from './types'

// The kitchen reads one fixed language whatever the till shows.
const typeWords: Record<string, string> = { room: 'Xona', takeaway: 'Olib ketish', delivery: 'Yetkazib berish' }

const present = (v: unknown) => v !== undefined && v !== null && v !== '' && v !== 0

export function buildKitchenTicket(data: KitchenTicketData): string {
  const lines = [centerLine('#BIG#OSHXONA'), THIN_RULE]
  lines.push(columnsLine('#B#Tur:', '#B#' + (typeWords[data.orderType] ?? String(data.orderType))))
  const counter = data.orderType === 'takeaway' || data.orderType === 'delivery'
  if (counter && present(data.orderId)) lines.push(centerLine('#BIG#ID: ' + data.orderId))
  if (data.orderType === 'room' && data.roomName) lines.push(centerLine('#BIG#' + data.roomName))
  if (data.orderType === 'delivery' && data.deliveryAddress) lines.push('#B#Manzil: ' + data.deliveryAddress)
  if (data.orderType === 'delivery' && data.deliveryPhone) lines.push('#B#Tel: ' + data.deliveryPhone)
  lines.push(THIN_RULE)
  for (const item of data.items) {
    lines.push(
      item.isWeighed
        ? '#B#' + item.name + ' - ' + formatAmount(item.quantity) + ' g'
        : '#B#' + item.name + ' x ' + item.quantity,
    )
  }
  const notes = (data.notes ?? '').trim()
  if (notes) lines.push(THIN_RULE, '#B#Izoh: ' + notes)
  return lines.join('\n')
}
