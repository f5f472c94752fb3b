import { formatMoney } from '../format'
import { readAmount } from './amount'

/** A served amount as shown: the same reading that the page counts with, so the two never differ. */
export const amountText = (value: unknown): string => formatMoney(readAmount(value))
