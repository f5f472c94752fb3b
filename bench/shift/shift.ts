// A shift at the counter in the real program against the stand-in service: counter sales made through
// the interface, then every kind of dialog opened and closed, then an idle; the web process's PSS after
// each step. The reference, in the same page: plain full-window overlays added and removed, which the
// engine gives back whole, so whatever more a sale or a dialog keeps is the interface's.
//
// Settings (environment): SHIFT_SALES (100), SHIFT_DIALOGS (50 of each kind), SHIFT_IDLE_S (30),
// SHIFT_BINARY (build-bench/velmora), SHIFT_COMPARE="label=path;…" runs other builds after it,
// SHIFT_SNAPSHOTS=dir drives the page through the engine's inspector instead of WebDriver and writes a
// heap snapshot after each step into dir; SHIFT_SMAPS=dir copies the web process's smaps there;
// SHIFT_VERBOSE=1 prints each figure as it is taken.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { startFakeService } from '../../tests/fake-service/server.js'
import { Page } from './page'
import { pssMb } from './pss'
import { viaInspector, viaWebDriver } from './shell'

const SALES = Number(process.env.SHIFT_SALES ?? 100)
const DIALOGS = Number(process.env.SHIFT_DIALOGS ?? 50)
const IDLE_S = Number(process.env.SHIFT_IDLE_S ?? 30)
const OVERLAYS = 60
const GOAL_SALE_MB = 0.5
const GOAL_DIALOG_MB = 0.1

type Figures = Record<string, number>

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))
const mb = (value: number) => `${value.toFixed(1)} MB`
const perStep = (value: number) => `${value >= 0 ? '+' : ''}${value.toFixed(3)} MB`

/** One run of a build of the program; `figures` are PSS in MB at the named moments. */
async function shift(binary: string): Promise<Figures> {
  const snapshots = process.env.SHIFT_SNAPSHOTS
  const shell = snapshots ? await viaInspector(binary) : await viaWebDriver(binary)
  const figures: Figures = {}
  try {
    const page = new Page(shell, serviceUrl)
    windowSize = await shell.execute<string>('return `${innerWidth} × ${innerHeight}`')
    await page.signIn()
    const record = async (name: string, idle = true) => {
      if (idle) await sleep(IDLE_S * 1000)
      figures[name] = pssMb(shell.webPid())
      if (process.env.SHIFT_VERBOSE) console.error(`shift: ${name} ${mb(figures[name])}`)
      if (process.env.SHIFT_SMAPS) {
        mkdirSync(process.env.SHIFT_SMAPS, { recursive: true })
        writeFileSync(join(process.env.SHIFT_SMAPS, `${name}.smaps`), readFileSync(`/proc/${shell.webPid()}/smaps`))
      }
      if (snapshots && shell.heapSnapshot) {
        mkdirSync(snapshots, { recursive: true })
        writeFileSync(join(snapshots, `${name}.json`), await shell.heapSnapshot())
      }
    }
    await record('signIn')
    for (let i = 0; i < SALES; i++) await page.counterSale()
    await record('sales', false)
    await record('salesIdle')

    await page.openCounter()
    for (let i = 0; i < DIALOGS; i++) await page.quantityDialog()
    for (let i = 0; i < DIALOGS; i++) await page.extraDialog()
    await page.leaveCounter()
    await page.go('/users', '[data-test^="user-delete-"]')
    for (let i = 0; i < DIALOGS; i++) await page.confirmation()
    await page.openPendingSale()
    for (let i = 0; i < DIALOGS; i++) await page.completion()
    await page.go('/room-orders', '[data-test="room-card"]')
    for (let i = 0; i < DIALOGS; i++) await page.roomAction()
    await page.go('/', '[data-test="dashboard-user"]')
    await record('dialogs', false)
    await record('dialogsIdle')

    // In runs of ten: a script call may last 30 s at most.
    for (let i = 0; i < OVERLAYS; i += 10) await page.plainOverlays(10)
    await record('overlaysIdle')
  } finally {
    await shell.close()
  }
  return figures
}

let serviceUrl = ''
let windowSize = ''

function report(label: string, f: Figures) {
  const dialogs = 5 * DIALOGS
  const perSale = SALES ? (f.salesIdle - f.signIn) / SALES : 0
  const perDialog = dialogs ? (f.dialogsIdle - f.salesIdle) / dialogs : 0
  const perOverlay = (f.overlaysIdle - f.dialogsIdle) / OVERLAYS
  const verdict = (value: number, goal: number) => `(goal ≤ ${goal} MB: ${value <= goal ? 'met' : 'NOT met'})`
  console.log(`  ${label}`)
  console.log(`    PSS at sign-in ${mb(f.signIn)}, after ${SALES} sales ${mb(f.sales)} (idle ${mb(f.salesIdle)}),` +
    ` after ${dialogs} dialogs ${mb(f.dialogs)} (idle ${mb(f.dialogsIdle)}), after ${OVERLAYS} plain overlays and the idle ${mb(f.overlaysIdle)}`)
  console.log(`    retained per sale   ${perStep(perSale)} ${verdict(perSale, GOAL_SALE_MB)}`)
  console.log(`    retained per dialog ${perStep(perDialog)} ${verdict(perDialog, GOAL_DIALOG_MB)}`)
  console.log(`    reference: retained per plain overlay ${perStep(perOverlay)}`)
}

const runs: [string, string][] = [['velmora', process.env.SHIFT_BINARY ?? 'build-bench/velmora']]
for (const other of (process.env.SHIFT_COMPARE ?? '').split(';').filter(Boolean)) {
  const [label, path] = other.split('=', 2)
  runs.push([label, path])
}

const service = await startFakeService()
serviceUrl = service.url
try {
  const results: [string, Figures][] = []
  for (const [label, binary] of runs) {
    await fetch(`${service.url}/__control/reset`, { method: 'POST' })
    results.push([label, await shift(binary)])
  }
  console.log(`shift: web process PSS over ${SALES} counter sales, ${DIALOGS} of each of 5 dialogs, ${IDLE_S} s idles, ` +
    `window ${windowSize} under Xvfb`)
  for (const [label, figures] of results) report(label, figures)
} finally {
  await service.close()
}
