import { afterEach, describe, expect, it } from 'vitest'
import { buildKitchenTicket, buildRoomReceipt, buildSaleReceipt, formatAmount } from '@/core/receipt'
import type { KitchenTicketData, ReceiptData } from '@/core/receipt'

const NB = '\u00a0'
const FULL = '='.repeat(48)
const THIN = '-'.repeat(48)
const at905 = new Date(2025, 2, 5, 9, 7)

const head = (receipt: string, date: string, cashier: string, number = 'R-1') => [
  FULL,
  '#C##LOGO#',
  '#C##BIG#VELMORA',
  FULL,
  `#J##B#${receipt}:\t#B#${number}`,
  `#J##B#${date}:\t#B#05.03.2025 09:07`,
  `#J##B#${cashier}:\t#B#Aziza`,
]

const base: ReceiptData = {
  receiptNumber: 'R-1',
  date: at905,
  cashierName: 'Aziza',
  saleType: 'takeaway',
  items: [],
  subtotal: 0,
  discount: 0,
  total: 0,
}

afterEach(() => localStorage.clear())

describe('sale receipt', () => {
  const cases: Array<{ name: string; locale?: string; data: Partial<ReceiptData>; lines: string[] }> = [
    {
      name: 'takeaway with the three item forms, a discount and two payments (no stored language: Uzbek Cyrillic)',
      data: {
        items: [
          { name: 'Plov', quantity: 2, price: '15000.00', isWeighed: false },
          { name: 'Kabob', quantity: 350, price: 40000, isWeighed: true },
          { name: 'Choy', quantity: 1, price: 5000, isWeighed: false },
        ],
        subtotal: 49000,
        discount: 1000.5,
        total: 47999.5,
        payments: [
          { typeName: 'Naqd', amount: 30000 },
          { typeName: 'Karta', amount: 17999.5 },
        ],
      },
      lines: [
        ...head('Чек', 'Сана', 'Кассир'),
        '#J##B#Тур:\t#B#Олиб кетиш',
        THIN,
        '#B#Plov',
        `#J#  2 x 15${NB}000\t30${NB}000 сўм`,
        '#B#Kabob',
        `#J#  350 г x 40${NB}000/кг\t14${NB}000 сўм`,
        '#B#Choy',
        `#J#\t5${NB}000 сўм`,
        THIN,
        `#J#Сумма:\t49${NB}000 сўм`,
        `#J#Чегирма:\t-1${NB}000,5 сўм`,
        THIN,
        `#J##B#ЖАМИ:\t#B#47${NB}999,5 сўм`,
        FULL,
        '#B#Тўлов:',
        `#J#  Naqd\t30${NB}000 сўм`,
        `#J#  Karta\t17${NB}999,5 сўм`,
        FULL,
        '#C##B#Раҳмат, сизни яна кутамиз!',
        FULL,
      ],
    },
    {
      name: 'delivery with address and phone, in Russian',
      locale: 'ru',
      data: {
        saleType: 'delivery',
        deliveryAddress: 'ул. Навои, 5',
        deliveryPhone: '+998 90 123 45 67',
        items: [{ name: 'Somsa', quantity: 3, price: 8000, isWeighed: false }],
        subtotal: 24000,
        total: 24000,
        payments: [{ typeName: 'Наличные', amount: 24000 }],
      },
      lines: [
        ...head('Чек', 'Дата', 'Кассир'),
        '#J##B#Тип:\t#B#Доставка',
        THIN,
        '#B#Адрес: ул. Навои, 5',
        '#B#Тел: +998 90 123 45 67',
        THIN,
        '#B#Somsa',
        `#J#  3 x 8${NB}000\t24${NB}000 сум`,
        THIN,
        `#J#Сумма:\t24${NB}000 сум`,
        THIN,
        `#J##B#ИТОГО:\t#B#24${NB}000 сум`,
        FULL,
        '#B#Оплата:',
        `#J#  Наличные\t24${NB}000 сум`,
        FULL,
        '#C##B#Спасибо, ждём вас снова!',
        FULL,
      ],
    },
    {
      name: 'delivery with a phone only has no rule before the phone; partly paid shows only what was paid',
      locale: 'uz_latin',
      data: {
        saleType: 'delivery',
        deliveryPhone: '901234567',
        items: [{ name: 'Lagmon', quantity: 1, price: '32000.00', isWeighed: false }],
        subtotal: 32000,
        total: 32000,
        payments: [{ typeName: 'Naqd', amount: 12000 }],
      },
      lines: [
        ...head('Chek', 'Sana', 'Kassir'),
        '#J##B#Tur:\t#B#Yetkazib berish',
        '#B#Tel: 901234567',
        THIN,
        '#B#Lagmon',
        `#J#\t32${NB}000 so'm`,
        THIN,
        `#J#Summa:\t32${NB}000 so'm`,
        THIN,
        `#J##B#JAMI:\t#B#32${NB}000 so'm`,
        FULL,
        "#B#To'lov:",
        `#J#  Naqd\t12${NB}000 so'm`,
        FULL,
        '#C##B#Rahmat, sizni yana kutamiz!',
        FULL,
      ],
    },
    {
      name: 'extras only, no payments, and a room sale printed as takeaway',
      locale: 'something-else',
      data: {
        saleType: 'room',
        deliveryAddress: 'not printed for takeaway',
        extras: [{ name: 'Karaoke', price: '50000.00' }],
        subtotal: 50000,
        total: 50000,
      },
      lines: [
        ...head('Чек', 'Сана', 'Кассир'),
        '#J##B#Тур:\t#B#Олиб кетиш',
        THIN,
        '#B#Қўшимча хизматлар:',
        `#J#  Karaoke\t50${NB}000 сўм`,
        THIN,
        `#J#Сумма:\t50${NB}000 сўм`,
        THIN,
        `#J##B#ЖАМИ:\t#B#50${NB}000 сўм`,
        FULL,
        '#C##B#Раҳмат, сизни яна кутамиз!',
        FULL,
      ],
    },
    {
      name: 'items and extras are kept apart by a thin rule',
      locale: 'ru',
      data: {
        items: [{ name: 'Kofe', quantity: 1, price: 12000, isWeighed: false }],
        extras: [{ name: 'Доставка', price: 10000 }],
        subtotal: 22000,
        total: 22000,
      },
      lines: [
        ...head('Чек', 'Дата', 'Кассир'),
        '#J##B#Тип:\t#B#С собой',
        THIN,
        '#B#Kofe',
        `#J#\t12${NB}000 сум`,
        THIN,
        '#B#Доп. услуги:',
        `#J#  Доставка\t10${NB}000 сум`,
        THIN,
        `#J#Сумма:\t22${NB}000 сум`,
        THIN,
        `#J##B#ИТОГО:\t#B#22${NB}000 сум`,
        FULL,
        '#C##B#Спасибо, ждём вас снова!',
        FULL,
      ],
    },
  ]

  it.each(cases)('$name', ({ locale, data, lines }) => {
    if (locale) localStorage.setItem('locale', locale)
    expect(buildSaleReceipt({ ...base, ...data })).toBe(lines.join('\n'))
  })

  it('reads the stored language at every build', () => {
    const data = { ...base, items: [] }
    localStorage.setItem('locale', 'ru')
    expect(buildSaleReceipt(data)).toContain('#J##B#Дата:')
    localStorage.setItem('locale', 'uz_latin')
    expect(buildSaleReceipt(data)).toContain('#J##B#Sana:')
  })

  it('writes the time in the computer zone, padded, 24-hour', () => {
    const text = buildSaleReceipt({ ...base, date: new Date(2025, 11, 31, 23, 5).toISOString() })
    expect(text).toContain('#J##B#Сана:\t#B#31.12.2025 23:05')
  })
})

describe('room receipt', () => {
  it('prints the room name and the service fee, never a discount line', () => {
    localStorage.setItem('locale', 'ru')
    const text = buildRoomReceipt({
      ...base,
      roomName: 'VIP 1',
      items: [{ name: 'Shashlik', quantity: 4, price: 25000, isWeighed: false }],
      subtotal: 100000,
      serviceFeePercent: 10,
      serviceFee: 10000,
      discount: 5000,
      total: 105000,
    })
    expect(text).toBe(
      [
        ...head('Чек', 'Дата', 'Кассир'),
        THIN,
        '#C##B#VIP 1',
        THIN,
        '#B#Shashlik',
        `#J#  4 x 25${NB}000\t100${NB}000 сум`,
        THIN,
        `#J#Сумма:\t100${NB}000 сум`,
        `#J#Обслуживание (10%):\t10${NB}000 сум`,
        THIN,
        `#J##B#ИТОГО:\t#B#105${NB}000 сум`,
        FULL,
        '#C##B#Спасибо, ждём вас снова!',
        FULL,
      ].join('\n'),
    )
  })

  it('leaves the fee line out when there is no fee', () => {
    const text = buildRoomReceipt({ ...base, roomName: 'Zal 2', serviceFeePercent: 0, serviceFee: 0 })
    expect(text).not.toContain('Хизмат')
  })
})

describe('kitchen ticket', () => {
  const cases: Array<{ name: string; data: KitchenTicketData; lines: string[] }> = [
    {
      name: 'takeaway with id, pieces and grams',
      data: {
        orderType: 'takeaway',
        orderId: 42,
        items: [
          { name: 'Plov', quantity: 2, isWeighed: false },
          { name: 'Kabob', quantity: 1250, isWeighed: true },
        ],
      },
      lines: [
        '#C##BIG#OSHXONA',
        THIN,
        '#J##B#Tur:\t#B#Olib ketish',
        '#C##BIG#ID: 42',
        THIN,
        '#B#Plov x 2',
        `#B#Kabob - 1${NB}250 g`,
      ],
    },
    {
      name: 'delivery with address, phone and trimmed notes',
      data: {
        orderType: 'delivery',
        orderId: '7',
        deliveryAddress: 'Chilonzor 9',
        deliveryPhone: '901112233',
        items: [{ name: 'Somsa', quantity: 5, isWeighed: false }],
        notes: '  achchiq bo‘lmasin \n',
      },
      lines: [
        '#C##BIG#OSHXONA',
        THIN,
        '#J##B#Tur:\t#B#Yetkazib berish',
        '#C##BIG#ID: 7',
        '#B#Manzil: Chilonzor 9',
        '#B#Tel: 901112233',
        THIN,
        '#B#Somsa x 5',
        THIN,
        '#B#Izoh: achchiq bo‘lmasin',
      ],
    },
    {
      name: 'room order shows the room, never an id; blank notes leave no section',
      data: {
        orderType: 'room',
        orderId: 5,
        roomName: 'VIP 1',
        deliveryAddress: 'ignored',
        items: [{ name: 'Choy', quantity: 1, isWeighed: false }],
        notes: '   ',
      },
      lines: ['#C##BIG#OSHXONA', THIN, '#J##B#Tur:\t#B#Xona', '#C##BIG#VIP 1', THIN, '#B#Choy x 1'],
    },
    {
      name: 'an unknown type is written as it is',
      data: { orderType: 'catering', orderId: 0, items: [] },
      lines: ['#C##BIG#OSHXONA', THIN, '#J##B#Tur:\t#B#catering', THIN],
    },
    {
      name: 'takeaway with id 0',
      data: { orderType: 'takeaway', orderId: 0, items: [{ name: 'Non', quantity: 3, isWeighed: false }] },
      lines: ['#C##BIG#OSHXONA', THIN, '#J##B#Tur:\t#B#Olib ketish', THIN, '#B#Non x 3'],
    },
  ]

  it.each(cases)('$name', ({ data, lines }) => {
    localStorage.setItem('locale', 'ru')
    expect(buildKitchenTicket(data)).toBe(lines.join('\n'))
  })
})

describe('receipt amounts', () => {
  it.each([
    [25000, `25${NB}000`],
    ['25000.00', `25${NB}000`],
    ['12.5 kg', '12,5'],
    [1234567.5, `1${NB}234${NB}567,5`],
    [0.12345, '0,123'],
    [null, '0'],
    [undefined, '0'],
    ['abc', '0'],
  ])('%j → %s', (value, text) => {
    expect(formatAmount(value)).toBe(text)
  })
})
