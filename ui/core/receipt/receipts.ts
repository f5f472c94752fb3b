import { centerLine, columnsLine, formatAmount, formatReceiptDate, amountValue, FULL_RULE, THIN_RULE } from './markup'
import { receiptWordsFor, type ReceiptWordKey } from './words'
import type { ReceiptData, ReceiptItem } from './types'

type Words = Record<ReceiptWordKey, string>

const money = (w: Words, value: unknown) => formatAmount(value) + ' ' + w.currency

function itemLines(w: Words, item: ReceiptItem): string[] {
  const lines = ['#B#' + item.name]
  const unit = amountValue(item.price)
  if (item.isWeighed) {
    lines.push(
      columnsLine(
        '  ' + formatAmount(item.quantity) + ' ' + w.gram + ' x ' + formatAmount(item.price) + w.perKg,
        money(w, (unit * item.quantity) / 1000),
      ),
    )
  } else if (item.quantity > 1) {
    lines.push(columnsLine('  ' + item.quantity + ' x ' + formatAmount(item.price), money(w, unit * item.quantity)))
  } else {
    lines.push(columnsLine('', money(w, unit * item.quantity)))
  }
  return lines
}

function head(w: Words, data: ReceiptData): string[] {
  return [
    FULL_RULE,
    centerLine('#LOGO#'),
    centerLine('#BIG#VELMORA'),
    FULL_RULE,
    columnsLine('#B#' + w.receipt + ':', '#B#' + data.receiptNumber),
    columnsLine('#B#' + w.date + ':', '#B#' + formatReceiptDate(data.date)),
    columnsLine('#B#' + w.cashier + ':', '#B#' + data.cashierName),
  ]
}

function body(w: Words, data: ReceiptData): string[] {
  const lines = [THIN_RULE]
  for (const item of data.items) lines.push(...itemLines(w, item))
  const extras = data.extras ?? []
  if (extras.length > 0) {
    if (data.items.length > 0) lines.push(THIN_RULE)
    lines.push('#B#' + w.extras + ':')
    for (const extra of extras) lines.push(columnsLine('  ' + extra.name, money(w, extra.price)))
  }
  lines.push(THIN_RULE, columnsLine(w.subtotal + ':', money(w, data.subtotal)))
  return lines
}

function tail(w: Words, data: ReceiptData): string[] {
  const lines = [THIN_RULE, columnsLine('#B#' + w.total + ':', '#B#' + money(w, data.total))]
  const payments = data.payments ?? []
  if (payments.length > 0) {
    lines.push(FULL_RULE, '#B#' + w.payment + ':')
    for (const p of payments) lines.push(columnsLine('  ' + p.typeName, money(w, p.amount)))
  }
  lines.push(FULL_RULE, centerLine('#B#' + w.thanks), FULL_RULE)
  return lines
}

/** A takeaway or delivery receipt. */
export function buildSaleReceipt(data: ReceiptData): string {
  const w = receiptWordsFor()
  const delivery = data.saleType === 'delivery'
  const lines = head(w, data)
  lines.push(columnsLine('#B#' + w.type + ':', '#B#' + (delivery ? w.delivery : w.takeaway)))
  if (delivery && data.deliveryAddress) lines.push(THIN_RULE, '#B#' + w.address + ': ' + data.deliveryAddress)
  if (delivery && data.deliveryPhone) lines.push('#B#' + w.phone + ': ' + data.deliveryPhone)
  lines.push(...body(w, data))
  if ((data.discount ?? 0) > 0) lines.push(columnsLine(w.discount + ':', '-' + money(w, data.discount)))
  lines.push(...tail(w, data))
  return lines.join('\n')
}

/** A dining-room receipt. */
export function buildRoomReceipt(data: ReceiptData): string {
  const w = receiptWordsFor()
  const lines = head(w, data)
  lines.push(THIN_RULE, centerLine('#B#' + (data.roomName ?? '')))
  lines.push(...body(w, data))
  if ((data.serviceFee ?? 0) > 0) {
    lines.push(columnsLine(w.serviceFee + ' (' + data.serviceFeePercent + '%):', money(w, data.serviceFee)))
  }
  lines.push(...tail(w, data))
  return lines.join('\n')
}
