// The money and quantity model: how every page reads a typed or served amount, the precision of
// money, the discount's clamp, the range of a quantity and the payment split.
export * from './amount'
export { decimalsOf, figureOfNumber, withoutUnit } from './figure'
export * from './quantity'
export * from './discount'
export * from './cart'
export * from './paymentSplit'
export * from './paymentSplitResult'
export * from './problems'
export * from './records'
export * from './shown'
