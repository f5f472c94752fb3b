// The program runs all day: whatever a page or a dialog registers on the window, the document or
// another object that outlives it must be gone once it is closed and unmounted. Each shared dialog is
// opened, closed and unmounted, and each page mounted and unmounted, under spies on the
// registrations: event listeners, size/intersection/mutation observers, timers and animation
// frames. A dialog must also leave the root element's style as it found it and never write a CSS
// custom property there (the web engine keeps memory for the whole page on every such write).
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { createApp, defineComponent, h, nextTick, ref, type Component, type Directive, type Ref, type VNode } from 'vue'
import { createPinia } from 'pinia'
import { createMemoryHistory, createRouter, RouterView } from 'vue-router'
import * as components from 'vuetify/components'
import * as directives from 'vuetify/directives'
import './kitShims'
import App from '@/App.vue'
import { i18n } from '@/core/i18n'
import { createKit } from '@/core/vuetify'
import { apiClient } from '@/core/api/client'
import { routes } from '@/routes'
import { useAppStore } from '@/core/stores/app'
import type { Extra, Product } from '@/core/types/catalogue'
import type { Room } from '@/core/types/rooms'
import type { Sale } from '@/core/types/sales'
import AddExtraDialog from '@/components/AddExtraDialog.vue'
import ConfirmDialog from '@/components/ConfirmDialog.vue'
import PaymentSplitPanel from '@/components/PaymentSplitPanel.vue'
import ProductPicker from '@/components/ProductPicker.vue'
import ExpenseDialog from '@/pages/cashbox/ExpenseDialog.vue'
import ClientEditDialog from '@/pages/debts/ClientEditDialog.vue'
import RepaymentDialog from '@/pages/debts/RepaymentDialog.vue'
import KitchenDialog from '@/pages/room-orders/KitchenDialog.vue'
import RoomCheckoutDialog from '@/pages/room-orders/RoomCheckoutDialog.vue'
import RoomConfirmDialog from '@/pages/room-orders/RoomConfirmDialog.vue'
import RoomDialog from '@/pages/room-orders/RoomDialog.vue'
import RoomNoteDialog from '@/pages/room-orders/RoomNoteDialog.vue'
import { useRoomService } from '@/pages/room-orders/useRoomService'
import SaleCompletionDialog from '@/pages/sales/SaleCompletionDialog.vue'
import SaleEditDialog from '@/pages/sales/SaleEditDialog.vue'

// The test's own waits must not count as the component's timers.
const realSetTimeout = globalThis.setTimeout.bind(globalThis)
const macrotask = () => new Promise<void>((done) => realSetTimeout(done, 0))
const frame = () => new Promise<void>((done) => (realFrame ? realFrame(() => done()) : realSetTimeout(done, 16)))
async function settle() {
  for (let i = 0; i < 3; i++) {
    await nextTick()
    await macrotask()
  }
  await frame()
  await frame()
}

/** The first frame of the interface or the kit that made the current call, if either made it. */
function origin(): string | undefined {
  const frames = new Error().stack?.split('\n') ?? []
  const frame = frames.find((line) => /\/(ui|vuetify\/(lib|src))\//.test(line) && !line.includes('lifecycleCleanup'))
  return frame?.trim().replace(/^at /, '').replace(/\(?\S*\/(ui|node_modules)\//, '(')
}

const realFrame = globalThis.requestAnimationFrame?.bind(globalThis)
const SHORT_TIMEOUT_MS = 1000

/** What is registered now and not yet taken back, as readable lines. */
class Registrations {
  private liveListeners = new Map<string, Set<unknown>>()
  private observed = new Map<object, { kind: string; targets: Set<unknown> }>()
  private timers = new Map<unknown, { what: string; short: boolean }>()
  readonly rootCustomProperties: string[] = []
  private restore: (() => void)[] = []
  private shared = new Map<EventTarget, string>()

  install() {
    this.shared = new Map<EventTarget, string>([
      [window, 'window'],
      [document, 'document'],
      [document.documentElement, 'html'],
      [document.body, 'body'],
    ])
    const visual = (globalThis as { visualViewport?: EventTarget }).visualViewport
    if (visual) this.shared.set(visual, 'visualViewport')
    this.spyListeners()
    for (const kind of ['ResizeObserver', 'IntersectionObserver', 'MutationObserver'] as const) this.spyObserver(kind)
    this.spyTimers()
    this.spyRootStyle()
  }

  uninstall() {
    for (const undo of this.restore.reverse()) undo()
    this.restore = []
  }

  outstanding(): string[] {
    return [
      ...[...this.liveListeners].flatMap(([key, set]) => [...set].map((l) => `listener ${key} from ${this.addedAt.get(l)}`)),
      ...[...this.observed.values()].filter((o) => o.targets.size > 0).map((o) => `${o.kind} on ${o.targets.size} target(s)`),
      ...[...this.timers.values()].map((t) => t.what),
    ]
  }

  private replace<T extends object, K extends keyof T>(owner: T, name: K, make: (original: T[K]) => T[K]) {
    const original = owner[name]
    owner[name] = make(original)
    this.restore.push(() => {
      owner[name] = original
    })
  }

  private listenerKey(target: EventTarget, type: string, listener: unknown, options?: boolean | EventListenerOptions) {
    const name = this.shared.get(target)
    if (!name || !listener) return undefined
    const capture = typeof options === 'boolean' ? options : !!options?.capture
    return { key: `${name} ${type}${capture ? ' (capture)' : ''}`, id: listener }
  }

  /** Where each live listener was added, for the report. */
  private addedAt = new Map<unknown, string>()

  private noteOrigin(listener: unknown) {
    const where = origin()
    if (where) this.addedAt.set(listener, where)
    return where
  }

  private spyListeners() {
    // Per target, type and phase: the set of listeners added and not removed.
    const live = this.liveListeners
    const added = (target: EventTarget, type: string, listener: unknown, options?: boolean | AddEventListenerOptions) => {
      const found = this.listenerKey(target, type, listener, options)
      if (found && this.noteOrigin(found.id)) live.set(found.key, (live.get(found.key) ?? new Set()).add(found.id))
    }
    const removed = (target: EventTarget, type: string, listener: unknown, options?: boolean | EventListenerOptions) => {
      const found = this.listenerKey(target, type, listener, options)
      if (found) live.get(found.key)?.delete(found.id)
    }
    type Add = EventTarget['addEventListener']
    type Remove = EventTarget['removeEventListener']
    this.replace(EventTarget.prototype, 'addEventListener', (original) =>
      function (this: EventTarget, type, listener, options) {
        added(this, type, listener, options)
        return original.call(this, type, listener, options)
      } as Add,
    )
    this.replace(EventTarget.prototype, 'removeEventListener', (original) =>
      function (this: EventTarget, type, listener, options) {
        removed(this, type, listener, options)
        return original.call(this, type, listener, options)
      } as Remove,
    )
    // The test environment's window is the global object, with the page window's methods bound onto it.
    if (Object.prototype.hasOwnProperty.call(window, 'addEventListener')) {
      this.replace(window as EventTarget, 'addEventListener', (original) =>
        ((type, listener, options) => {
          added(window, type, listener, options)
          return original.call(window, type, listener, options)
        }) as Add,
      )
      this.replace(window as EventTarget, 'removeEventListener', (original) =>
        ((type, listener, options) => {
          removed(window, type, listener, options)
          return original.call(window, type, listener, options)
        }) as Remove,
      )
    }
  }

  private spyObserver(kind: 'ResizeObserver' | 'IntersectionObserver' | 'MutationObserver') {
    const Original = (globalThis as Record<string, unknown>)[kind] as (new (...args: never[]) => object) | undefined
    if (!Original) return
    const observed = this.observed
    const Tracked = class extends (Original as new (...args: unknown[]) => { observe(t: unknown, o?: unknown): void; disconnect(): void; unobserve?(t: unknown): void }) {
      private entry: { kind: string; targets: Set<unknown> } = { kind, targets: new Set<unknown>() }
      constructor(...args: unknown[]) {
        super(...args)
        const where = origin()
        if (where) observed.set(this, { ...this.entry, kind: `${kind} from ${where}` })
        this.entry = observed.get(this) ?? this.entry
      }
      observe(target: unknown, options?: unknown) {
        this.entry.targets.add(target)
        return super.observe(target, options)
      }
      unobserve(target: unknown) {
        this.entry.targets.delete(target)
        return super.unobserve?.(target)
      }
      disconnect() {
        this.entry.targets.clear()
        return super.disconnect()
      }
    }
    const owner = globalThis as Record<string, unknown>
    owner[kind] = Tracked
    this.restore.push(() => {
      owner[kind] = Original
    })
  }

  /** Whether a one-shot timeout of a few hundred milliseconds is still to fire. */
  shortTimeoutPending(): boolean {
    return [...this.timers.values()].some((t) => t.short)
  }

  private spyTimers() {
    const timers = this.timers
    const note = (id: unknown, what: string, short = false) => {
      const where = origin()
      if (where) timers.set(id, { what: `${what} from ${where}`, short })
    }
    for (const owner of new Set<typeof globalThis>([globalThis, window as unknown as typeof globalThis])) {
      this.replace(owner, 'setTimeout', (original) =>
        ((callback: (...a: unknown[]) => void, delay?: number, ...rest: unknown[]) => {
          const id = original(
            (...a: unknown[]) => {
              timers.delete(id)
              callback(...a)
            },
            delay,
            ...rest,
          )
          note(id, `timeout of ${delay ?? 0} ms`, (delay ?? 0) <= SHORT_TIMEOUT_MS)
          return id
        }) as typeof setTimeout,
      )
      this.replace(owner, 'setInterval', (original) =>
        ((callback: (...a: unknown[]) => void, delay?: number, ...rest: unknown[]) => {
          const id = original(callback, delay, ...rest)
          note(id, `interval of ${delay ?? 0} ms`)
          return id
        }) as typeof setInterval,
      )
      for (const clear of ['clearTimeout', 'clearInterval'] as const) {
        this.replace(owner, clear, (original) =>
          ((id: unknown) => {
            timers.delete(id)
            return (original as (id: unknown) => void)(id)
          }) as never,
        )
      }
      if (typeof owner.requestAnimationFrame === 'function') {
        this.replace(owner, 'requestAnimationFrame', (original) => (callback: FrameRequestCallback) => {
          const id = original((time) => {
            timers.delete(`frame ${id}`)
            callback(time)
          })
          note(`frame ${id}`, 'animation frame')
          return id
        })
        this.replace(owner, 'cancelAnimationFrame', (original) => (id: number) => {
          timers.delete(`frame ${id}`)
          original(id)
        })
      }
    }
  }

  private spyRootStyle() {
    const written = this.rootCustomProperties
    this.replace(CSSStyleDeclaration.prototype, 'setProperty', (original) =>
      function (this: CSSStyleDeclaration, name: string, value: string | null, priority?: string) {
        const root = this === document.documentElement.style ? 'html' : this === document.body.style ? 'body' : null
        if (root && name.startsWith('--')) written.push(`${root} ${name}`)
        return original.call(this, name, value, priority)
      },
    )
  }
}

const product = (id: number, name: string, patch: Partial<Product> = {}): Product => ({
  id,
  name,
  name_translations: { ru: name, uz_latin: name, uz_cyrillic: name },
  price: '45000.00',
  netto: 'pcs',
  netto_short: 'шт',
  is_weighed: false,
  is_sale: true,
  is_kitchen: true,
  is_active: true,
  ...patch,
})
const PRODUCTS = [product(11, 'Плов'), product(12, 'Шашлык', { is_weighed: true, netto: 'g', netto_short: 'г' })]
const EXTRAS = [{ id: 3, name: 'Доставка', name_translations: { ru: 'Доставка', uz_latin: 'Yetkazish', uz_cyrillic: 'Етказиш' }, is_active: true } as unknown as Extra]
// What the completion and edit dialogs read of a pending sale.
const SALE = {
  ...{ id: 7, receipt_number: 'R-7', sale_type: 'takeaway', status: 'pending', room: null, notes: null },
  items: [{ id: 1, product_id: 11, product: PRODUCTS[0], quantity: 1, price: '45000.00', total: '45000.00' }],
  ...{ extras: [], payments: [], discount: '0.00', service_fee_percent: 0, service_fee: 0 },
  ...{ items_subtotal: '45000.00', subtotal: '45000.00', total: '45000.00', debt_remaining: 0 },
} as unknown as Sale
const ROOM: Room = {
  id: 5,
  name: 'Зал 5',
  name_translations: { ru: 'Зал 5', uz_latin: 'Zal 5', uz_cyrillic: 'Зал 5' },
  status: 'occupied',
  status_label: 'Занята',
  note: null,
  orders: [{ id: 1, product: PRODUCTS[0], product_name: 'Плов', quantity: 2, price: '45000.00', total: '90000.00' } as Room['orders'][number]],
  extras: [],
  orders_total: '90000.00',
  extras_total: 0,
  subtotal: '90000.00',
  service_fee_percent: 0,
  service_fee: 0,
  total: '90000.00',
}

type Case = {
  name: string
  /** The tree to mount; `open` is false at first. */
  render: (open: Ref<boolean>) => VNode
  /** Brings the dialog up the way the page does; by default `open` turns true. */
  show?: (open: Ref<boolean>) => Promise<void>
  /** Closes it; by default `open` turns false. */
  hide?: (open: Ref<boolean>) => Promise<void>
  path?: string
}

const click = async (selector: string) => {
  const element = document.querySelector<HTMLElement>(selector)
  if (!element) throw new Error(`nothing at ${selector}`)
  element.click()
  await settle()
}
// A dialog's own cancel button: the one among its actions without a name of its own.
const cancel = (dialog: string) => click(`${dialog} .v-card-actions button:not([data-test])`)

const bound = (component: Component, props: Record<string, unknown>) => (open: Ref<boolean>) =>
  h(component, { ...props, modelValue: open.value, 'onUpdate:modelValue': (value: boolean) => (open.value = value) })

/** The room board's dialogs read their state from the room service the page makes. */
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

const DIALOGS: Case[] = [
  { name: 'ConfirmDialog', render: bound(ConfirmDialog, { title: 'Удалить?', message: 'Точно?' }), hide: () => click('[data-test="confirm-cancel"]') },
  {
    name: 'ProductPicker quantity dialog',
    render: () => h(ProductPicker, { products: PRODUCTS }),
    show: () => click('[data-test="product-card"]'),
    hide: () => cancel('[data-test="quantity-dialog"]'),
  },
  {
    name: 'AddExtraDialog',
    render: () => h(AddExtraDialog, { choices: EXTRAS }),
    show: () => click('[data-test="extra-open"]'),
    hide: () => cancel('[data-test="extra-dialog"]'),
  },
  { name: 'PaymentSplitPanel, completion', render: bound(PaymentSplitPanel, { variant: 'completion', due: 45000, paymentTypes: [] }) },
  { name: 'PaymentSplitPanel, room checkout', render: bound(PaymentSplitPanel, { variant: 'room', due: 90000, paymentTypes: [] }) },
  { name: 'SaleCompletionDialog', render: bound(SaleCompletionDialog, { saleId: 7, sale: SALE, paymentTypes: [] }) },
  { name: 'SaleEditDialog', render: bound(SaleEditDialog, { saleId: 7, sale: SALE, products: PRODUCTS, extras: EXTRAS }) },
  {
    name: 'RoomNoteDialog',
    render: bound(RoomNoteDialog, { title: 'Открыть', question: '?', noteLabel: 'Заметка', notePlaceholder: '', confirmText: 'Открыть', loading: false, testId: 'room-open-dialog' }),
  },
  { name: 'RoomConfirmDialog', render: bound(RoomConfirmDialog, { title: 'Отмена', question: '?', confirmText: 'Да', loading: false, testId: 'room-cancel-dialog' }) },
  ...['room', 'kitchen', 'checkout'].map((which) => ({ name: `room ${which} dialog`, render: (open: Ref<boolean>) => h(RoomHost, { which, open: open.value }) })),
  { name: 'ExpenseDialog', render: bound(ExpenseDialog, {}) },
  { name: 'RepaymentDialog', render: bound(RepaymentDialog, { debt: null }) },
  { name: 'ClientEditDialog', render: bound(ClientEditDialog, { client: null }) },
  {
    name: 'App with its toast',
    path: '/login',
    render: () => h(App),
    show: async () => {
      useAppStore().showToast('Сохранено', 'success')
      await settle()
    },
    hide: () => click('[data-test="toast-close"]'),
  },
]

// Every page of the route table, at a path its pattern matches.
const PAGES: Case[] = routes.map((route) => ({
  name: `page ${String(route.name)}`,
  path: route.path.replace(/:\w+/g, '7'),
  render: () => h(components.VApp, () => h(RouterView)),
  show: async () => undefined,
  hide: async () => undefined,
}))

/** Mounts the case in a whole application, runs it, unmounts; what it left registered. */
async function run(test: Case) {
  const registrations = new Registrations()
  const router = createRouter({ history: createMemoryHistory(), routes })
  await router.push(test.path ?? '/')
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
    await settle()
    await (test.show ?? (async (o: Ref<boolean>) => (o.value = true)))(open)
    await settle()
    await (test.hide ?? (async (o: Ref<boolean>) => (o.value = false)))(open)
    await settle()
    app.unmount()
    await settle()
    // A one-shot timeout due soon ends by itself: let it fire rather than count it.
    for (let waited = 0; registrations.shortTimeoutPending() && waited <= SHORT_TIMEOUT_MS; waited += 50) {
      await new Promise<void>((done) => realSetTimeout(done, 50))
    }
    await settle()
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
  let adapter: typeof apiClient.defaults.adapter
  beforeAll(() => {
    // No service: every request stays unanswered, so pages stay in their loading state.
    adapter = apiClient.defaults.adapter
    apiClient.defaults.adapter = () => new Promise(() => undefined)
    localStorage.setItem('auth_token', 'token')
    // As the kit's own style sheet has it in the program: the root always shows its scroll bar.
    document.documentElement.style.overflowY = 'scroll'
  })
  afterAll(() => {
    apiClient.defaults.adapter = adapter
    localStorage.removeItem('auth_token')
    document.documentElement.style.removeProperty('overflow-y')
  })

  it.each(DIALOGS.map((c) => [c.name, c] as const))('%s', async (_, test) => {
    const left = await run(test)
    expect(left.outstanding, left.outstanding.join('\n')).toEqual([])
    expect(left.rootCustomProperties).toEqual([])
    expect(left.rootStyle[1], 'the root element\'s style').toBe(left.rootStyle[0])
  })

  it.each(PAGES.map((c) => [c.name, c] as const))('%s', async (_, test) => {
    const left = await run(test)
    expect(left.outstanding, left.outstanding.join('\n')).toEqual([])
    expect(left.rootStyle[1], 'the root element\'s style').toBe(left.rootStyle[0])
  })
})
