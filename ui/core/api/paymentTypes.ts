import { getBody, type ListAnswer } from '@/core/api/client'
import type { PaymentType } from '@/core/types/catalogue'

export const paymentTypesApi = {
  getAll: () => getBody<ListAnswer<'payment_types', PaymentType>>('/v1/payment-types'),
}
