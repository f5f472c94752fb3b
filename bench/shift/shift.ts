// A shift at the counter in the real program against the stand-in service: counter sales made through
// the interface, then every kind of dialog opened and closed on its own page, then page visits, then an
// idle; the web process's PSS after each step. The reference, in the same page: plain full-window
// overlays added and removed, which the engine gives back whole, so whatever more a sale or a dialog
// keeps is the interface's.
//
// Each kind of dialog is measured apart from the way to its page: its page is reached and the dialog
// opened once (what the first opening loads is no retention), then PSS is read after a settle, the
// dialog opened and closed on that page without leaving it, and PSS read after the same settle.
//
// The page is driven through the engine's remote inspector, so that each reading follows a full
// collection (WebDriver, as the system tests drive the program, cannot have one: SHIFT_DRIVER=webdriver).
//
// Settings (environment): SHIFT_SALES (100), SHIFT_DIALOGS (50 of each kind), SHIFT_VISITS (50 page
// visits), SHIFT_IDLE_S (30), SHIFT_SETTLE_S (10, before each reading around a kind of dialog),
// SHIFT_KINDS="quantity,extra,…" (only those kinds of dialog), SHIFT_BINARY (build-bench/velmora),
// SHIFT_COMPARE="label=path;…" runs other builds after it, SHIFT_SNAPSHOTS=dir writes a heap snapshot
// after each reading into dir; SHIFT_SMAPS=dir copies the web process's smaps there; SHIFT_VERBOSE=1
// prints each figure as it is taken. Retained figures are printed from PSS and from PSS without
// file-backed pages; the verdicts take the second, which other processes on the machine do not move.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { startFakeService } from '../../tests/fake-service/server.js'
import { Page } from './page'
import { readMemory, type Reading } from './pss'
import { viaInspector, viaWebDriver } from './shell'

const SALES = Number(process.env.SHIFT_SALES ?? 100)
const DIALOGS = Number(process.env.SHIFT_DIALOGS ?? 50)
const VISITS = Number(process.env.SHIFT_VISITS ?? 50)
const IDLE_S = Number(process.env.SHIFT_IDLE_S ?? 30)
const SETTLE_S = Number(process.env.SHIFT_SETTLE_S ?? 10)
const OVERLAYS = 60
const GOAL_SALE_MB = 0.5
const GOAL_DIALOG_MB = 0.1

type Figures = Record<string, Reading>

/** A kind of dialog: how its page is reached from the one before, and one opening and closing. */
type Kind = { name: string; reach: (page: Page) => Promise<void>; once: (page: Page) => Promise<void> }

const KINDS: Kind[] = [
  { name: 'quantity', reach: (p) => p.openCounter(), once: (p) => p.quantityDialog() },
  { name: 'extra', reach: (p) => p.stayOnCounter(), once: (p) => p.extraDialog() },
  { name: 'confirmation', reach: (p) => p.go('/users', '[data-test^="user-delete-"]'), once: (p) => p.confirmation() },
  { name: 'completion', reach: (p) => p.openPendingSale(), once: (p) => p.completion() },
  { name: 'room-action', reach: (p) => p.go('/room-orders', '[data-test="room-card"]'), once: (p) => p.roomAction() },
]

const chosen = process.env.SHIFT_KINDS?.split(',')
for (const name of chosen ?? []) if (!KINDS.some((k) => k.name === name)) throw new Error(`shift: no kind of dialog ${name}`)
const kinds = chosen ? KINDS.filter((k) => chosen.includes(k.name)) : KINDS

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))
const mb = (value: number) => `${value.toFixed(1)} MB`
const perStep = (value: number) => `${value >= 0 ? '+' : ''}${value.toFixed(3)} MB`

/** One run of a build of the program; `figures` are PSS in MB at the named moments. */
async function shift(binary: string): Promise<Figures> {
  const snapshots = process.env.SHIFT_SNAPSHOTS
  const shell = process.env.SHIFT_DRIVER === 'webdriver' ? await viaWebDriver(binary) : await viaInspector(binary)
  const figures: Figures = {}
  try {
    const page = new Page(shell, serviceUrl)
    windowSize = await shell.execute<string>('return `${innerWidth} × ${innerHeight}`')
    await page.signIn()
    const record = async (name: string, waitS = IDLE_S) => {
      // Garbage the engine has not yet collected is not kept: without a collection first, when it
      // happened to run moves a reading by tens of megabytes.
      await shell.collect?.()
      await sleep(waitS * 1000)
      figures[name] = readMemory(shell.webPid())
      if (process.env.SHIFT_VERBOSE) console.error(`shift: ${name} ${mb(figures[name].pss)} (${mb(figures[name].kept)} without file pages)`)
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
    await record('sales', 0)
    await record('salesIdle')

    if (DIALOGS > 0) {
      for (const kind of kinds) {
        await kind.reach(page)
        await kind.once(page)
        await record(`${kind.name} before`, SETTLE_S)
        for (let i = 0; i < DIALOGS; i++) await kind.once(page)
        await record(`${kind.name} after`, SETTLE_S)
      }
      await page.go('/', '[data-test="dashboard-user"]')
    }
    await record('dialogs', 0)
    await record('dialogsIdle')

    for (let i = 0; i < VISITS; i++) await page.visit(i)
    await record('visitsIdle')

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

/** Growth per step between two readings, as PSS and without file-backed pages, against a goal. */
function retained(from: Reading, to: Reading, steps: number, goal?: number) {
  const pss = steps ? (to.pss - from.pss) / steps : 0
  const kept = steps ? (to.kept - from.kept) / steps : 0
  const verdict = goal === undefined ? '' : ` (goal ≤ ${goal} MB: ${kept <= goal ? 'met' : 'NOT met'})`
  return { kept, text: `${perStep(pss)}, without file pages ${perStep(kept)}${verdict}` }
}

function report(label: string, f: Figures) {
  const spans = DIALOGS ? kinds.map((k) => ({ name: k.name, from: f[`${k.name} before`], to: f[`${k.name} after`] })) : []
  const dialogs = spans.length * DIALOGS
  const sum = (pick: (r: Reading) => number) => spans.reduce((total, s) => total + pick(s.to) - pick(s.from), 0)
  const zero = { pss: 0, kept: 0 }
  const allSpans = { pss: sum((r) => r.pss), kept: sum((r) => r.kept) }
  console.log(`  ${label}`)
  console.log(`    PSS at sign-in ${mb(f.signIn.pss)}, after ${SALES} sales ${mb(f.sales.pss)} (idle ${mb(f.salesIdle.pss)}),` +
    ` after ${dialogs} dialogs ${mb(f.dialogs.pss)} (idle ${mb(f.dialogsIdle.pss)}),` +
    ` after ${VISITS} page visits and the idle ${mb(f.visitsIdle.pss)}, after ${OVERLAYS} plain overlays and the idle ${mb(f.overlaysIdle.pss)}`)
  console.log(`    retained per sale   ${retained(f.signIn, f.salesIdle, SALES, GOAL_SALE_MB).text}`)
  for (const s of spans) {
    const each = retained(s.from, s.to, DIALOGS, GOAL_DIALOG_MB).text
    console.log(`      ${`${s.name}:`.padEnd(14)} ${each}; PSS ${mb(s.from.pss)} → ${mb(s.to.pss)}`)
  }
  console.log(`    retained per dialog ${retained(zero, allSpans, dialogs, GOAL_DIALOG_MB).text}, each kind on its own page`)
  console.log(`      the whole dialog phase with its ways between the pages: ${retained(f.salesIdle, f.dialogsIdle, dialogs).text} per dialog`)
  console.log(`    retained per page visit ${retained(f.dialogsIdle, f.visitsIdle, VISITS).text}`)
  console.log(`    reference: retained per plain overlay ${retained(f.visitsIdle, f.overlaysIdle, OVERLAYS).text}`)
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
  console.log(`shift: web process PSS over ${SALES} counter sales, ${DIALOGS} of each of ${kinds.length} dialogs, ` +
    `${VISITS} page visits, ${IDLE_S} s idles (${SETTLE_S} s around each kind of dialog), window ${windowSize} under Xvfb`)
  for (const [label, figures] of results) report(label, figures)
} finally {
  await service.close()
}
