// Spies on what the interface registers on objects that outlive a component: event listeners on the
// window, the document, the root and the body and the visual viewport; size, intersection and
// mutation observers; timers and animation frames; CSS custom properties written on the root or the
// body. Only what the interface, the kit or the lifecycle test's own fixtures set up is counted.
import { UI_DIR } from './uiSources'

const COUNTED = [`${UI_DIR}/`, '/vuetify/lib/', '/vuetify/src/', '/lifecycleCleanup.test.']

/** The first frame of the interface, the kit or a fixture that made the current call, if any made it. */
function origin(): string | undefined {
  const frames = new Error().stack?.split('\n') ?? []
  const frame = frames.find((line) => COUNTED.some((part) => line.includes(part)))
  return frame?.trim().replace(/^at /, '').replace(/\(?\S*\/(ui|node_modules|tests)\//, '(')
}

type Timer = { what: string; where: string }

/** What is registered now and not yet taken back, as readable lines. */
export class Registrations {
  private liveListeners = new Map<string, Set<unknown>>()
  private observed = new Map<object, { kind: string; targets: Set<unknown> }>()
  private timers = new Map<unknown, Timer>()
  /** Every timer set while installed, fired or not, in order. */
  readonly started: Timer[] = []
  readonly rootCustomProperties: string[] = []
  private restore: (() => void)[] = []
  private shared = new Map<EventTarget, string>()
  /** Where each live listener was added, for the report. */
  private addedAt = new Map<unknown, string>()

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
      ...[...this.timers.values()].map((t) => `${t.what} from ${t.where}`),
    ]
  }

  /** Whether a timer set from `where` (part of its origin) is still to fire. */
  pending(where: string): boolean {
    return [...this.timers.values()].some((timer) => timer.where.includes(where))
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

  private spyListeners() {
    // Per target, type and phase: the set of listeners added and not removed.
    const live = this.liveListeners
    const added = (target: EventTarget, type: string, listener: unknown, options?: boolean | AddEventListenerOptions) => {
      const found = this.listenerKey(target, type, listener, options)
      const where = found && origin()
      if (!found || !where) return
      this.addedAt.set(found.id, where)
      live.set(found.key, (live.get(found.key) ?? new Set()).add(found.id))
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

  private spyTimers() {
    const timers = this.timers
    const note = (id: unknown, what: string) => {
      const where = origin()
      if (!where) return
      const timer = { what, where }
      timers.set(id, timer)
      this.started.push(timer)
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
          note(id, `timeout of ${delay ?? 0} ms`)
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
