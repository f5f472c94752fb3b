// Faults on a later request of a page to a path than the next one: a money change reads its list
// just before it sends, so the read-back a test means to fail or hold is the second request there.
import type { Page, Route } from 'playwright-core'
import type { InjectedFailure, StandFixture } from './harness'

const pathPattern = (path: string) => new RegExp(`/api${path.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}(\\?|$)`)

/** Calls `act` on the page's request number `pass + 1` of `method` to `path` (counting from the test's call), then lets it go on. */
async function onLater(page: Page, method: string, path: string, pass: number, act: (route: Route) => Promise<void>): Promise<void> {
  let seen = 0
  await page.route(pathPattern(path), async (route) => {
    if (route.request().method() !== method) return route.fallback()
    seen += 1
    if (seen === pass + 1) await act(route)
    return route.fallback()
  })
}

/**
 * The stand-in fails the page's request after the next `pass` ones to `failure.path` (its mark
 * read first, by default), as `failNext` would fail the next.
 */
export function failAfter(page: Page, stand: Pick<StandFixture, 'failNext'>, failure: InjectedFailure & { method: string }, pass = 1) {
  return onLater(page, failure.method, failure.path, pass, () => stand.failNext(failure))
}

/**
 * Holds the page's request after the next `pass` ones of `method` to `path` until the returned
 * function is called; it resolves once the request went on to the stand-in.
 */
export async function holdAfter(page: Page, method: string, path: string, pass = 1): Promise<() => Promise<void>> {
  let release: () => void = () => undefined
  const held = new Promise<void>((resolve) => (release = resolve))
  let reached: () => void = () => undefined
  const through = new Promise<void>((resolve) => (reached = resolve))
  await onLater(page, method, path, pass, async () => {
    await held
    reached()
  })
  return async () => {
    release()
    await through
  }
}

/** A sign-in of another account straight at the service: its token, for records made as that account. */
export async function tokenOf(stand: Pick<StandFixture, 'callService'>, username: string, password: string): Promise<string> {
  return (await stand.callService('POST', '/v1/auth/login', { username, password })).token
}

type Pressed = { checkPresses?: number }

/** Counts the presses of "check again" in the page, from now on and after every load. */
function countCheckPresses() {
  document.addEventListener(
    'click',
    (event) => {
      if (!(event.target instanceof Element) || !event.target.closest('[data-test="change-check-again"]')) return
      const page = window as unknown as Pressed
      page.checkPresses = (page.checkPresses ?? 0) + 1
    },
    true,
  )
}

/**
 * Drops unanswered the page's requests of `method` to `path` after the next `pass` ones, until
 * the first one after a press of "check again", which goes through, as all after it do: the
 * lane's own re-reads never reach the service, so a test's press, not when the lane happens to
 * read, is what settles a change. Gives the bodies of the requests it dropped or let through first.
 */
export async function passOnlyWhenChecked(page: Page, method: string, path: string, pass = 1): Promise<{ bodies: () => unknown[] }> {
  await page.addInitScript(countCheckPresses)
  await page.evaluate(countCheckPresses)
  const bodies: unknown[] = []
  let seen = 0
  let open = false
  await page.route(pathPattern(path), async (route) => {
    if (route.request().method() !== method || open) return route.fallback()
    seen += 1
    if (seen <= pass) return route.fallback()
    bodies.push(route.request().postDataJSON())
    const pressed = await page.evaluate(() => {
      const state = window as unknown as Pressed
      const presses = state.checkPresses ?? 0
      state.checkPresses = 0
      return presses > 0
    })
    open = pressed
    return pressed ? route.fallback() : route.abort('connectionfailed')
  })
  return { bodies: () => [...bodies] }
}

/** Every toast the page shows, from its next load on, in the order shown. */
export async function keepToasts(page: Page): Promise<() => Promise<string[]>> {
  await page.addInitScript(() => {
    const shown: string[] = []
    ;(window as unknown as { __toasts: string[] }).__toasts = shown
    new MutationObserver(() => {
      const text = document.querySelector('[data-test="toast"]')?.textContent?.trim()
      if (text && shown[shown.length - 1] !== text) shown.push(text)
    }).observe(document, { subtree: true, childList: true, characterData: true })
  })
  return () => page.evaluate(() => (window as unknown as { __toasts?: string[] }).__toasts ?? [])
}

/** The stand-in leaves the next create of a sale pending though it is paid, as a service that completes later may. */
export async function nextSaleLeftPending(stand: Pick<StandFixture, 'serviceUrl'>): Promise<void> {
  const answer = await fetch(`${stand.serviceUrl}/__control/leave-pending`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{}' })
  if (!answer.ok) throw new Error(`leave-pending: ${answer.status}`)
}
