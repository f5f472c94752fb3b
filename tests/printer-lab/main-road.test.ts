// The main road in the real program: the cashier signs in, sells two products of which one goes to
// the kitchen, prints the receipt and takes the payment; both printers get their one job.
import { afterAll, beforeAll, describe, expect, it } from 'vitest'

import { startFakeService } from '../fake-service/server.js'
import { SEEDED } from '../e2e/harness'
import { startProgram, type Program } from '../shell/driver'
import { CLICK, REDIRECT_API } from '../shell/pageScripts'
import { retype } from '../shell/session'
import { CASHBOX, KITCHEN, startPrinterLab, type PrinterLab } from './lab'
import { expectedJob, requireProbe } from './probe'

type Service = Awaited<ReturnType<typeof startFakeService>>

// The shell's bridge is frozen, so the markup the page sent is written out here as the builders
// write it, and each job must be byte for byte what the renderer makes of that markup.
const FULL = '='.repeat(48)
const THIN = '-'.repeat(48)
const NB = '\u00a0'
const pad = (n: number) => String(n).padStart(2, '0')

/** The counter's receipt of this cart, printed at `at` (no language stored: Uzbek Cyrillic words). */
function cartReceipt(at: Date): string {
  const number = `${at.getFullYear()}${pad(at.getMonth() + 1)}${pad(at.getDate())}-${pad(at.getHours())}${pad(at.getMinutes())}${pad(at.getSeconds())}`
  const date = `${pad(at.getDate())}.${pad(at.getMonth() + 1)}.${at.getFullYear()} ${pad(at.getHours())}:${pad(at.getMinutes())}`
  return [
    FULL, '#C##LOGO#', '#C##BIG#VELMORA', FULL,
    `#J##B#Чек:\t#B#${number}`, `#J##B#Сана:\t#B#${date}`, `#J##B#Кассир:\t#B#${SEEDED.cashier.name}`,
    '#J##B#Тур:\t#B#Олиб кетиш', THIN,
    '#B#Плов', `#J#\t45${NB}000 сўм`, '#B#Лепёшка', `#J#\t5${NB}000 сўм`, THIN,
    `#J#Сумма:\t50${NB}000 сўм`, THIN, `#J##B#ЖАМИ:\t#B#50${NB}000 сўм`,
    FULL, '#C##B#Раҳмат, сизни яна кутамиз!', FULL,
  ].join('\n')
}

const kitchenTicket = (saleId: number) =>
  ['#C##BIG#OSHXONA', THIN, '#J##B#Tur:\t#B#Olib ketish', `#C##BIG#ID: ${saleId}`, THIN, '#B#Плов x 1'].join('\n')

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
    click: (selector: string) => program.execute(CLICK, selector),
    waitFor: (selector: string) => program.waitFor(`return !!document.querySelector(${JSON.stringify(selector)})`, 30_000),
    path: () => program.execute<string>('return location.pathname'),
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

    await retype(program, '[data-test="login-username"] input', SEEDED.cashier.username)
    await retype(program, '[data-test="login-password"] input', SEEDED.cashier.password)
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

    const before = new Date()
    await page.click('[data-test="print-cart"]')
    const [receiptJob] = await lab.waitForJobs(1, 30_000)
    const after = new Date()

    await page.click('[data-test="pay-now"]')
    await page.waitFor('[data-test="payment-confirm"]:not([disabled])')
    await page.click('[data-test="payment-confirm"]')
    await program.waitFor(`return location.pathname === '/sales'`, 30_000)
    const jobs = await lab.waitForJobs(2, 30_000)
    await lab.settle()
    expect(lab.jobs).toHaveLength(2)
    expect(await lab.jobDetails(CASHBOX)).toHaveLength(1)
    expect(await lab.jobDetails(KITCHEN)).toHaveLength(1)

    // The receipt's number and date are the time of the click: one second of that window matches.
    const candidates: Buffer[] = []
    for (let t = Math.floor(before.getTime() / 1000); t <= Math.floor(after.getTime() / 1000); t++) {
      candidates.push(await expectedJob('receipt', cartReceipt(new Date(t * 1000))))
    }
    const expectedReceipt = candidates.find((job) => job.equals(receiptJob))
    expect(expectedReceipt, 'the receipt job is the renderer\'s job for the receipt markup').toBeDefined()
    expect(rasterHeight(receiptJob)).toBe(rasterHeight(expectedReceipt!))

    const sale = (service.state.db.sales as Array<{ id: number; status: string }>).at(-1)!
    expect(sale.status).toBe('completed')
    const expectedKitchen = await expectedJob('kitchen', kitchenTicket(sale.id))
    expect(rasterHeight(jobs[1])).toBe(rasterHeight(expectedKitchen))
    expect(jobs[1].equals(expectedKitchen)).toBe(true)

    // One create with the payment confirmed, which the service completed: nothing follows it; it lands in the list.
    const requests = service.state.requests as Array<{ method: string; path: string; body: unknown }>
    const posted = requests.filter((r) => r.method === 'POST' && r.path === '/api/v1/sales')
    expect(posted.map((r) => r.body)).toEqual([
      {
        sale_type: 'takeaway',
        items: [
          { product_id: 1, quantity: 1 },
          { product_id: 6, quantity: 1 },
        ],
        extras: [],
        payments: [{ payment_type_id: 1, amount: 50000 }],
        discount: 0,
      },
    ])
    expect(requests.filter((r) => r.method === 'POST' && /^\/api\/v1\/sales\/\d+\/complete/.test(r.path))).toEqual([])
    expect(await page.path()).toBe('/sales')
  })
})
