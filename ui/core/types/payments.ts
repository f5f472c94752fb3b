// Payments as the interface sends them; sales, room checkouts and the cash box share them.

/** One payment sent by the interface; only rows with a type and an amount above 0 go. */
export interface PaymentEntry {
  payment_type_id: number
  amount: number
}
