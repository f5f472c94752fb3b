import { defineStore } from 'pinia'
import type { Sale } from '@/core/types/sales'
import { copyCart, type Cart } from '@/core/types/cart'
import { copyPanelState, type PanelState, type PaymentSplitResult } from '@/core/money'

/** A sale the service created but left pending: the counter completes this one, never posts its cart again. */
export type HeldSale = { sale: Sale; cart: Cart; panel: PanelState; result: PaymentSplitResult }

/**
 * What the counter keeps for the life of the program: the held sale with its cart and panel, so
 * that leaving the counter and coming back shows them as they were, and the sales whose kitchen
 * ticket went out, so that none goes twice.
 */
export const useCounterStore = defineStore('counter', {
  state: () => ({
    held: null as HeldSale | null,
    kitchenSent: [] as number[],
  }),
  actions: {
    hold(held: HeldSale) {
      this.held = { sale: held.sale, cart: copyCart(held.cart), panel: copyPanelState(held.panel), result: held.result }
    },
    release() {
      this.held = null
    },
    /** True the first time a sale's kitchen ticket is asked for, false ever after. */
    claimKitchenTicket(saleId: number): boolean {
      if (this.kitchenSent.includes(saleId)) return false
      this.kitchenSent.push(saleId)
      return true
    },
  },
})
