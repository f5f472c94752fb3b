// What the screen tests of the real program share: the seeded service's API, signing in through
// the page, the window's size and the sidebar, waiting for overlays to settle, and screenshots.
import { execFileSync } from 'node:child_process'
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'

import { ARTIFACTS_DIR, SEEDED } from '../e2e/harness'
import type { Program, Rect } from './driver'
import { CLICK, REDIRECT_API } from './pageScripts'

export type Service = { url: string }
export type Size = { width: number; height: number }
/** A window size with the sidebar open or folded to its rail. */
export type View = Size & { sidebar: 'open' | 'folded' }
export type Locale = 'ru' | 'uz_latin' | 'uz_cyrillic'

/** The program's own window sizes: its default and its smallest, the latter with the sidebar either way. */
export const VIEWS: View[] = [
  { width: 1280, height: 800, sidebar: 'open' },
  { width: 1024, height: 600, sidebar: 'open' },
  { width: 1024, height: 600, sidebar: 'folded' },
]
export const viewName = (view: View) => `${view.width}x${view.height}-${view.sidebar}`

/** A weighed product and two by the piece, named as the seed names them in each language. */
export const COUNTER_PRODUCTS: Record<Locale, [string, string, string]> = {
  ru: ['Шашлык из баранины', 'Плов', 'Лепёшка'],
  uz_latin: ["Qo'y go'shti shashlik", 'Palov', 'Non'],
  uz_cyrillic: ['Қўй гўшти шашлик', 'Палов', 'Нон'],
}

/** The currency word of each language, as the screens write it after an amount. */
export const CURRENCIES = ['сум', "so'm", 'сўм']

// WebDriver key values.
export const KEY = { backspace: '\uE003', enter: '\uE007', escape: '\uE00C', end: '\uE010' }

/** Width and height of a PNG, from its header. */
export const pngSize = (png: Buffer) => ({ width: png.readUInt32BE(16), height: png.readUInt32BE(20) })

/** The program's window as the X server shows it. */
export const windowShot = (rect: Rect) =>
  execFileSync('import', ['-window', 'root', '-crop', `${rect.width}x${rect.height}+${rect.x}+${rect.y}`, '+repage', 'png:-'])

// No overlay is coming or going (the kit's transitions), and as many scrims show as dialogs are
// meant to be open (arguments[0]): a fading scrim would take the presses measured.
const SETTLED = `
  return !document.querySelector('[class*="-enter-active"], [class*="-leave-active"]') &&
    document.querySelectorAll('.v-overlay__scrim').length === arguments[0]
`

// No CSS transition is under way (an endless animation, such as a spinner's, is no transition).
const TRANSITIONS_DONE = `
  return document.getAnimations().every((a) => !(a instanceof CSSTransition) || a.playState !== 'running')
`

// The sidebar and the main area have finished moving: the drawer is open (or a rail) as asked and
// the main area starts where it ends.
const sidebarAt = (open: boolean) => `
  const open = ${open}
  const drawer = document.querySelector('[data-test="sidebar"]')
  const main = document.querySelector('main')
  if (!drawer || !main) return false
  // The drawer's own widths: 260 open, the kit's rail of 56 folded.
  const width = drawer.getBoundingClientRect().width
  return Math.abs(width - (open ? 260 : 56)) < 0.5 && Math.abs(main.getBoundingClientRect().left + parseFloat(getComputedStyle(main).paddingLeft) - drawer.getBoundingClientRect().right) < 1
`

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

/**
 * Focuses the field `selector` and types `text` key by key in place of what it held: End, then
 * Backspace for each character, then the text; '' leaves it empty. A field that rewrites what is
 * typed shows it, as it does to a person.
 */
export async function retype(program: Program, selector: string, text: string) {
  await program.execute(`document.querySelector(arguments[0]).focus()`, selector)
  const held = await program.execute<number>(`return document.querySelector(arguments[0]).value.length`, selector)
  await program.pressKeys([KEY.end, ...Array<string>(held).fill(KEY.backspace), ...text])
}

export function session(program: Program, service: Service) {
  const waitFor = (selector: string, timeoutMs = 30_000) =>
    program.waitFor(`return !!document.querySelector(${JSON.stringify(selector)})`, timeoutMs)
  const gone = (selector: string) => program.waitFor(`return !document.querySelector(${JSON.stringify(selector)})`)
  const count = (selector: string) => program.execute<number>(`return document.querySelectorAll(arguments[0]).length`, selector)
  const click = (selector: string) => program.execute(CLICK, selector)

  async function api(method: string, path: string, body?: unknown) {
    const login = await fetch(`${service.url}/api/v1/auth/login`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ username: SEEDED.admin.username, password: SEEDED.admin.password }),
    }).then((r) => r.json())
    const answer = await fetch(`${service.url}/api${path}`, {
      method,
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${login.token}` },
      body: body === undefined ? undefined : JSON.stringify(body),
    })
    return answer.json()
  }

  /** Signs `user` in with the interface in `locale`, on a fresh page, and waits for the dashboard. */
  async function signIn(locale: string, user: keyof typeof SEEDED = 'cashier') {
    await program.execute(`localStorage.clear(); sessionStorage.clear(); localStorage.setItem('locale', arguments[0]); window.__left = true; location.assign('/login')`, locale)
    await program.waitFor(`return !window.__left && !!document.querySelector('[data-test="login-username"] input')`, 30_000)
    await program.execute(REDIRECT_API, service.url)
    await retype(program, '[data-test="login-username"] input', SEEDED[user].username)
    await retype(program, '[data-test="login-password"] input', SEEDED[user].password)
    await click('[data-test="login-submit"]')
    await waitFor('[data-test="dashboard-user"]')
  }

  /** Through the interface's router: a full load would drop the page's way to this run's service. */
  async function go(path: string, ready: string) {
    await program.execute(`document.querySelector('#app').__vue_app__.config.globalProperties.$router.push(arguments[0])`, path)
    await waitFor(ready)
  }

  async function resize(size: Size) {
    await program.setWindowRect({ width: size.width, height: size.height })
    await program.waitFor(`return innerWidth === ${size.width} && innerHeight === ${size.height}`)
    // The kit's main area moves its size with a transition: measured mid-way, it still has the old height.
    await program.waitFor(TRANSITIONS_DONE)
  }

  /** The sidebar open or folded through the header's toggle, as a person does; only with no dialog open. */
  async function sidebar(state: View['sidebar']) {
    const open = state === 'open'
    const isOpen = await program.execute<boolean>(`return document.querySelector('[data-test="sidebar"]').getBoundingClientRect().width > 100`)
    if (isOpen !== open) await click('[data-test="drawer-toggle"]')
    await program.waitFor(sidebarAt(open))
  }

  async function view(target: View) {
    await resize(target)
    await sidebar(target.sidebar)
  }

  /** Waits until no overlay moves and `dialogs` scrims show. */
  async function settle(dialogs: number) {
    const deadline = Date.now() + 10_000
    while (!(await program.execute<boolean>(SETTLED, dialogs)) && Date.now() < deadline) await sleep(100)
  }

  const retypeField = (selector: string, text: string) => retype(program, selector, text)

  /** Picks a product through its card and the quantity dialog, typing the grams of a weighed one. */
  async function pick(name: string, grams?: string) {
    await program.execute(`[...document.querySelectorAll('[data-test="product-card"]')].find((c) => c.textContent.includes(arguments[0])).click()`, name)
    await waitFor('[data-test="quantity-add"]')
    await settle(1)
    if (grams) await program.pressKeys([...grams])
    await program.pressKeys([KEY.enter])
    await gone('[data-test="quantity-dialog"]')
  }

  /** The counter, through the menu and the sale list, with a weighed line and two by the piece. */
  async function counterWithThreeLines(locale: Locale) {
    await click('[data-test="menu-/sales"]')
    await waitFor('[data-test="sales-create"]')
    await click('[data-test="sales-create"]')
    await waitFor('[data-test="product-card"]')
    const [weighed, first, second] = COUNTER_PRODUCTS[locale]
    await pick(weighed, '1250')
    await pick(first)
    await pick(second)
    await program.waitFor(`return document.querySelectorAll('[data-test="cart-line"]').length === 3`)
  }

  async function shot(name: string) {
    mkdirSync(ARTIFACTS_DIR, { recursive: true })
    const png = windowShot(await program.windowRect())
    writeFileSync(join(ARTIFACTS_DIR, `${name}.png`), png)
    return png
  }

  return { waitFor, gone, count, click, api, signIn, go, resize, sidebar, view, settle, retype: retypeField, pick, counterWithThreeLines, shot }
}

export type Session = ReturnType<typeof session>
