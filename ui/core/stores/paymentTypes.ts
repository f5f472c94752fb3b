import { defineStore } from 'pinia'
import { paymentTypesApi } from '@/core/api/paymentTypes'
import { storeAction } from '@/core/stores/storeAction'
import { listOf } from '@/core/records/answers'
import type { PaymentType } from '@/core/types/catalogue'

export const usePaymentTypesStore = defineStore('paymentTypes', {
  state: () => ({
    paymentTypes: [] as PaymentType[],
    loading: false,
    error: null as string | null,
  }),
  actions: {
    fetchPaymentTypes() {
      return storeAction(this, () => paymentTypesApi.getAll(), (body) => {
        this.paymentTypes = listOf(body.payment_types) ?? []
      })
    },
  },
})
