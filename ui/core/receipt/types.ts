export type ReceiptItem = {
  name: string
  /** grams when weighed, else pieces */
  quantity: number
  /** per kilogram when weighed, else per piece; number or decimal text */
  price: number | string
  isWeighed: boolean
}

export type ReceiptExtra = { name: string; price: number | string }

export type ReceiptPayment = { typeName: string; amount: number }

export type ReceiptData = {
  receiptNumber: string | number
  date: string | Date
  cashierName: string
  roomName?: string
  saleType?: string
  deliveryAddress?: string
  deliveryPhone?: string
  items: ReceiptItem[]
  extras?: ReceiptExtra[]
  subtotal: number
  serviceFeePercent?: number
  serviceFee?: number
  discount?: number
  total: number
  payments?: ReceiptPayment[]
}

export type KitchenOrderType = 'room' | 'takeaway' | 'delivery'

export type KitchenTicketItem = { name: string; quantity: number; isWeighed: boolean }

export type KitchenTicketData = {
  orderType: KitchenOrderType | string
  orderId?: number | string
  roomName?: string
  deliveryAddress?: string
  deliveryPhone?: string
  items: KitchenTicketItem[]
  notes?: string
}
