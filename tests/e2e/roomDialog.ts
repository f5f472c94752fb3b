// Room 2 "Зал 2" of the seed in its dialog, and what its buttons allow, for the room's browser tests.
import type { Locator, Page } from 'playwright-core'
import { prints } from './harness'

export const dialog = (page: Page) => page.locator('[data-test="room-dialog"]')
export const line = (page: Page, name: string) => dialog(page).locator('[data-test="room-line"]', { hasText: name })
export const button = (page: Page, test: string) => dialog(page).locator(`[data-test="${test}"]`)
export const text = (locator: Locator) => locator.allInnerTexts().then((all) => all.join(' | '))
export const kitchenJobs = async (page: Page) => (await prints(page)).filter((job) => job.cmd === 'print_kitchen').map((job) => job.args.options.text)

/** Opens room 2's dialog from the room board. */
export async function openRoom2(page: Page, url: (path: string) => string): Promise<Page> {
  await page.goto(url('/room-orders'))
  await page.locator('[data-test="room-card"][data-room="2"]').click()
  await dialog(page).locator('[data-test="room-line"]').first().waitFor()
  return page
}

/** Every money action of the room dialog and what feeds them, enabled or not. */
export async function moneyActions(page: Page) {
  const enabled = async (locator: Locator) => (await locator.count()) > 0 && (await locator.first().isEnabled())
  return {
    checkout: await enabled(button(page, 'room-checkout')),
    preBill: await enabled(button(page, 'room-print')),
    kitchen: await enabled(button(page, 'room-kitchen')),
    plus: await enabled(line(page, 'Плов').locator('[data-test="room-line-plus"]')),
    minus: await enabled(line(page, 'Плов').locator('[data-test="room-line-minus"]')),
    delete: await enabled(line(page, 'Плов').locator('[data-test="room-line-delete"]')),
    grams: await enabled(line(page, 'Шашлык').locator('[data-test="room-line-grams"] input')),
  }
}
export const ALL = (on: boolean) => ({ checkout: on, preBill: on, kitchen: on, plus: on, minus: on, delete: on, grams: on })
