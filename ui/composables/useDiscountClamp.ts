import { shallowRef, watch } from 'vue'
import type { DiscountReading } from '@/core/money'

/** The discount field's focus, for its `@focus` and `@blur`. */
export type DiscountFieldFocus = { focus: (event: FocusEvent) => void; blur: () => void }

/**
 * Sets a discount field to the subtotal once the discount passes it, so that what it shows is the
 * discount used and sent: when the person leaves the field, or when the subtotal drops below it
 * while they are elsewhere. While they type, the field keeps every key; the totals already count
 * the subtotal, and the field's message says so.
 */
export function useDiscountClamp(reading: () => DiscountReading, set: (amount: number) => void): DiscountFieldFocus {
  const focused = shallowRef<EventTarget | null>(null)
  // A field taken off the screen while focused is left without a blur.
  const typing = () => focused.value !== null && focused.value === document.activeElement
  watch(
    () => {
      const amount = reading().clampTo
      return typing() ? null : amount
    },
    (amount) => {
      if (amount !== null) set(amount)
    },
    { immediate: true },
  )
  return {
    focus: (event) => (focused.value = event.target),
    blur: () => (focused.value = null),
  }
}
