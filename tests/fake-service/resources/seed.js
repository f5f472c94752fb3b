// A small restaurant: its catalogue, payment types, rooms, two clients who owe, and today's sales.
import { mills, newId, nowText } from './shared/fields.js'
import { extraLines, newSale, priceLines, recordMovement, settleSale } from './shared/ledger.js'

const names = (ru, uz_latin, uz_cyrillic) => ({ ru, uz_latin, uz_cyrillic })

const UNITS = [
  { value: 'pcs', label: names('Штука', 'Dona', 'Дона'), short: names('шт', 'dona', 'дона'), weighed: false },
  { value: 'portion', label: names('Порция', 'Porsiya', 'Порция'), short: names('порц.', 'porsiya', 'порция'), weighed: false },
  { value: 'kg', label: names('Килограмм', 'Kilogramm', 'Килограмм'), short: names('г', 'g', 'г'), weighed: true },
  { value: 'l', label: names('Литр', 'Litr', 'Литр'), short: names('шт', 'dona', 'дона'), weighed: false },
]

// name, price (per kilogram when weighed), unit, for sale, to the kitchen, active
const PRODUCTS = [
  [names('Плов', 'Palov', 'Палов'), 45000, 'portion', true, true, true],
  [names('Шашлык из баранины', "Qo'y go'shti shashlik", 'Қўй гўшти шашлик'), 180000, 'kg', true, true, true],
  [names('Лагман', "Lag'mon", 'Лағмон'), 32000, 'portion', true, true, true],
  [names('Самса', 'Somsa', 'Сомса'), 9000, 'pcs', true, true, true],
  [names('Салат Ачичук', 'Achchiq-chuchuk', 'Аччиқ-чучук'), 12000, 'portion', true, true, true],
  [names('Лепёшка', 'Non', 'Нон'), 5000, 'pcs', true, false, true],
  [names('Чай зелёный', "Ko'k choy", 'Кўк чой'), 6000, 'pcs', true, false, true],
  [names('Кока-кола 0,5', 'Coca-Cola 0,5', 'Кока-кола 0,5'), 10000, 'pcs', true, false, true],
  [names('Казан-кабоб', 'Qozon kabob', 'Қозон кабоб'), 160000, 'kg', true, true, true],
  [names('Манты', 'Manti', 'Манти'), 8000, 'pcs', true, true, true],
  [names('Компот', 'Kompot', 'Компот'), 15000, 'l', false, false, true],
  [names('Мороженое', 'Muzqaymoq', 'Музқаймоқ'), 14000, 'portion', true, false, false],
]

const EXTRAS = [
  [names('Караоке', 'Karaoke', 'Караоке'), true],
  [names('Торт на заказ', 'Buyurtma tort', 'Буюртма торт'), true],
  [names('Украшение зала', 'Zal bezagi', 'Зал безаги'), true],
  [names('Кальян', 'Qalyon', 'Қалён'), false],
]

const PAYMENT_TYPES = [
  [names('Наличные', 'Naqd', 'Нақд'), true],
  [names('Карта', 'Karta', 'Карта'), false],
  [names('Перевод', "O'tkazma", 'Ўтказма'), true],
]

// name, service fee percent, active
const ROOMS = [
  [names('Зал 1', 'Zal 1', 'Зал 1'), 10, true],
  [names('Зал 2', 'Zal 2', 'Зал 2'), 10, true],
  [names('VIP комната', 'VIP xona', 'VIP хона'), 15, true],
  [names('Терраса', 'Terrasa', 'Терраса'), 0, true],
  [names('Кабинка 5', 'Kabina 5', 'Кабина 5'), 10, false],
]

const CASHIER = { id: 2 }

function catalogue(db) {
  db.units = UNITS.map((unit) => ({ ...unit }))
  db.products = PRODUCTS.map(([name, price, netto, is_sale, is_kitchen, is_active], i) => ({
    id: i + 1, name, price: mills(price), netto, is_sale, is_kitchen, is_active,
  }))
  db.extras = EXTRAS.map(([name, is_active], i) => ({ id: i + 1, name, is_active }))
  db.paymentTypes = PAYMENT_TYPES.map(([name, allow_expense], i) => ({ id: i + 1, name, allow_expense }))
  db.rooms = ROOMS.map(([name, service_fee_percent, is_active], i) => ({
    id: i + 1, name, service_fee_percent, is_active, status: 'available', note: null, occupied_at: null, orders: [], extras: [],
  }))
  db.clients = [
    { id: 1, name: 'Азиз Каримов', phone: '+998901234500', phone2: null, notes: null },
    { id: 2, name: 'Дилноза Юсупова', phone: '+998935557788', phone2: '+998712345678', notes: 'Постоянный гость' },
  ]
  db.sales = []
  db.debts = []
  db.cash = []
}

// A sale as a body would give it: amounts in sum.
function sale(db, fields, items, payments, debt) {
  const errors = {}
  const { extras = [], service_fee = 0, ...rest } = fields
  const made = newSale(db, {
    user_id: CASHIER.id,
    items: priceLines(db, items, 'ru', errors),
    extras: extraLines(db, extras, CASHIER.id, errors),
    service_fee: mills(service_fee),
    ...rest,
  })
  settleSale(db, CASHIER, made, payments.map((p) => ({ ...p, amount: mills(p.amount) })), debt)
  db.sales.push(made)
  return made
}

function history(db) {
  // An opening float, so that expenses can be tried at once.
  recordMovement(db, { type: 'income', payment_type_id: 1, amount: mills(500000), comment: 'Opening float', user_id: 1 })
  sale(db, { sale_type: 'takeaway' }, [{ product_id: 1, quantity: 2 }, { product_id: 6, quantity: 2 }], [{ payment_type_id: 1, amount: 100000 }])
  sale(db, { sale_type: 'takeaway' }, [{ product_id: 2, quantity: 500 }, { product_id: 7, quantity: 1 }], [
    { payment_type_id: 1, amount: 50000 },
    { payment_type_id: 2, amount: 46000 },
  ])
  sale(db, { sale_type: 'delivery', notes: 'Адрес: ул. Навои, д. 5. Тел: +998 90 765 43 21\nБез лука' }, [{ product_id: 3, quantity: 2 }], [])
  const cancelled = sale(db, { sale_type: 'takeaway' }, [{ product_id: 4, quantity: 3 }], [])
  cancelled.status = 'cancelled'
  // Client 1 left part of a takeaway unpaid; client 2 owes for a room and has repaid part.
  sale(db, { sale_type: 'takeaway' }, [{ product_id: 9, quantity: 750 }], [{ payment_type_id: 1, amount: 70000 }], {
    capture: { client_id: 1 }, prefix: 'debt.', notes: 'Обещал вернуть в пятницу',
  })
  const room = sale(db, { sale_type: 'room', room_id: 3, service_fee_percent: 15, service_fee: 27000, extras: [{ extra_id: 1, price: 100000 }] }, [
    { product_id: 1, quantity: 4 },
  ], [{ payment_type_id: 2, amount: 107000 }], { capture: { client_id: 2 }, prefix: 'debt.', notes: null })
  const debt = db.debts.find((row) => row.sale_id === room.id)
  debt.payments.push({ id: newId(db, 'debtPayments'), amount: mills(40000), payment_type_id: 1, notes: null, user_id: 2, created_at: nowText() })
  recordMovement(db, { type: 'income', payment_type_id: 1, amount: mills(40000), comment: `Debt #${debt.id}`, user_id: 2, sale_id: room.id })
  recordMovement(db, { type: 'expense', payment_type_id: 1, amount: mills(30000), comment: 'Хлеб для кухни', user_id: 1 })
}

function board(db) {
  const hall = db.rooms[1]
  Object.assign(hall, { status: 'occupied', note: 'Стол у окна', occupied_at: nowText() })
  hall.orders.push(
    { id: newId(db, 'roomOrders'), product_id: 1, quantity: 3, price: mills(45000) },
    { id: newId(db, 'roomOrders'), product_id: 2, quantity: 750, price: mills(180000) },
  )
  hall.extras.push({ id: newId(db, 'extraLines'), extra_id: 3, price: mills(50000), user_id: 2, created_at: nowText() })
  Object.assign(db.rooms[2], { status: 'booked', note: 'День рождения, 19:00' })
}

export function seed(db) {
  catalogue(db)
  history(db)
  board(db)
}
