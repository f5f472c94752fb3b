import { watch } from 'vue'
import type { DiscountReading } from '@/core/money'

/**
 * Sets a discount field to the subtotal as soon as what it holds (or a lowered subtotal) makes
 * the discount pass it, so the field always shows the discount that is used and sent.
 */
export function useDiscountClamp(reading: () => DiscountReading, set: (amount: number) => void): void {
  watch(
    () => reading().clampTo,
    (amount) => {
      if (amount !== null) set(amount)
    },
    { immediate: true },
  )
}
