// Receipt words live outside the message catalogue: the paper follows its own language rule,
// not the interface's, so a till without a stored choice prints Uzbek Cyrillic.
export type ReceiptLocale = 'ru' | 'uz_latin' | 'uz_cyrillic'

export type ReceiptWordKey =
  | 'receipt'
  | 'date'
  | 'cashier'
  | 'room'
  | 'type'
  | 'delivery'
  | 'takeaway'
  | 'address'
  | 'phone'
  | 'subtotal'
  | 'serviceFee'
  | 'discount'
  | 'total'
  | 'payment'
  | 'thanks'
  | 'currency'
  | 'gram'
  | 'perKg'
  | 'extras'

export const receiptWords: Record<ReceiptLocale, Record<ReceiptWordKey, string>> = {
  ru: {
    receipt: 'Чек',
    date: 'Дата',
    cashier: 'Кассир',
    room: 'Зал',
    type: 'Тип',
    delivery: 'Доставка',
    takeaway: 'С собой',
    address: 'Адрес',
    phone: 'Тел',
    subtotal: 'Сумма',
    serviceFee: 'Обслуживание',
    discount: 'Скидка',
    total: 'ИТОГО',
    payment: 'Оплата',
    thanks: 'Спасибо, ждём вас снова!',
    currency: 'сум',
    gram: 'г',
    perKg: '/кг',
    extras: 'Доп. услуги',
  },
  uz_latin: {
    receipt: 'Chek',
    date: 'Sana',
    cashier: 'Kassir',
    room: 'Xona',
    type: 'Tur',
    delivery: 'Yetkazib berish',
    takeaway: 'Olib ketish',
    address: 'Manzil',
    phone: 'Tel',
    subtotal: 'Summa',
    serviceFee: 'Xizmat',
    discount: 'Chegirma',
    total: 'JAMI',
    payment: "To'lov",
    thanks: 'Rahmat, sizni yana kutamiz!',
    currency: "so'm",
    gram: 'g',
    perKg: '/kg',
    extras: "Qo'shimcha xizmatlar",
  },
  uz_cyrillic: {
    receipt: 'Чек',
    date: 'Сана',
    cashier: 'Кассир',
    room: 'Хона',
    type: 'Тур',
    delivery: 'Етказиб бериш',
    takeaway: 'Олиб кетиш',
    address: 'Манзил',
    phone: 'Тел',
    subtotal: 'Сумма',
    serviceFee: 'Хизмат',
    discount: 'Чегирма',
    total: 'ЖАМИ',
    payment: 'Тўлов',
    thanks: 'Раҳмат, сизни яна кутамиз!',
    currency: 'сўм',
    gram: 'г',
    perKg: '/кг',
    extras: 'Қўшимча хизматлар',
  },
}

function storedLocale(): string | null {
  try {
    return window.localStorage.getItem('locale')
  } catch {
    return null
  }
}

/** The column of the word table for the receipt being built; read afresh every time. */
export function receiptLanguage(): ReceiptLocale {
  const stored = storedLocale()
  return stored === 'ru' || stored === 'uz_latin' || stored === 'uz_cyrillic' ? stored : 'uz_cyrillic'
}

export function receiptWordsFor(locale: ReceiptLocale = receiptLanguage()): Record<ReceiptWordKey, string> {
  return receiptWords[locale]
}
