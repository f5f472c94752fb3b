// How the day's product statistics are counted and written.
import type { ProductSalesStat } from '@/core/types/catalogue'
import { readAmount, sumMoney } from '@/core/money'

/** Grams from a kilogram up as kilograms with two decimals; the words do not follow the language. */
export function quantityText(row: Pick<ProductSalesStat, 'quantity' | 'unit'>): string {
  if (row.unit !== 'g') return String(row.quantity)
  const grams = readAmount(row.quantity)
  return grams >= 1000 ? `${(grams / 1000).toFixed(2)} kg` : `${grams} g`
}

export function revenueTotal(rows: Pick<ProductSalesStat, 'revenue'>[]): number {
  return sumMoney(rows.map((row) => readAmount(row.revenue)))
}

/** The table sorts amounts that may arrive as decimal text by their value, not as text. */
export const numericSort = (a: unknown, b: unknown): number =>
  readAmount(a as number | string) - readAmount(b as number | string)
