import { languageOf } from './shared/fields.js'
import { presentPaymentType } from './shared/catalogue.js'

export function routes(route) {
  route('GET', '/v1/payment-types', ({ db, headers }) => ({
    success: true,
    payment_types: db.paymentTypes.map((type) => presentPaymentType(db, type.id, languageOf(headers))),
  }))
}
