import { list } from '../envelope.js'

const NAMES = [
  ['Плов', 'Palov', 'Палов', 45000],
  ['Шашлык', 'Shashlik', 'Шашлик', 18000],
  ['Лагман', "Lag'mon", 'Лағмон', 32000],
  ['Самса', 'Somsa', 'Сомса', 9000],
  ['Чай зелёный', "Ko'k choy", 'Кўк чой', 5000],
]

export function seed(db) {
  db.products = NAMES.map(([ru, uzLatin, uzCyrillic, price], index) => ({
    id: index + 1,
    name: ru,
    name_translations: { ru, uz_latin: uzLatin, uz_cyrillic: uzCyrillic },
    price: price.toFixed(2),
    is_sale: true,
    is_kitchen: true,
    is_active: true,
  }))
}

export function routes(route) {
  route('GET', '/v1/products', ({ db, query }) => list(db.products, query, 'products'), { permission: 'show-Products' })
}
