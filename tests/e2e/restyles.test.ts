// The interface's restyles of kit components hold although the kit's own styles for a page's
// components arrive later, with the page.
import { describe, expect, it } from 'vitest'
import type { Locator } from 'playwright-core'
import { useStand } from './harness'

const FOCUS_RING = 'rgb(254, 226, 226) 0px 0px 0px 3px'
const FAST = { duration: '0.15s', timing: 'cubic-bezier(0.4, 0, 0.2, 1)' }

// A browser of its own for each case, signed in by the case.
const stand = useStand({ user: null })
const page = stand.page

const style = (target: Locator, ...properties: string[]) =>
  target.evaluate((element, names) => {
    const computed = getComputedStyle(element)
    return Object.fromEntries(names.map((name) => [name, computed.getPropertyValue(name)]))
  }, properties)

describe("the interface's restyles over the kit's", () => {
  it('sign-in page: focus ring of the field, weight and fast transition of the button, the kit keeps its field outline off', async () => {
    await page.goto(stand.url('/login'))
    const username = page.locator('[data-test="login-username"]')
    await username.locator('input').click()
    await page.keyboard.type('cashier')
    expect(await style(username.locator('.v-field'), 'box-shadow', 'background-color')).toEqual({
      'box-shadow': FOCUS_RING,
      'background-color': 'rgb(255, 255, 255)',
    })
    // The field shows its focus by the ring: the general keyboard outline stays below the kit's own reset.
    expect(await style(username.locator('input'), 'outline-style')).toEqual({ 'outline-style': 'none' })
    expect(await style(page.locator('[data-test="login-submit"]'), 'font-weight', 'transition-duration', 'transition-timing-function')).toEqual({
      'font-weight': '500',
      'transition-duration': FAST.duration,
      'transition-timing-function': FAST.timing,
    })
  })

  it('sale list behind the sign-in: chips at weight 500 with the fast transition, focus ring of the search field', async () => {
    await stand.signIn()
    await page.locator('[data-test="menu-/sales"]').click()
    const chip = page.locator('[data-test="sales-table"] .v-chip').first()
    await chip.waitFor()
    expect(await style(chip, 'font-weight', 'transition-property', 'transition-duration', 'transition-timing-function')).toEqual({
      'font-weight': '500',
      'transition-property': 'transform',
      'transition-duration': FAST.duration,
      'transition-timing-function': FAST.timing,
    })
    const search = page.locator('[data-test="sales-search"]')
    await search.locator('input').click()
    await page.keyboard.type('42')
    expect(await style(search.locator('.v-field'), 'box-shadow')).toEqual({ 'box-shadow': FOCUS_RING })
  })
})
