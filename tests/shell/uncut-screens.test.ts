// The screens a restaurant's staff work in, in the real program at its own window sizes (the
// default 1280 × 800, and the smallest 1024 × 600 with the sidebar open and folded) and in the
// three languages: no button, chip, badge, table cell or field text is cut, sticks out of its box,
// ends in an ellipsis or breaks a word over two lines, and every amount has a blank before its
// currency word. One measuring script (UNCUT) is applied to each screen of the table below.
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'

import { ARTIFACTS_DIR } from '../e2e/harness'
import { startFakeService } from '../fake-service/server.js'
import { startProgram, type Program } from './driver'
import { UNCUT } from './pageScripts'
import { CURRENCIES, KEY, VIEWS, session, viewName, type Locale, type Session, type View } from './session'

type Fault = { kind: string; at: string; text: string }

// The seeded board: room 1 free, room 2 occupied with two lines and an extra, room 3 booked.
const FREE = '[data-test="room-card"][data-room="1"]'
const OCCUPIED = '[data-test="room-card"][data-room="2"]'
const BOOKED = '[data-room="3"] [data-test="room-cancel-booking"]'

type Screen = {
  name: string
  /** what is measured: the page's main area, a dialog or a menu */
  areas: string[]
  /** the dialogs (scrims) open while it is measured */
  dialogs: number
  /** brings the screen up from where the screen before it left the program */
  open: (s: Session, locale: Locale) => Promise<void>
}

// Picks the first and the 28th day of the month the calendar shows, and applies them: the
// longest text the date field holds.
const PICK_DAYS = `
  const day = (n) => [...document.querySelectorAll('[data-test="filter-picker"] .v-date-picker-month__day:not(.v-date-picker-month__day--adjacent) button')]
    .find((b) => b.textContent.trim() === String(n))
  day(1).click()
  day(28).click()
`

async function pickDays(s: Session, program: Program) {
  await s.click('[data-test="filter-dates"] input')
  await s.waitFor('[data-test="filter-picker"] .v-date-picker-month__day button')
  await program.execute(PICK_DAYS)
  await s.click('[data-test="filter-apply"]')
  await s.gone('[data-test="filter-picker"]')
}

function screens(program: Program, pendingSale: number): Screen[] {
  const closeDialog = async (s: Session, button: string) => {
    await s.click(button)
    await s.settle(0)
  }
  return [
    {
      name: 'the counter with three lines',
      areas: ['main'],
      dialogs: 0,
      open: (s, locale) => s.counterWithThreeLines(locale),
    },
    {
      // Paid short of the total: the rest, the debt and the confirm button of a sale with debt show.
      name: 'the counter paying part',
      areas: ['main'],
      dialogs: 0,
      open: async (s) => {
        await s.click('[data-test="pay-now"]')
        await s.waitFor('[data-test="payment-amount"] input')
        await s.retype('[data-test="payment-amount"] input', '10000')
        await s.waitFor('[data-test="payment-remaining"]')
      },
    },
    {
      name: 'the sale list',
      areas: ['main'],
      dialogs: 0,
      open: async (s) => {
        await s.click('[data-test="payment-close"]')
        await s.click('[data-test="counter-back"]')
        await s.waitFor('[data-test="sales-table"] tbody tr')
      },
    },
    {
      name: 'the sale list\'s filter menu',
      areas: ['[data-test="sales-filter-menu"]'],
      dialogs: 0,
      open: async (s) => {
        await s.click('[data-test="sales-filter"]')
        await s.waitFor('[data-test="filter-dates"] input')
        await pickDays(s, program)
      },
    },
    {
      name: 'the sale edit dialog',
      areas: ['[data-test="edit-dialog"]'],
      dialogs: 1,
      open: async (s) => {
        await program.pressKeys([KEY.escape])
        await s.gone('[data-test="sales-filter-menu"]')
        await s.go(`/sales/${pendingSale}`, '[data-test="sale-edit"]')
        await s.click('[data-test="sale-edit"]')
        await s.waitFor('[data-test="edit-dialog"] [data-test="product-card"]')
      },
    },
    {
      name: 'the cash box',
      areas: ['main'],
      dialogs: 0,
      open: async (s) => {
        await closeDialog(s, '[data-test="edit-close"]')
        await s.click('[data-test="menu-/cashbox"]')
        await s.waitFor('[data-test="cashbox-table"] tbody tr')
        await s.waitFor('[data-test="cashbox-type-balance"]')
      },
    },
    {
      name: 'the cash box\'s filter menu',
      areas: ['[data-test="cashbox-filter-menu"]'],
      dialogs: 0,
      open: async (s) => {
        await s.click('[data-test="cashbox-filter"]')
        await s.waitFor('[data-test="filter-dates"] input')
        await pickDays(s, program)
      },
    },
    {
      name: 'the debts',
      areas: ['main'],
      dialogs: 0,
      open: async (s) => {
        await program.pressKeys([KEY.escape])
        await s.gone('[data-test="cashbox-filter-menu"]')
        await s.click('[data-test="menu-/debts"]')
        await s.waitFor('[data-test="debts-table"] tbody tr [data-test="debt-pay"]')
        await s.waitFor('[data-test="debt-stats"]')
      },
    },
    {
      name: 'the room board',
      areas: ['main'],
      dialogs: 0,
      open: async (s) => {
        await s.click('[data-test="menu-/room-orders"]')
        await s.waitFor(BOOKED)
      },
    },
    {
      name: 'the action dialog',
      areas: ['[data-test="room-action-dialog"]'],
      dialogs: 1,
      open: async (s) => {
        await s.click(FREE)
        await s.waitFor('[data-test="room-action-open"]')
      },
    },
    {
      name: 'the open dialog',
      areas: ['[data-test="room-open-dialog"]'],
      dialogs: 1,
      open: async (s) => {
        await s.click('[data-test="room-action-open"]')
        await s.waitFor('[data-test="room-open-dialog"]')
      },
    },
    {
      name: 'the book dialog',
      areas: ['[data-test="room-book-dialog"]'],
      dialogs: 1,
      open: async (s) => {
        await program.pressKeys([KEY.escape])
        await s.settle(0)
        await s.click(FREE)
        await s.waitFor('[data-test="room-action-book"]')
        await s.click('[data-test="room-action-book"]')
        await s.waitFor('[data-test="room-book-dialog"]')
      },
    },
    {
      name: 'the cancel-booking dialog',
      areas: ['[data-test="room-cancel-booking-dialog"]'],
      dialogs: 1,
      open: async (s) => {
        await program.pressKeys([KEY.escape])
        await s.settle(0)
        await s.click(BOOKED)
        await s.waitFor('[data-test="room-cancel-booking-dialog"]')
      },
    },
    {
      name: 'the room dialog',
      areas: ['[data-test="room-dialog"]'],
      dialogs: 1,
      open: async (s) => {
        await program.pressKeys([KEY.escape])
        await s.settle(0)
        await s.click(OCCUPIED)
        await s.waitFor('[data-test="room-dialog"] [data-test="product-card"]')
      },
    },
    {
      name: 'the kitchen dialog',
      areas: ['[data-test="kitchen-dialog"]'],
      dialogs: 2,
      open: async (s) => {
        await s.click('[data-test="room-kitchen"]')
        await s.waitFor('[data-test="kitchen-line"]')
      },
    },
    {
      name: 'the checkout dialog',
      areas: ['[data-test="payment-split"]'],
      dialogs: 2,
      open: async (s) => {
        await program.pressKeys([KEY.escape])
        await s.settle(1)
        await s.click('[data-test="room-checkout"]')
        await s.waitFor('[data-test="payment-split"] [data-test="payment-type"]')
      },
    },
  ]
}

describe('nothing cut on the screens of the counter, the rooms, the sales, the cash box and the debts', () => {
  let service: Awaited<ReturnType<typeof startFakeService>>
  let program: Program
  let pending = 0

  beforeAll(async () => {
    service = await startFakeService()
    program = await startProgram({})
    // A pending sale of three lines, for the edit dialog.
    const s = session(program, service)
    const items = [2, 1, 6].map((product_id) => ({ product_id, quantity: product_id === 2 ? 1250 : 1 }))
    pending = (await s.api('POST', '/v1/sales', { sale_type: 'takeaway', items, extras: [], payments: [], discount: 0 })).sale.id
  })
  afterAll(async () => {
    await program?.close()
    await service?.close()
  })

  const runs = (['ru', 'uz_latin', 'uz_cyrillic'] as Locale[]).flatMap((locale) => VIEWS.map((view) => ({ locale, view, label: viewName(view) })))

  it.each(runs)('in $locale at $label', async ({ locale, view }: { locale: Locale; view: View }) => {
    const s = session(program, service)
    await s.signIn(locale, 'admin')
    await s.view(view)
    const faults: Record<string, Fault[]> = {}
    for (const screen of screens(program, pending)) {
      await screen.open(s, locale)
      await s.settle(screen.dialogs)
      const found = await program.execute<Fault[]>(UNCUT, screen.areas, CURRENCIES)
      if (found.length > 0) {
        faults[screen.name] = found
        await s.shot(`uncut-${locale}-${viewName(view)}-${screen.name.replace(/\W+/g, '-')}`)
      }
    }
    await program.pressKeys([KEY.escape])
    if (Object.keys(faults).length > 0) {
      mkdirSync(ARTIFACTS_DIR, { recursive: true })
      writeFileSync(join(ARTIFACTS_DIR, `uncut-${locale}-${viewName(view)}.json`), JSON.stringify(faults, null, 2))
    }
    expect(faults).toEqual({})
  })
})
