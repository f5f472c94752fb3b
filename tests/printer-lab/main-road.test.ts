// The main road in the real program: the cashier signs in, sells two products of which one goes to
// the kitchen, prints the receipt and takes the payment; both printers get their one job.
import { afterAll, beforeAll, describe, expect, it } from 'vitest'

import { startFakeService } from '../fake-service/server.js'
import { SEEDED } from '../e2e/harness'
import { startProgram, type Program } from '../shell/driver'
import { CASHBOX, KITCHEN, startPrinterLab, type PrinterLab } from './lab'
import { expectedJob, requireProbe } from './probe'

type Service = Awaited<ReturnType<typeof startFakeService>>
type Printed = { cmd: string; text: string }

// The built interface calls the service origin it was built with; in the page, requests to any
// "/api/" path off the page's origin go to this run's stand-in service instead.
const REDIRECT_API = `
  const service = arguments[0]
  const target = (url) => {
    const u = new URL(url, location.href)
    return u.origin !== location.origin && u.pathname.startsWith('/api/') ? service + u.pathname + u.search : url
  }
  const open = XMLHttpRequest.prototype.open
  XMLHttpRequest.prototype.open = function (method, url, ...rest) { return open.call(this, method, target(String(url)), ...rest) }
  const fetchOriginal = window.fetch
  window.fetch = (input, init) => fetchOriginal(typeof input === 'string' ? target(input) : input, init)
`

// Keeps the markup each print command was given, and still lets the shell print it.
const RECORD_PRINTS = `
  const bridge = window.__VELMORA_INTERNALS__
  const invoke = bridge.invoke.bind(bridge)
  window.__printed = []
  bridge.invoke = (cmd, args) => {
    if (cmd === 'print_receipt' || cmd === 'print_kitchen') window.__printed.push({ cmd, text: args.options.text })
    return invoke(cmd, args)
  }
`

const FILL = `
  const [selector, value] = arguments
  const input = document.querySelector(selector)
  input.focus()
  input.value = value
  input.dispatchEvent(new Event('input', { bubbles: true }))
`
const CLICK = `document.querySelector(arguments[0]).click()`

/** Height in dots of the raster image in an ESC/POS job (GS v 0). */
function rasterHeight(job: Buffer): number {
  const at = job.indexOf(Buffer.from([0x1d, 0x76, 0x30]))
  if (at < 0) throw new Error('no raster image in the job')
  return job[at + 6] + job[at + 7] * 256
}

describe('the main road in the real program', () => {
  let lab: PrinterLab
  let service: Service
  let program: Program

  const page = {
    fill: (selector: string, value: string) => program.execute(FILL, selector, value),
    click: (selector: string) => program.execute(CLICK, selector),
    waitFor: (selector: string) => program.waitFor(`return !!document.querySelector(${JSON.stringify(selector)})`, 30_000),
    path: () => program.execute<string>('return location.pathname'),
    printed: () => program.execute<Printed[]>('return window.__printed'),
  }

  async function pick(name: string) {
    await program.execute(
      `const card = [...document.querySelectorAll('[data-test="product-card"]')].find((c) => c.textContent.includes(arguments[0]))
       card.click()`,
      name,
    )
    await page.waitFor('[data-test="quantity-add"]')
    await page.click('[data-test="quantity-add"]')
    await program.waitFor(`return !document.querySelector('[data-test="quantity-dialog"]')`)
  }

  beforeAll(async () => {
    requireProbe()
    lab = await startPrinterLab({ queues: [CASHBOX, KITCHEN], defaultQueue: CASHBOX })
    service = await startFakeService()
    program = await startProgram({ env: { CUPS_SERVER: lab.socket } })
  })
  afterAll(async () => {
    await program?.close()
    await service?.close()
    await lab?.stop()
  })

  it('sells, prints the receipt, pays, and the kitchen gets its ticket', async () => {
    await page.waitFor('[data-test="login-username"] input')
    await program.execute(REDIRECT_API, service.url)
    await program.execute(RECORD_PRINTS)

    await page.fill('[data-test="login-username"] input', SEEDED.cashier.username)
    await page.fill('[data-test="login-password"] input', SEEDED.cashier.password)
    await page.click('[data-test="login-submit"]')
    await page.waitFor('[data-test="dashboard-user"]')

    await page.click('[data-test="menu-/sales"]')
    await page.waitFor('[data-test="sales-create"]')
    await page.click('[data-test="sales-create"]')
    await page.waitFor('[data-test="product-card"]')

    // Плов goes to the kitchen, Лепёшка does not.
    await pick('Плов')
    await pick('Лепёшка')
    await program.waitFor(`return document.querySelectorAll('[data-test="cart-line"]').length === 2`)

    await page.click('[data-test="print-cart"]')
    const [receiptJob] = await lab.waitForJobs(1, 30_000)
    const receipt = (await page.printed()).filter((p) => p.cmd === 'print_receipt')
    expect(receipt).toHaveLength(1)
    expect(receipt[0].text).toContain('#J##B#Кассир:\t#B#Kamola Karimova')
    expect(receipt[0].text).toContain('#J##B#ЖАМИ:\t#B#50\u00a0000 сўм')

    await page.click('[data-test="pay-now"]')
    await page.waitFor('[data-test="payment-confirm"]:not([disabled])')
    await page.click('[data-test="payment-confirm"]')
    await program.waitFor(`return location.pathname === '/sales'`, 30_000)

    const jobs = await lab.waitForJobs(2, 30_000)
    await lab.settle()
    expect(lab.jobs).toHaveLength(2)
    const kitchenJob = jobs[1]
    const kitchen = (await page.printed()).filter((p) => p.cmd === 'print_kitchen')
    expect(kitchen).toHaveLength(1)
    expect(kitchen[0].text).toContain('#B#Плов x 1')
    expect(kitchen[0].text).not.toContain('Лепёшка')

    // What reached each queue is exactly what the renderer makes of the builders' markup.
    const expectedReceipt = await expectedJob('receipt', receipt[0].text)
    const expectedKitchen = await expectedJob('kitchen', kitchen[0].text)
    expect(rasterHeight(receiptJob)).toBe(rasterHeight(expectedReceipt))
    expect(rasterHeight(kitchenJob)).toBe(rasterHeight(expectedKitchen))
    expect(receiptJob.equals(expectedReceipt)).toBe(true)
    expect(kitchenJob.equals(expectedKitchen)).toBe(true)
    expect(await lab.jobDetails(CASHBOX)).toHaveLength(1)
    expect(await lab.jobDetails(KITCHEN)).toHaveLength(1)

    // The sale was paid in full in one request, and lands in the list.
    const posted = service.state.requests.filter((r: { method: string; path: string }) => r.method === 'POST' && r.path === '/api/v1/sales')
    expect(posted).toHaveLength(1)
    expect(posted[0].body).toMatchObject({ sale_type: 'takeaway', payments: [{ payment_type_id: 1, amount: 50000 }] })
    expect(await page.path()).toBe('/sales')
  })
})
