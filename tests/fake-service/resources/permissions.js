import { languageOf, pick } from './shared/fields.js'

// Every assignable permission, "verb-Entity", with its name in the three languages.
const VERBS = {
  show: { ru: 'Просмотр', uz_latin: "Ko'rish", uz_cyrillic: 'Кўриш' },
  create: { ru: 'Создание', uz_latin: 'Yaratish', uz_cyrillic: 'Яратиш' },
  update: { ru: 'Изменение', uz_latin: 'Tahrirlash', uz_cyrillic: 'Таҳрирлаш' },
  delete: { ru: 'Удаление', uz_latin: "O'chirish", uz_cyrillic: 'Ўчириш' },
  cancel: { ru: 'Отмена', uz_latin: 'Bekor qilish', uz_cyrillic: 'Бекор қилиш' },
  open: { ru: 'Открытие', uz_latin: 'Ochish', uz_cyrillic: 'Очиш' },
  book: { ru: 'Бронирование', uz_latin: 'Band qilish', uz_cyrillic: 'Банд қилиш' },
  checkout: { ru: 'Расчёт', uz_latin: 'Hisob-kitob', uz_cyrillic: 'Ҳисоб-китоб' },
  pay: { ru: 'Оплата', uz_latin: "To'lash", uz_cyrillic: 'Тўлаш' },
  view: { ru: 'Просмотр', uz_latin: "Ko'rish", uz_cyrillic: 'Кўриш' },
  manage: { ru: 'Управление', uz_latin: 'Boshqarish', uz_cyrillic: 'Бошқариш' },
}

const ENTITIES = {
  Sales: ['продаж', 'sotuvlar', 'сотувлар'], Sale: ['продажи', 'sotuv', 'сотув'],
  RoomOrders: ['заказов комнат', 'xona buyurtmalari', 'хона буюртмалари'], Room: ['комнаты', 'xona', 'хона'],
  RoomOrder: ['заказа комнаты', 'xona buyurtmasi', 'хона буюртмаси'], Rooms: ['комнат', 'xonalar', 'хоналар'],
  Products: ['товаров', 'mahsulotlar', 'маҳсулотлар'], Product: ['товара', 'mahsulot', 'маҳсулот'],
  Extras: ['доп. услуг', "qo'shimcha xizmatlar", 'қўшимча хизматлар'], Extra: ['доп. услуги', "qo'shimcha xizmat", 'қўшимча хизмат'],
  Statistics: ['статистики', 'statistika', 'статистика'], Debts: ['долгов', 'qarzlar', 'қарзлар'], Debt: ['долга', 'qarz', 'қарз'],
  Client: ['клиента', 'mijoz', 'мижоз'], Cashbox: ['кассы', 'kassa', 'касса'], Expense: ['расхода', 'xarajat', 'харажат'],
  Encashment: ['инкассации', 'inkassatsiya', 'инкассация'], Users: ['пользователей', 'foydalanuvchilar', 'фойдаланувчилар'],
  User: ['пользователя', 'foydalanuvchi', 'фойдаланувчи'], Roles: ['ролей', 'rollar', 'роллар'], Role: ['роли', 'rol', 'рол'],
  'Telegram-Logs': ['журнала Telegram', 'Telegram jurnali', 'Telegram журнали'],
}

export const PERMISSION_NAMES = [
  'show-Sales', 'create-Sale', 'update-Sale', 'cancel-Sale',
  'show-RoomOrders', 'open-Room', 'book-Room', 'create-RoomOrder', 'checkout-Room', 'show-Rooms', 'update-Room',
  'show-Products', 'create-Product', 'update-Product', 'delete-Product',
  'show-Extras', 'create-Extra', 'update-Extra', 'delete-Extra', 'view-Statistics',
  'show-Debts', 'pay-Debt', 'update-Client', 'show-Cashbox', 'create-Expense', 'create-Encashment',
  'show-Users', 'create-User', 'update-User', 'delete-User', 'show-Roles', 'create-Role', 'update-Role', 'delete-Role',
  'view-Telegram-Logs', 'manage-Telegram-Logs',
]

function label(name) {
  const [verb, ...rest] = name.split('-')
  const entity = ENTITIES[rest.join('-')]
  return {
    ru: `${VERBS[verb].ru} ${entity[0]}`,
    uz_latin: `${entity[1]}: ${VERBS[verb].uz_latin.toLowerCase()}`,
    uz_cyrillic: `${entity[2]}: ${VERBS[verb].uz_cyrillic.toLowerCase()}`,
  }
}

export function seed(db) {
  db.permissions = PERMISSION_NAMES.map((name, index) => ({ id: index + 1, name, label: label(name) }))
}

export function presentPermission(permission, lang) {
  return { id: permission.id, name: permission.name, translated_name: pick(permission.label, lang) }
}

export function routes(route) {
  route('GET', '/v1/permissions', ({ db, headers }) => ({
    success: true,
    permissions: db.permissions.map((permission) => presentPermission(permission, languageOf(headers))),
  }), { permission: 'show-Roles' })
}
