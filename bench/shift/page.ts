// The program's pages as a person uses them in the shift bench: presses on what is shown, waiting for
// what each press brings up. Scripts return plain data only, so the driver holds nothing of the page.
import { CLICK, REDIRECT_API } from '../../tests/shell/pageScripts'
import { FILL } from '../common/typing'
import type { Shell } from './shell'

const ADMIN = { username: 'admin', password: 'admin123' }
// Sold by the piece, so its quantity dialog starts at 1 and the sale needs no typing.
const PRODUCT = 'Плов'
const FREE_ROOM = 'Свободна'

export class Page {
  constructor(
    private program: Shell,
    private serviceUrl: string,
  ) {}

  private shown(selector: string, timeoutMs = 30_000) {
    return this.program.waitFor(`return !!document.querySelector(${JSON.stringify(selector)})`, timeoutMs)
  }

  private gone(selector: string) {
    return this.program.waitFor(`return !document.querySelector(${JSON.stringify(selector)})`, 30_000)
  }

  private async press(selector: string) {
    await this.shown(selector)
    await this.program.execute(CLICK, selector)
  }

  /**
   * Every overlay closed and its leave transition over; the toast, which closes on its own time, and
   * the tooltips aside (a tooltip a press brought up stays until the pointer leaves, and its content
   * stays in the page, hidden, once it has been shown).
   */
  private async settled() {
    const open = `.v-overlay:not(.v-snackbar):not(.v-tooltip):is(.v-overlay--active, :has(> .v-overlay__content))`
    try {
      await this.program.waitFor(
        `return ![...document.querySelectorAll('${open}')].some((o) => o.matches('.v-overlay--active') || o.querySelector(':scope > .v-overlay__content').getClientRects().length > 0)`,
        30_000,
      )
    } catch (error) {
      const left = await this.program.execute<string[]>(
        `return [...document.querySelectorAll('${open}')].map((e) => e.className + ' ' + (e.textContent ?? '').slice(0, 80))`,
      )
      throw new Error(`${String(error)}; still open: ${JSON.stringify(left)}`)
    }
  }

  async signIn() {
    // Each run starts with fresh storage, so the program opens on the sign-in page.
    await this.shown('[data-test="login-username"] input')
    await this.program.execute(REDIRECT_API, this.serviceUrl)
    await this.program.execute(FILL, '[data-test="login-username"] input', ADMIN.username)
    await this.program.execute(FILL, '[data-test="login-password"] input', ADMIN.password)
    await this.program.execute(CLICK, '[data-test="login-submit"]')
    await this.shown('[data-test="dashboard-user"]')
  }

  /** Through the sidebar, as a person moves between pages (a full load would drop the service redirect). */
  async go(path: string, ready: string) {
    await this.press(`[data-test="menu-${path}"]`)
    await this.shown(ready)
  }

  async openCounter() {
    await this.go('/sales', '[data-test="sales-create"]')
    await this.press('[data-test="sales-create"]')
    await this.shown('[data-test="product-card"]')
  }

  /** The counter, reached only if it is not the page shown. */
  async stayOnCounter() {
    const there = await this.program.execute<boolean>(`return !!document.querySelector('[data-test="extra-open"]')`)
    if (!there) await this.openCounter()
  }

  /** The i-th of a round of the pages the dialogs are on: the sale list, the counter, users, rooms, dashboard. */
  async visit(i: number) {
    const round = [
      () => this.go('/sales', '[data-test="sales-create"]'),
      async () => {
        await this.press('[data-test="sales-create"]')
        await this.shown('[data-test="product-card"]')
      },
      () => this.go('/users', '[data-test^="user-delete-"]'),
      () => this.go('/room-orders', '[data-test="room-card"]'),
      () => this.go('/', '[data-test="dashboard-user"]'),
    ]
    await round[i % round.length]()
  }

  private async pickProduct() {
    await this.program.execute(
      `[...document.querySelectorAll('[data-test="product-card"]')].find((c) => c.textContent.includes(arguments[0])).click()`,
      PRODUCT,
    )
    await this.shown('[data-test="quantity-add"]')
  }

  /** Pick a product, take its quantity, pay now the whole amount, confirm; the page goes back to the list. */
  async counterSale() {
    await this.openCounter()
    await this.pickProduct()
    await this.program.execute(CLICK, '[data-test="quantity-add"]')
    await this.gone('[data-test="quantity-dialog"]')
    await this.program.waitFor(`return document.querySelectorAll('[data-test="cart-line"]').length === 1`)
    await this.press('[data-test="pay-now"]')
    await this.program.waitFor(`return !document.querySelector('[data-test="payment-confirm"]')?.disabled`)
    await this.program.execute(CLICK, '[data-test="payment-confirm"]')
    await this.shown('[data-test="sales-table"]')
    await this.settled()
  }

  async quantityDialog() {
    await this.pickProduct()
    await this.program.execute(CLICK, '[data-test="quantity-dialog"] .v-card-actions button:not([data-test])')
    await this.gone('[data-test="quantity-dialog"]')
    await this.settled()
  }

  async extraDialog() {
    await this.press('[data-test="extra-open"]')
    await this.shown('[data-test="extra-dialog"]')
    await this.program.execute(CLICK, '[data-test="extra-dialog"] .v-card-actions button:not([data-test])')
    await this.settled()
  }

  async confirmation() {
    await this.press('[data-test^="user-delete-"]')
    await this.press('[data-test="confirm-cancel"]')
    await this.settled()
  }

  /** A sale saved without payment, opened from the sale list. */
  async openPendingSale() {
    await this.openCounter()
    await this.pickProduct()
    await this.program.execute(CLICK, '[data-test="quantity-add"]')
    await this.gone('[data-test="quantity-dialog"]')
    await this.press('[data-test="create-order"]')
    await this.shown('[data-test="sales-table"] tbody tr')
    await this.settled()
    await this.program.execute(`document.querySelector('[data-test="sales-table"] tbody tr').click()`)
    await this.shown('[data-test="sale-complete"]')
  }

  async completion() {
    await this.press('[data-test="sale-complete"]')
    await this.press('[data-test="payment-split"] .v-card-actions button:not([data-test])')
    await this.settled()
  }

  /** The action choice of a free room, cancelled. */
  async roomAction() {
    await this.program.execute(
      `[...document.querySelectorAll('[data-test="room-card"]')].find((c) => c.querySelector('[data-test="room-status"]').textContent.includes(arguments[0])).click()`,
      FREE_ROOM,
    )
    await this.shown('[data-test="room-action-dialog"]')
    await this.program.execute(CLICK, '[data-test="room-action-dialog"] .v-card-actions button')
    await this.settled()
  }

  /** Full-window overlays with a dimmed, blurred backdrop that fade in and out, without the kit or Vue. */
  async plainOverlays(count: number) {
    await this.program.executeAsync(
      `const [count, done] = arguments
       const frame = () => new Promise((r) => requestAnimationFrame(() => r()))
       const wait = (ms) => new Promise((r) => setTimeout(r, ms))
       ;(async () => {
         for (let i = 0; i < count; i++) {
           const overlay = document.createElement('div')
           overlay.style.cssText = 'position:fixed;inset:0;z-index:3000;display:flex;align-items:center;justify-content:center;' +
             'background:#11182780;backdrop-filter:blur(8px);opacity:0;transition:opacity .2s'
           const card = document.createElement('div')
           card.style.cssText = 'width:350px;padding:24px;background:#fff;border-radius:16px;box-shadow:0 20px 25px -5px rgba(0,0,0,.08)'
           card.innerHTML = '<h3>Overlay ' + i + '</h3><input type="number" value="1"><button>OK</button><button>Cancel</button>'
           overlay.append(card)
           document.body.append(overlay)
           await frame()
           overlay.style.opacity = '1'
           await wait(250)
           overlay.style.opacity = '0'
           await wait(250)
           overlay.remove()
         }
       })().then(() => done(true))`,
      count,
    )
  }
}
