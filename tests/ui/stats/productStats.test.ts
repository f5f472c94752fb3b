import { describe, expect, it } from 'vitest'
import type { ProductSalesStat } from '@/core/types/catalogue'
import { numericSort, quantityText, revenueTotal } from '@/pages/stats/productStats'

describe('product statistics', () => {
  it.each<[ProductSalesStat['quantity'] | string, ProductSalesStat['unit'], string]>([
    [999, 'g', '999 g'],
    [1000, 'g', '1.00 kg'],
    [1500, 'g', '1.50 kg'],
    [1234, 'g', '1.23 kg'],
    [750, 'g', '750 g'],
    ['2500', 'g', '2.50 kg'],
    [12, 'pcs', '12'],
    [1500, 'pcs', '1500'],
  ])('%s with unit %s is written %s', (quantity, unit, text) => {
    expect(quantityText({ quantity: quantity as number, unit })).toBe(text)
  })

  it('sums revenue sent as numbers or decimal texts; nothing sold is 0', () => {
    expect(revenueTotal([{ revenue: 1000 }, { revenue: '2500.50' }, { revenue: null as unknown as number }])).toBe(3500.5)
    expect(revenueTotal([])).toBe(0)
  })

  it('orders amounts by value, also when they arrive as text', () => {
    expect(['9000.00', '10000.00', 500].sort(numericSort)).toEqual([500, '9000.00', '10000.00'])
  })
})
