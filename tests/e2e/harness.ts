/*
 * Shared pieces of the browser tests: the stand-in service, dist/ served on loopback, and
 * Debian's Chromium driven by playwright-core. A test file calls the fixture at its top:
 *
 *   const stand = useStand({ user: 'cashier' })  // started once for the file, stopped after it
 *   const page = stand.page                      // each test's fresh page, signed in
 *   await page.goto(stand.url('/sales'))
 *   await stand.failNext({ path: '/v1/sales', status: 500 })
 *   expect(await stand.requestsTo('POST', '/v1/sales')).toHaveLength(1)
 *
 * `startStand()` is the same without the hooks: service + static server + browser, closed by
 * whoever started it.
 *
 * The interface in dist/ calls the REST origin it was built with; every request of a page to
 * any "/api/" path off the page's own origin is handed to the stand-in service instead, so the
 * released build is tested unchanged, whatever VELMORA_API_URL it was built with.
 */
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import { afterAll, afterEach, beforeAll, beforeEach, expect } from 'vitest'
import { chromium, type Browser, type BrowserContext, type Locator, type Page, type Route } from 'playwright-core'
import { startFakeService } from '../fake-service/server.js'
import { serveDist } from '../fake-service/static.js'

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..')
export const DIST_DIR = path.join(root, 'dist')
export const ARTIFACTS_DIR = path.join(root, 'test-results')

export const CHROMIUM_FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
]

export { serveDist }

export function launchChromium(): Promise<Browser> {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_FLAGS })
}

/** A failure the stand-in service gives instead of its next answer to `path`. */
export interface InjectedFailure {
  path: string
  method?: string
  status?: number
  body?: unknown
  noAnswer?: boolean
  /** Carry the request out, then lose its answer (none, or `status` and `body`). */
  afterWork?: boolean
  /** No answer, the request held on its way: the service carries it out only at `land()`. */
  late?: boolean
}

export interface RecordedRequest {
  method: string
  path: string
  query: string
  headers: { authorization: string | null; 'accept-language': string | null; origin: string | null }
  body: unknown
}

export interface Stand {
  /** Address of a page of the interface. */
  url: (pagePath?: string) => string
  serviceUrl: string
  /** A page in a fresh context (empty local storage), nobody signed in. */
  newPage: () => Promise<Page>
  failNext: (failure: InjectedFailure) => Promise<void>
  /** The requests held by a `late` failure reach the service now and are carried out, in order. */
  land: () => Promise<Array<{ method: string; path: string; done: boolean; status?: number }>>
  requests: () => Promise<RecordedRequest[]>
  /** Back to the seed: records, failures and the request log; everyone is signed out. */
  reset: () => Promise<void>
  /** A full-size catalogue: that many more products on sale, and others that are not. */
  addProducts: (sellable: number, unsellable?: number) => Promise<void>
  stopService: () => Promise<void>
  close: () => Promise<void>
}

async function forward(route: Route, serviceUrl: string): Promise<void> {
  const request = route.request()
  const target = new URL(request.url())
  const to = `${serviceUrl}${target.pathname}${target.search}`
  try {
    const response = await route.fetch({ url: to, maxRedirects: 0 })
    await route.fulfill({ response })
  } catch {
    // The service gave no answer (stopped, or told to drop the connection).
    await route.abort('connectionfailed').catch(() => undefined)
  }
}

export async function startStand(): Promise<Stand> {
  const service = await startFakeService()
  const site = await serveDist(DIST_DIR)
  const browser = await launchChromium()
  const contexts: BrowserContext[] = []
  let serviceRunning = true

  async function control(pathname: string, body?: unknown): Promise<unknown> {
    const response = await fetch(`${service.url}${pathname}`, body === undefined ? {} : { method: 'POST', body: JSON.stringify(body) })
    return response.json()
  }

  return {
    url: (pagePath = '/') => `${site.origin}${pagePath}`,
    serviceUrl: service.url,
    async newPage() {
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 } })
      contexts.push(context)
      await context.route(
        (url) => url.origin !== site.origin && url.pathname.startsWith('/api/'),
        (route) => forward(route, service.url),
      )
      return context.newPage()
    },
    async failNext(failure) {
      await control('/__control/fail', failure)
    },
    async land() {
      return ((await control('/__control/land', {})) as { landed: Array<{ method: string; path: string; done: boolean; status?: number }> }).landed
    },
    async requests() {
      return ((await control('/__control/requests')) as { requests: RecordedRequest[] }).requests
    },
    async reset() {
      await control('/__control/reset', {})
    },
    async addProducts(sellable, unsellable = 0) {
      await control('/__control/products', { sellable, unsellable })
    },
    async stopService() {
      if (serviceRunning) await service.close()
      serviceRunning = false
    },
    async close() {
      for (const context of contexts) await context.close().catch(() => undefined)
      await browser.close()
      await site.close()
      if (serviceRunning) await service.close()
    },
  }
}

/** Signs in through the page, typing as a person does, and waits for the dashboard. */
export async function signIn(page: Page, stand: Stand, username: string, password: string): Promise<void> {
  await page.goto(stand.url('/login'))
  await retype(page.locator('[data-test="login-username"] input'), username)
  await retype(page.locator('[data-test="login-password"] input'), password)
  await page.locator('[data-test="login-submit"]').click()
  await page.waitForURL(stand.url('/'))
  await page.locator('[data-test="dashboard-user"]').waitFor()
}

export interface Credentials {
  username: string
  password: string
}

export const SEEDED = {
  admin: { username: 'admin', password: 'admin123', name: 'Admin Adminov' },
  cashier: { username: 'cashier', password: 'cashier123', name: 'Kamola Karimova' },
  manager: { username: 'manager', password: 'manager123', name: 'Rustam Mirzaev' },
} as const

/** expect.poll with room for a loaded machine. */
export function eventually<T>(read: () => T | Promise<T>) {
  return expect.poll(read, { timeout: 15_000, interval: 100 })
}

export type RecordedPrint = { cmd: string; args: { options: { text: string; copies: number } } }

/**
 * The shell's bridge stood in by a recorder, so the page prints as inside the program. A command
 * told to fail by `failPrints` rejects with its text, as the native side does, and prints nothing.
 */
export async function recordPrints(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const calls: Array<{ cmd: string; args: unknown }> = []
    const failing: Record<string, string> = {}
    ;(window as unknown as { __prints: typeof calls }).__prints = calls
    ;(window as unknown as { __printFailures: typeof failing }).__printFailures = failing
    ;(window as unknown as { __VELMORA_INTERNALS__: unknown }).__VELMORA_INTERNALS__ = {
      invoke: async (cmd: string, args: unknown) => {
        if (cmd in failing) throw failing[cmd]
        calls.push({ cmd, args })
        return 'ok'
      },
    }
  })
}

/** Makes the recorder's `cmd` fail with `text` from now on (until the page loads again), or print again with null. */
export async function failPrints(page: Page, cmd: string, text: string | null): Promise<void> {
  await page.evaluate(
    ([command, message]) => {
      const failing = (window as unknown as { __printFailures: Record<string, string> }).__printFailures
      if (message === null) delete failing[command as string]
      else failing[command as string] = message
    },
    [cmd, text] as const,
  )
}

/** What the page asked the recorder of `recordPrints` since its last load. */
export const prints = (page: Page): Promise<RecordedPrint[]> =>
  page.evaluate(() => (window as unknown as { __prints: RecordedPrint[] }).__prints)

/** `count` once the page has stopped asking: it must hold longer than a search debounce and a slow answer. */
async function settled(count: () => Promise<number>): Promise<number> {
  let before = -1
  let now = await count()
  while (now !== before) {
    await new Promise((resolve) => setTimeout(resolve, 800))
    before = now
    now = await count()
  }
  return now
}

// Straight to the stand-in service: sign in, add records, add users.

export async function callService(stand: Stand, token: string, method: string, path: string, body?: unknown, language = 'ru') {
  const response = await fetch(`${stand.serviceUrl}/api${path}`, {
    method,
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}`, 'Accept-Language': language },
    body: body === undefined ? undefined : JSON.stringify(body),
  })
  return response.json()
}

export async function adminToken(stand: Stand): Promise<string> {
  const response = await fetch(`${stand.serviceUrl}/api/v1/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username: SEEDED.admin.username, password: SEEDED.admin.password }),
  })
  return (await response.json()).token
}

/** A user whose one role holds exactly these permissions. */
export async function addUserWith(stand: Stand, username: string, permissions: string[]): Promise<Credentials> {
  const token = await adminToken(stand)
  const all = (await callService(stand, token, 'GET', '/v1/permissions')).permissions as { id: number; name: string }[]
  const ids = all.filter((p) => permissions.includes(p.name)).map((p) => p.id)
  const role = (await callService(stand, token, 'POST', '/v1/roles', { translate: { ru: username }, permissions: ids })).role
  const password = 'secret123'
  await callService(stand, token, 'POST', '/v1/users', {
    name: username,
    username,
    password,
    password_confirmation: password,
    is_active: true,
    roles: [role.id],
  })
  return { username, password }
}

/** The query of a recorded request as an object. */
export const queryOf = (request: RecordedRequest): Record<string, string> => Object.fromEntries(new URLSearchParams(request.query))

/**
 * Holds the page's next request to `path` until the returned function is called, then hands it
 * to the stand-in service; the function resolves once the answer has been given.
 */
export async function holdAnswer(page: Page, stand: Stand, path: RegExp): Promise<() => Promise<void>> {
  let release: () => void = () => undefined
  const held = new Promise<void>((resolve) => (release = resolve))
  let given: () => void = () => undefined
  const answered = new Promise<void>((resolve) => (given = resolve))
  await page.route(
    path,
    async (route) => {
      await held
      const target = new URL(route.request().url())
      await route.fulfill({ response: await route.fetch({ url: `${stand.serviceUrl}${target.pathname}${target.search}` }) })
      given()
    },
    { times: 1 },
  )
  return async () => {
    release()
    await answered
  }
}

/** Lines the page wrote to its console as errors. */
export function consoleErrors(page: Page): string[] {
  const lines: string[] = []
  page.on('console', (message) => {
    if (message.type() === 'error') lines.push(message.text())
  })
  return lines
}

/**
 * Types into a field as a person does: click into it, End, Backspace over what it holds, then
 * the text key by key. Unlike `fill`, a field that rewrites what is typed shows its fault.
 */
export async function retype(field: Locator, text: string): Promise<void> {
  await field.click()
  await field.press('End')
  const held = (await field.inputValue()).length
  for (let i = 0; i < held; i++) await field.press('Backspace')
  if (text !== '') await field.pressSequentially(text)
}

export type SeededUser = keyof typeof SEEDED
/** A seeded user by name, or anyone by username and password. */
export type Who = SeededUser | Credentials

export interface PageOptions {
  /** Signed in on the page before it is handed over; null: nobody, the page is blank. */
  user?: Who | null
  /** The shell's bridge stood in by the print recorder, so the page prints as inside the program. */
  prints?: boolean
  /** Stored as the chosen language once signed in; the page's next load shows it. */
  language?: string
  /**
   * Playwright's clock installed before the page loads: time runs on as usual, and a test may jump
   * it ahead (`page.clock.fastForward`) past a wait the page would make a person sit through.
   */
  clock?: boolean
}

export interface StandOptions extends PageOptions {
  /**
   * `test`: a fresh page before each test, closed after it; `file`: one page for the whole file;
   * `none`: the tests open theirs with `open()`.
   */
  page?: 'test' | 'file' | 'none'
  /** Back to the seed before each test (which signs everyone out, so it comes before the page). */
  reset?: boolean
  /** Runs once the service is up, before any page opens: what the pages must find. */
  prepare?: () => Promise<void>
}

export interface StandFixture extends Pick<Stand, 'url' | 'failNext' | 'land' | 'requests' | 'reset' | 'addProducts' | 'stopService'> {
  readonly serviceUrl: string
  /** The page of the running test (or of the file): always the current one, kept in a constant. */
  readonly page: Page
  /** What the fixture's page wrote to its console as errors, and the errors nothing caught on it. */
  readonly consoleErrors: string[]
  readonly pageErrors: string[]
  /** Another fresh page, by default as the fixture's; one opened in a test is closed after it. */
  open: (options?: PageOptions) => Promise<Page>
  /** Signs in through a page: by default the fixture's user on the fixture's page. */
  signIn: (user?: Who, page?: Page) => Promise<void>
  /** The service's requests by method and path as `failNext` takes it ("/v1/products"); a pattern is tested against that path. */
  requestsTo: (method: string, path: string | RegExp) => Promise<RecordedRequest[]>
  /** `count` once the page has stopped asking: it must hold longer than a search debounce and a slow answer. */
  settledCount: (count: () => Promise<number>) => Promise<number>
  /** A call straight to the service, as the administrator unless given a token. */
  callService: (method: string, path: string, body?: unknown, options?: { token?: string; language?: string }) => Promise<any>
  adminToken: () => Promise<string>
  /** A user whose one role holds exactly these permissions. */
  addUserWith: (username: string, permissions: string[]) => Promise<Credentials>
  /** Holds a page's next request to `path`; see `holdAnswer`. */
  holdAnswer: (path: RegExp, page?: Page) => Promise<() => Promise<void>>
}

const credentialsOf = (who: Who): Credentials => (typeof who === 'string' ? SEEDED[who] : who)

/**
 * The browser tests' fixture, called at the top of a file (a second call gives a second stand):
 * the stand-in service and the browser started before the first test and stopped after the last,
 * pages opened, signed in and closed around the tests.
 */
export function useStand(options: StandOptions = {}): StandFixture {
  const { page: pageMode = 'test', reset = false, prepare, ...pageDefaults } = options
  let stand: Stand | null = null
  let current: { page: Page; consoleErrors: string[]; pageErrors: string[] } | null = null
  let inTest = false
  const forTest: Page[] = []

  const started = (): Stand => {
    if (!stand) throw new Error('the stand is not started yet: use it in a hook or a test')
    return stand
  }
  const opened = () => {
    if (!current) throw new Error(pageMode === 'none' ? 'this stand opens no page of its own: use open()' : 'no page yet: use it in a hook or a test')
    return current
  }

  async function signInAs(user?: Who, page: Page = opened().page) {
    const { username, password } = credentialsOf(user ?? pageDefaults.user ?? 'admin')
    await signIn(page, started(), username, password)
  }

  /** A fresh page made ready as asked: the recorder, then the sign-in, then the language. */
  async function ready(asked: PageOptions, listen?: (page: Page) => void): Promise<Page> {
    // An option given as undefined is one not given: the fixture's default holds.
    const given = <K extends keyof PageOptions>(key: K) => (asked[key] === undefined ? pageDefaults[key] : asked[key])
    const [user, prints, language] = [given('user'), given('prints'), given('language')]
    const page = await started().newPage()
    listen?.(page)
    if (given('clock')) await page.clock.install()
    if (prints) await recordPrints(page)
    if (user !== null) {
      await signInAs(user, page)
      if (language) await page.evaluate((code) => localStorage.setItem('locale', code), language)
    }
    return page
  }

  function open(asked: PageOptions = {}): Promise<Page> {
    return ready(asked, (page) => {
      if (inTest) forTest.push(page)
    })
  }

  async function openOwn() {
    const lines: string[] = []
    const uncaught: string[] = []
    await ready({}, (page) => {
      current = { page, consoleErrors: lines, pageErrors: uncaught }
      page.on('console', (message) => {
        if (message.type() === 'error') lines.push(message.text())
      })
      page.on('pageerror', (error) => uncaught.push(error.message))
    })
  }

  // Every property of the current page, so that a file can keep `stand.page` in a constant.
  const page = new Proxy({} as Page, {
    get(_, property) {
      const target = opened().page
      const value = Reflect.get(target, property, target)
      return typeof value === 'function' ? value.bind(target) : value
    },
  })

  beforeAll(async () => {
    stand = await startStand()
    if (prepare) await prepare()
    if (pageMode === 'file') await openOwn()
  })
  beforeEach(async () => {
    inTest = true
    if (reset) await started().reset()
    if (pageMode === 'test') await openOwn()
  })
  afterEach(async () => {
    inTest = false
    const closing = forTest.splice(0)
    if (pageMode === 'test' && current) closing.push(current.page)
    for (const done of closing) await done.context().close().catch(() => undefined)
    if (pageMode === 'test') current = null
  })
  afterAll(async () => {
    await stand?.close()
    stand = null
    current = null
  })

  return {
    url: (pagePath) => started().url(pagePath),
    get serviceUrl() {
      return started().serviceUrl
    },
    get page() {
      return page
    },
    get consoleErrors() {
      return opened().consoleErrors
    },
    get pageErrors() {
      return opened().pageErrors
    },
    failNext: (failure) => started().failNext(failure),
    land: () => started().land(),
    requests: () => started().requests(),
    reset: () => started().reset(),
    addProducts: (sellable, unsellable) => started().addProducts(sellable, unsellable),
    stopService: () => started().stopService(),
    open,
    signIn: signInAs,
    async requestsTo(method, path) {
      const matches = (servicePath: string) => (typeof path === 'string' ? servicePath === path : path.test(servicePath))
      return (await started().requests()).filter((r) => r.method === method && matches(r.path.replace(/^\/api/, '')))
    },
    settledCount: settled,
    async callService(method, path, body, { token, language } = {}) {
      return callService(started(), token ?? (await adminToken(started())), method, path, body, language)
    },
    adminToken: () => adminToken(started()),
    addUserWith: (username, permissions) => addUserWith(started(), username, permissions),
    holdAnswer: (path, on = opened().page) => holdAnswer(on, started(), path),
  }
}
