// The program runs all day: whatever a page or a dialog registers on the window, the document or
// another object that outlives it must be gone once it is closed and unmounted. Each shared dialog and
// each page is mounted with its data (the stand-in service answers every request), its overlays are
// opened and closed and its searches typed into as a person does, then it is unmounted, under spies on
// the registrations (registrations.ts): event listeners, size/intersection/mutation observers, timers
// and animation frames. A timeout that fired before the unmount is gone; one still pending after it
// is kept, however short. A dialog must also leave the root element's style as it found it and never
// write a CSS custom property there (the web engine keeps memory for the whole page on every such write).
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { createApp, defineComponent, h, nextTick, onMounted, ref, type Component, type Directive, type Ref, type VNode } from 'vue'
import { createPinia } from 'pinia'
import { createMemoryHistory, createRouter, type Router } from 'vue-router'
import * as components from 'vuetify/components'
import * as directives from 'vuetify/directives'
import './kitShims'
import App from '@/App.vue'
import { i18n } from '@/core/i18n'
import { createKit } from '@/core/vuetify'
import { apiClient } from '@/core/api/client'
import { routes } from '@/routes'
import { useAppStore } from '@/core/stores/app'
import type { Sale } from '@/core/types/sales'
import AddExtraDialog from '@/components/AddExtraDialog.vue'
import ConfirmDialog from '@/components/ConfirmDialog.vue'
import DateRangeFilter from '@/components/DateRangeFilter.vue'
import LanguageSwitcher from '@/components/LanguageSwitcher.vue'
import PaymentSplitDialog from '@/components/PaymentSplitDialog.vue'
import ProductPicker from '@/components/ProductPicker.vue'
import ExpenseDialog from '@/pages/cashbox/ExpenseDialog.vue'
import ClientEditDialog from '@/pages/debts/ClientEditDialog.vue'
import RepaymentDialog from '@/pages/debts/RepaymentDialog.vue'
import { useRepayment } from '@/pages/debts/useRepayment'
import { useExpense } from '@/pages/cashbox/useExpense'
import KitchenDialog from '@/pages/room-orders/board/KitchenDialog.vue'
import RoomCheckoutDialog from '@/pages/room-orders/room/RoomCheckoutDialog.vue'
import RoomDialog from '@/pages/room-orders/room/RoomDialog.vue'
import RoomQuestionDialog from '@/pages/room-orders/board/RoomQuestionDialog.vue'
import { useRoomService } from '@/pages/room-orders/useRoomService'
import SaleCompletionDialog from '@/pages/sales/view/SaleCompletionDialog.vue'
import SaleEditDialog from '@/pages/sales/view/SaleEditDialog.vue'
import { useChanges } from '@/composables/useChanges'
import { CASH, extra, names, product, room, roomLine } from './records/builders'
import { useService } from './records/service'
import { Registrations } from './registrations'

useService()

// The test's own waits must not count as the component's timers.
const realSetTimeout = globalThis.setTimeout.bind(globalThis)
const realFrame = globalThis.requestAnimationFrame?.bind(globalThis)
const wait = (ms: number) => new Promise<void>((done) => realSetTimeout(done, ms))
const frame = () => new Promise<void>((done) => (realFrame ? realFrame(() => done()) : realSetTimeout(done, 16)))
async function settle() {
  for (let i = 0; i < 3; i++) {
    await nextTick()
    await wait(0)
  }
  await frame()
  await frame()
}

/** Waits for what a step brings about; a page that never gets there fails the case. */
async function until(what: string, ok: () => boolean) {
  for (let tries = 0; !ok(); tries++) {
    if (tries > 400) throw new Error(`never came: ${what}`)
    await wait(25)
  }
}

// Requests sent and not yet answered by the stand-in.
let inFlight = 0
/** Every answer in, and what it brought rendered. */
async function answered() {
  do {
    await until('every request answered', () => inFlight === 0)
    await settle()
  } while (inFlight > 0)
}

const PRODUCTS = [
  product(11, { name: 'Плов', price: '45000.00', netto_short: 'шт', is_kitchen: true }),
  product(12, { name: 'Шашлык', price: '45000.00', netto: 'g', netto_short: 'г', is_weighed: true, is_kitchen: true }),
]
const EXTRAS = [extra(3, { name: 'Доставка', name_translations: names('Доставка', 'Yetkazish', 'Етказиш') })]
// What the completion and edit dialogs read of a pending sale.
const SALE = {
  ...{ id: 7, receipt_number: 'R-7', sale_type: 'takeaway', status: 'pending', room: null, notes: null },
  items: [{ id: 1, product_id: 11, product: PRODUCTS[0], quantity: 1, price: '45000.00', total: '45000.00' }],
  ...{ extras: [], payments: [], discount: '0.00', service_fee_percent: 0, service_fee: 0 },
  ...{ items_subtotal: '45000.00', subtotal: '45000.00', total: '45000.00', debt_remaining: 0 },
} as unknown as Sale
const ROOM = room(5, {
  name_translations: names('Зал 5', 'Zal 5'),
  orders: [roomLine(1, { product: PRODUCTS[0], product_name: 'Плов', quantity: 2, price: '45000.00', total: '90000.00' })],
  extras: [],
  orders_total: '90000.00',
  subtotal: '90000.00',
  total: '90000.00',
})

const PAYMENT_TYPES = [CASH]
// Long enough for the phone search (SEARCH_MIN_LENGTH in paymentSplit.ts).
const PHONE = '+998901112233'

type Context = { open: Ref<boolean>; registrations: Registrations; router: Router }
/** One thing a person does on a mounted case. */
type Step = (context: Context) => Promise<void>

type Case = {
  name: string
  /** The tree to mount; `open` is false at first. */
  render: (open: Ref<boolean>) => VNode
  path?: string
  /** Shown once the data the case asked for is in. */
  ready?: string | (() => boolean)
  /** What is done before the unmount; by default `open` turns true, then false. */
  steps?: Step[]
}

type Target = string | (() => HTMLElement | null)
const find = (target: Target) => (typeof target === 'string' ? document.querySelector<HTMLElement>(target) : target())
const named = (target: Target) => (typeof target === 'string' ? target : 'the element picked')
/** Content of an overlay that is open, or an element outside overlays. */
const visible = (target: Target) => {
  const element = find(target)
  const overlay = element?.closest('.v-overlay')
  return !!element && (!overlay || overlay.classList.contains('v-overlay--active'))
}
/** The element of `selector` whose text has `text`. */
const withText = (selector: string, text: string) => () =>
  [...document.querySelectorAll<HTMLElement>(selector)].find((element) => element.textContent?.includes(text)) ?? null
/** A dialog's own cancel button: the one among its actions without a name of its own. */
const cancelOf = (dialog: string) => `${dialog} .v-card-actions button:not([data-test])`

async function press(target: Target) {
  const element = find(target)
  if (!element) throw new Error(`nothing at ${named(target)}`)
  element.click()
  await answered()
}

/** Presses `target` and waits until `shown` is on the page. */
const opens = (target: Target, shown: Target): Step => async () => {
  await press(target)
  await until(`${named(shown)} shown`, () => visible(shown))
}
/** Presses `target` and waits until `hidden` is closed. */
const closes = (target: Target, hidden: Target): Step => async () => {
  await press(target)
  await until(`${named(hidden)} closed`, () => !visible(hidden))
}
/** The pointer over `target` (a hover menu opens after its delay) or off it again. */
const pointer = (over: boolean, target: Target, content: Target): Step => async () => {
  const element = find(target)
  if (!element) throw new Error(`nothing at ${named(target)}`)
  element.dispatchEvent(new MouseEvent(over ? 'mouseenter' : 'mouseleave'))
  await until(`${named(content)} ${over ? 'shown' : 'closed'}`, () => visible(content) === over)
  await answered()
}
/**
 * Types `text` into the field and checks that it started the timer of `timerOf` (a file of the
 * interface). It does not wait: the timer is still to fire when the next step or the unmount comes.
 */
const types = (field: string, text: string, timerOf?: string): Step => async ({ registrations }) => {
  const input = document.querySelector<HTMLInputElement>(`${field} input, ${field} textarea`)
  if (!input) throw new Error(`no field at ${field}`)
  const before = registrations.started.length
  input.focus()
  input.value = text
  input.dispatchEvent(new Event('input', { bubbles: true }))
  await nextTick()
  if (timerOf && !registrations.started.slice(before).some((timer) => timer.where.includes(timerOf))) {
    throw new Error(`typing into ${field} started no timer of ${timerOf}`)
  }
}
const model = (open: boolean): Step => async (context) => {
  context.open.value = open
  await answered()
}

const bound = (component: Component, props: Record<string, unknown>) => (open: Ref<boolean>) =>
  h(component, { ...props, modelValue: open.value, 'onUpdate:modelValue': (value: boolean) => (open.value = value) })

/** The sale view's dialogs send on the sale's lane of changes, which the view makes. */
const saleDialog = (component: Component, props: Record<string, unknown>) => {
  const Host = defineComponent({
    props: { open: { type: Boolean, required: true } },
    emits: ['update:open'],
    setup(host, { emit }) {
      const lane = useChanges()
      return () => h(component, { ...props, lane, modelValue: host.open, 'onUpdate:modelValue': (value: boolean) => emit('update:open', value) })
    },
  })
  return (open: Ref<boolean>) => h(Host, { open: open.value, 'onUpdate:open': (value: boolean) => (open.value = value) })
}

/** The room board's dialogs read their state from the room service the page makes. */
/** The expense and repayment dialogs send on their page's lane, which their page makes. */
const pageDialog = (component: Component, props: Record<string, unknown>, make: () => Record<string, unknown>) => {
  const Host = defineComponent({
    props: { open: { type: Boolean, required: true } },
    emits: ['update:open'],
    setup(host, { emit }) {
      const made = make()
      return () => h(component, { ...props, ...made, modelValue: host.open, 'onUpdate:modelValue': (value: boolean) => emit('update:open', value) })
    },
  })
  return (open: Ref<boolean>) => h(Host, { open: open.value, 'onUpdate:open': (value: boolean) => (open.value = value) })
}
const noEvents = { saved: () => undefined, paid: () => undefined, stillNotKnown: () => undefined }

const RoomHost = defineComponent({
  props: { which: { type: String, required: true }, open: { type: Boolean, required: true } },
  setup(props) {
    const service = useRoomService({ printKitchen: async () => true, printReceipt: async () => true })
    service.current.value = ROOM
    return () => {
      const dialogs = service.dialogs as unknown as Record<string, boolean>
      dialogs[props.which] = props.open
      const shared = { service, room: ROOM }
      if (props.which === 'room') return h(RoomDialog, { ...shared, canEdit: true, canCheckout: true, inShell: false, printing: false })
      if (props.which === 'kitchen') return h(KitchenDialog, shared)
      return h(RoomCheckoutDialog, shared)
    }
  },
})

const DATES = '[data-test="filter-dates"]'
const DATE_PICKER = '[data-test="filter-picker"]'
// The payment panel in debt mode (less paid than due) and the debtor's phone typed: its search is due.
const debtPhoneTyped = (amountFirst: boolean): Step[] => [
  ...(amountFirst ? [types('[data-test="payment-amount"]', '1000')] : []),
  async () => until('the debt form shown', () => visible('[data-test="debt-phone"]')),
  types('[data-test="debt-phone"]', PHONE, 'clientPhoneSearch'),
]

const DIALOGS: Case[] = [
  { name: 'ConfirmDialog', render: bound(ConfirmDialog, { title: 'Удалить?', message: 'Точно?' }), steps: [model(true), closes('[data-test="confirm-cancel"]', '[data-test="confirm-cancel"]')] },
  {
    name: 'ProductPicker quantity dialog, searched',
    render: () => h(ProductPicker, { products: PRODUCTS }),
    steps: [
      types('[data-test="product-search"]', 'Пл'),
      opens('[data-test="product-card"]', '[data-test="quantity-dialog"]'),
      closes(cancelOf('[data-test="quantity-dialog"]'), '[data-test="quantity-dialog"]'),
    ],
  },
  {
    name: 'AddExtraDialog',
    render: () => h(AddExtraDialog, { choices: EXTRAS }),
    steps: [opens('[data-test="extra-open"]', '[data-test="extra-dialog"]'), closes(cancelOf('[data-test="extra-dialog"]'), '[data-test="extra-dialog"]')],
  },
  { name: 'DateRangeFilter menu', render: () => h(DateRangeFilter, { days: ['2026-12-01', '2026-12-16'] }), steps: [opens(`${DATES} input`, DATE_PICKER), closes('[data-test="filter-apply"]', DATE_PICKER)] },
  {
    name: 'LanguageSwitcher menu',
    render: () => h(LanguageSwitcher),
    steps: [opens('[data-test="language-switcher"]', '[data-test="language-ru"]'), closes('[data-test="language-switcher"]', '[data-test="language-ru"]')],
  },
  { name: 'PaymentSplitDialog, completion', render: bound(PaymentSplitDialog, { variant: 'completion', due: 45000, paymentTypes: PAYMENT_TYPES }) },
  // Unmounted open, the phone's search still due.
  {
    name: 'PaymentSplitDialog, completion, debtor typed',
    render: bound(PaymentSplitDialog, { variant: 'completion', due: 45000, paymentTypes: PAYMENT_TYPES }),
    steps: [model(true), ...debtPhoneTyped(true)],
  },
  { name: 'PaymentSplitDialog, room checkout', render: bound(PaymentSplitDialog, { variant: 'room', due: 90000, paymentTypes: PAYMENT_TYPES }) },
  {
    name: 'PaymentSplitDialog, room checkout, debtor typed',
    render: bound(PaymentSplitDialog, { variant: 'room', due: 90000, paymentTypes: PAYMENT_TYPES }),
    steps: [model(true), ...debtPhoneTyped(false)],
  },
  { name: 'SaleCompletionDialog', render: saleDialog(SaleCompletionDialog, { saleId: 7, sale: SALE, paymentTypes: PAYMENT_TYPES, complete: async () => undefined }) },
  { name: 'SaleEditDialog', render: saleDialog(SaleEditDialog, { saleId: 7, sale: SALE, products: PRODUCTS, extras: EXTRAS, save: async () => undefined }) },
  {
    name: 'RoomQuestionDialog, with a note',
    render: bound(RoomQuestionDialog, { title: 'Открыть', question: '?', note: '', noteLabel: 'Заметка', notePlaceholder: '', confirmText: 'Открыть', loading: false, testId: 'room-open-dialog' }),
  },
  { name: 'RoomQuestionDialog, a bare question', render: bound(RoomQuestionDialog, { title: 'Отмена', question: '?', confirmText: 'Да', loading: false, testId: 'room-cancel-dialog' }) },
  ...['room', 'kitchen', 'checkout'].map((which) => ({ name: `room ${which} dialog`, render: (open: Ref<boolean>) => h(RoomHost, { which, open: open.value }) })),
  { name: 'ExpenseDialog', render: pageDialog(ExpenseDialog, {}, () => ({ expense: useExpense(noEvents) })) },
  { name: 'RepaymentDialog', render: pageDialog(RepaymentDialog, { debt: null }, () => ({ repayment: useRepayment(ref(null), noEvents) })) },
  { name: 'ClientEditDialog', render: bound(ClientEditDialog, { client: null }) },
  {
    name: 'App with its toast',
    path: '/login',
    render: () => h(App),
    steps: [
      async () => {
        useAppStore().showToast('Сохранено', 'success')
        await settle()
      },
      closes('[data-test="toast-close"]', '[data-test="toast-close"]'),
    ],
  },
]

const filled = () => [...document.querySelectorAll('input')].some((input) => input.value.trim() !== '')
// The layout every signed-in page has: the account menu, its sign-out dialog, the language menu.
const LAYOUT: Step[] = [
  opens('[data-test="language-switcher"]', '[data-test="language-ru"]'),
  closes('[data-test="language-switcher"]', '[data-test="language-ru"]'),
  opens('[data-test="account-menu"]', '[data-test="account-logout"]'),
  opens('[data-test="account-logout"]', '[data-test="signout-dialog"]'),
  closes('[data-test="signout-cancel"]', '[data-test="signout-dialog"]'),
]
// A list's filter menu with the day range in it: the menu, the calendar, applied, the menu closed.
const filterMenu = (button: string, menu: string): Step[] => [
  opens(button, menu),
  opens(`${DATES} input`, DATE_PICKER),
  closes('[data-test="filter-apply"]', DATE_PICKER),
  closes(button, menu),
]
const ROOM_STATUS = '[data-test="room-card"]'

/** Per page: where it is opened, what shows its data, what a person does on it. */
const PAGE_USE: Record<string, Omit<Case, 'name' | 'render'>> = {
  login: { ready: '[data-test="login-username"]', steps: [types('[data-test="login-username"]', 'admin')] },
  dashboard: { ready: '[data-test^="dashboard-card-"]', steps: LAYOUT },
  users: {
    ready: '[data-test^="user-delete-"]',
    steps: [
      opens('[data-test^="user-delete-"]', '[data-test="confirm-cancel"]'),
      closes('[data-test="confirm-cancel"]', '[data-test="confirm-cancel"]'),
      types('[data-test="users-search"]', 'adm', 'useDebounce'),
    ],
  },
  'users.create': { ready: 'form' },
  'users.edit': { path: '/users/2/edit', ready: filled },
  roles: {
    ready: '[data-test="role-permissions-1"]',
    steps: [
      pointer(true, '[data-test="role-permissions-1"]', '[data-test="role-permissions-card-1"]'),
      pointer(false, '[data-test="role-permissions-1"]', '[data-test="role-permissions-card-1"]'),
      types('[data-test="roles-search"]', 'adm', 'useDebounce'),
    ],
  },
  'roles.create': { ready: 'form' },
  'roles.edit': { path: '/roles/2/edit', ready: filled },
  products: { ready: '[data-test="product-delete"]', steps: [types('[data-test="products-search"]', 'Пло', 'useDebounce')] },
  'products.create': { ready: 'form' },
  'products.edit': { path: '/products/1/edit', ready: filled },
  extras: { ready: '[data-test="extra-delete"]' },
  'extras.create': { ready: 'form' },
  'extras.edit': { path: '/extras/1/edit', ready: filled },
  rooms: { ready: '[data-test^="room-active-"]' },
  'telegram.logs': {
    ready: '[data-test="telegram-table"] tbody tr td',
    steps: [
      opens('[data-test="telegram-clear-open"]', '[data-test="telegram-clear-dialog"]'),
      closes('[data-test="telegram-clear-cancel"]', '[data-test="telegram-clear-dialog"]'),
      types('[data-test="telegram-search"]', 'send', 'useDebounce'),
    ],
  },
  'telegram.logs.view': { path: '/telegram/logs/1', ready: '[data-test="telegram-view-title"]' },
  sales: {
    ready: '[data-test="sales-table"] tbody tr td',
    steps: [...filterMenu('[data-test="sales-filter"]', '[data-test="sales-filter-menu"]'), types('[data-test="sales-search"]', 'R-', 'useDebounce')],
  },
  'sales.create': {
    ready: '[data-test="product-card"]',
    steps: [
      types('[data-test="product-search"]', 'Пл'),
      opens('[data-test="product-card"]', '[data-test="quantity-dialog"]'),
      closes(cancelOf('[data-test="quantity-dialog"]'), '[data-test="quantity-dialog"]'),
      opens('[data-test="extra-open"]', '[data-test="extra-dialog"]'),
      closes(cancelOf('[data-test="extra-dialog"]'), '[data-test="extra-dialog"]'),
      opens('[data-test="product-card"]', '[data-test="quantity-dialog"]'),
      closes('[data-test="quantity-add"]', '[data-test="quantity-dialog"]'),
      opens('[data-test="pay-now"]', '[data-test="payment-split"]'),
      ...debtPhoneTyped(true),
    ],
  },
  // The delivery sale the stand-in keeps pending.
  'sales.view': {
    path: '/sales/3',
    ready: '[data-test="sale-complete"]',
    steps: [
      opens('[data-test="sale-edit"]', '[data-test="edit-dialog"]'),
      closes('[data-test="edit-cancel"]', '[data-test="edit-dialog"]'),
      opens('[data-test="sale-complete"]', '[data-test="payment-split"]'),
      ...debtPhoneTyped(true),
      closes('[data-test="payment-split"] .v-card-title button', '[data-test="payment-split"]'),
    ],
  },
  'stats.products': {
    ready: '[data-test="stats-table"] tbody tr td',
    steps: [opens('[data-test="stats-date"] input', '[data-test="stats-picker"]'), closes('[data-test="stats-date"] input', '[data-test="stats-picker"]')],
  },
  cashbox: {
    ready: '[data-test="movement-amount"]',
    steps: [
      ...filterMenu('[data-test="cashbox-filter"]', '[data-test="cashbox-filter-menu"]'),
      opens('[data-test="cashbox-expense"]', '[data-test="expense-dialog"]'),
      closes('[data-test="expense-cancel"]', '[data-test="expense-dialog"]'),
    ],
  },
  'room-orders': {
    ready: ROOM_STATUS,
    steps: [
      opens(withText(ROOM_STATUS, 'Свободна'), '[data-test="room-action-dialog"]'),
      closes(cancelOf('[data-test="room-action-dialog"]'), '[data-test="room-action-dialog"]'),
      opens(withText(ROOM_STATUS, 'Занята'), '[data-test="room-dialog"]'),
      opens('[data-test="room-checkout"]', '[data-test="payment-split"]'),
      ...debtPhoneTyped(false),
    ],
  },
  'debts.list': {
    ready: '[data-test="debt-pay"]',
    steps: [
      opens('[data-test="debt-pay"]', '[data-test="repayment-dialog"]'),
      closes('[data-test="repayment-cancel"]', '[data-test="repayment-dialog"]'),
      types('[data-test="debts-search"]', 'Азиз', 'useDebounce'),
    ],
  },
  'debts.view': {
    path: '/debts/1',
    ready: '[data-test="debt-details"]',
    steps: [
      opens('[data-test="client-edit"]', '[data-test="client-dialog"]'),
      closes('[data-test="client-cancel"]', '[data-test="client-dialog"]'),
      opens('[data-test="debt-pay"]', '[data-test="repayment-dialog"]'),
      closes('[data-test="repayment-cancel"]', '[data-test="repayment-dialog"]'),
    ],
  },
  'any other address': { path: '/nowhere', ready: '[data-test^="dashboard-card-"]' },
}

const addressOf = (route: { path: string }) => route.path.replace(/:\w+/g, '1')

// Every page of the route table, in the application's root view with its layout.
const PAGES: Case[] = routes.map((route) => ({
  name: `page ${String(route.name ?? 'any other address')}`,
  path: route.path,
  render: () => h(App),
  steps: [],
  ...PAGE_USE[String(route.name ?? 'any other address')],
}))

// The layout stays while a person goes through every signed-in page and uses each; then it is unmounted
// with the last page.
const SIGNED_IN = routes.filter((route) => route.meta?.layout === 'default')
const layoutElement = () => document.querySelector('.default-layout')
let firstLayout: Element | null = null
const ROUND: Case = {
  name: 'the layout through every signed-in page, each used',
  path: '/',
  render: () => h(App),
  ready: '[data-test^="dashboard-card-"]',
  steps: [
    async () => {
      firstLayout = layoutElement()
    },
    ...SIGNED_IN.flatMap((route): Step[] => {
      const use = PAGE_USE[String(route.name)] ?? {}
      const ready = use.ready
      return [
        async ({ router }) => {
          await router.push(use.path ?? addressOf(route))
          await answered()
          if (ready) await until(`${String(route.name)} shown`, () => (typeof ready === 'string' ? !!document.querySelector(ready) : ready()))
          if (layoutElement() !== firstLayout) throw new Error(`the layout was made anew for ${String(route.name)}`)
        },
        // A page's last step may leave its dialog open: the next page change closes it.
        ...(use.steps ?? []),
      ]
    }),
  ],
}

/** Components that leave something behind, each in its own way: the spies must find each. */
const LEAKS: [string, () => () => void][] = [
  ['a listener on the window', () => {
    const listener = () => undefined
    window.addEventListener('resize', listener)
    return () => window.removeEventListener('resize', listener)
  }],
  ['a capturing listener on the document', () => {
    const listener = () => undefined
    document.addEventListener('keydown', listener, true)
    return () => document.removeEventListener('keydown', listener, true)
  }],
  ['a size observer', () => {
    const observer = new ResizeObserver(() => undefined)
    observer.observe(document.body)
    return () => observer.disconnect()
  }],
  ['a short timeout still to fire', () => {
    const timer = setTimeout(() => undefined, 300)
    return () => clearTimeout(timer)
  }],
  ['an interval', () => {
    const timer = setInterval(() => undefined, 60_000)
    return () => clearInterval(timer)
  }],
]

// The kit's lists (3.11) arm a throttle of 100 ms as their items unregister in the unmount itself and
// never clear it; it fires once and holds only the list's own maps. It is the one timer let fire.
const KIT_LIST_THROTTLE = 'vuetify/src/util/throttle.ts'

/** Mounts the case in a whole application with its data, runs its steps, unmounts; what it left registered. */
async function run(test: Case) {
  const registrations = new Registrations()
  const router = createRouter({ history: createMemoryHistory(), routes })
  await router.push(test.path ? addressOf({ path: test.path }) : '/')
  const open = ref(false)
  const app = createApp({ render: () => test.render(open) })
  app.use(createPinia()).use(router).use(i18n).use(createKit('ru'))
  for (const [name, component] of Object.entries(components)) app.component(name, component as Component)
  for (const [name, directive] of Object.entries(directives)) app.directive(name, directive as Directive)
  const host = document.body.appendChild(document.createElement('div'))
  const rootStyle = document.documentElement.getAttribute('style')
  registrations.install()
  try {
    app.mount(host)
    await answered()
    const ready = test.ready
    if (ready) await until(`${typeof ready === 'string' ? ready : 'the data'} shown`, () => (typeof ready === 'string' ? !!document.querySelector(ready) : ready()))
    for (const step of test.steps ?? [model(true), model(false)]) await step({ open, registrations, router })
    app.unmount()
    await settle()
    await until('the kit\'s list throttles fired', () => !registrations.pending(KIT_LIST_THROTTLE))
  } finally {
    registrations.uninstall()
    host.remove()
  }
  return {
    outstanding: registrations.outstanding(),
    rootCustomProperties: registrations.rootCustomProperties,
    rootStyle: [rootStyle, document.documentElement.getAttribute('style')],
  }
}

describe('what a dialog or a page registers is gone once it is closed and unmounted', () => {
  beforeAll(() => {
    const request = apiClient.interceptors.request.use((config) => {
      inFlight++
      return config
    })
    const ended = () => {
      inFlight--
    }
    const response = apiClient.interceptors.response.use(
      (answer) => (ended(), answer),
      (failure) => (ended(), Promise.reject(failure)),
    )
    // As the kit's own style sheet has it in the program: the root always shows its scroll bar.
    document.documentElement.style.overflowY = 'scroll'
    return () => {
      apiClient.interceptors.request.eject(request)
      apiClient.interceptors.response.eject(response)
    }
  })
  afterAll(() => {
    document.documentElement.style.removeProperty('overflow-y')
  })

  it.each([...DIALOGS, ...PAGES, ROUND].map((c) => [c.name, c] as const))('%s', async (_, test) => {
    const left = await run(test)
    expect(left.outstanding, left.outstanding.join('\n')).toEqual([])
    expect(left.rootCustomProperties).toEqual([])
    expect(left.rootStyle[1], 'the root element\'s style').toBe(left.rootStyle[0])
    // The round through every page compiles each lazily loaded page: on a loaded machine, well over the default.
  }, 120_000)

  it.each(LEAKS)('a component that leaves %s behind is found', async (_, leak) => {
    let undo: () => void = () => undefined
    const Leaky = defineComponent({
      setup() {
        onMounted(() => {
          undo = leak()
        })
        return () => h('div')
      },
    })
    const left = await run({ name: 'leaky', render: () => h(Leaky), steps: [] })
    undo()
    expect(left.outstanding).toHaveLength(1)
  })
})
