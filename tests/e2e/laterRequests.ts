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
