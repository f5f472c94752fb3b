// A shift at the counter in the real program against the stand-in service, as the web process's memory
// and the time of each sale and page visit see it.
//
// The shift: blocks of counter sales made through the interface (the product, its quantity dialog, pay
// now, confirm, back to the list), each tenth sale followed by one of the other things a cashier's day
// brings (the room board and a room's action choice, a dialog on the counter, the dashboard, the cash
// box, a confirmation). Memory is read after each block, after a full collection and an idle; the figure
// that counts is the slope from sale SHIFT_WARMUP to the end (a fit over those readings), since what the
// first sales load is paid once. Then each kind of dialog on its own page (reached and opened once,
// read, opened and closed SHIFT_DIALOGS times without leaving the page, read), page visits, and the
// reference, plain full-window overlays added and removed in the same page, which the engine gives back
// whole. Heap snapshots at sale SHIFT_WARMUP and at the end give the script objects by constructor.
//
// Every build compared runs at the same time, each against its own stand-in, and they take each step in
// turn (the order swapped at every step), so a loaded machine weighs on all alike. By default: this build
// with the program's settings, and the same build with the engine's own memory-pressure defaults.
//
// Settings (environment): SHIFT_SALES (300), SHIFT_BLOCK (50), SHIFT_WARMUP (100), SHIFT_DIALOGS (50 of
// each kind), SHIFT_KINDS="quantity,extra,…", SHIFT_VISITS (50), SHIFT_IDLE_S (15, before each reading),
// SHIFT_BINARY and SHIFT_LABEL (the first build: build-bench/bench/shift/velmora_shift_probe),
// SHIFT_PRESSURE="label=settings;…" (the probe again with other memory-pressure settings, "engine" or
// "limit,conservative,strict,poll"; default "engine defaults=engine"; empty for none),
// SHIFT_COMPARE="label=path;…" (other builds), SHIFT_RENDERINGS="label=rendering;…" (the probe again on
// another rendering path: non-composited or composited-gpu),
// SHIFT_OUT (build-bench/shift: the object counts),
// SHIFT_SNAPSHOTS=dir (the heap snapshots themselves), SHIFT_SMAPS=dir (the web process's smaps at
// each reading), SHIFT_VERBOSE=1.
// Memory is PSS, whole and without file-backed pages; verdicts take the second, which other programs
// mapping the same libraries do not move.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { startFakeService } from '../../tests/fake-service/server.js'
import { countByConstructor, growth, writeCounts, type Counts } from './heapCounts'
import { Page } from './page'
import { readMemory, type Reading } from './pss'
import { viaInspector, viaWebDriver, type Shell } from './shell'

const number = (name: string, fallback: number) => Number(process.env[name] ?? fallback)
const SALES = number('SHIFT_SALES', 300)
const BLOCK = number('SHIFT_BLOCK', 50)
const WARMUP = number('SHIFT_WARMUP', 100)
const DIALOGS = number('SHIFT_DIALOGS', 50)
const VISITS = number('SHIFT_VISITS', 50)
const IDLE_S = number('SHIFT_IDLE_S', 15)
const OUT = process.env.SHIFT_OUT ?? 'build-bench/shift'
const OVERLAYS = 60
const GOAL_SLOPE_MB = 0.1
const GOAL_LEVEL_MB = 150
const GOAL_DIALOG_MB = 0.1
const GOAL_SLOWER = 0.1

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

// What a cashier does between sales, one after every tenth sale, in turn.
const DAY: ((page: Page) => Promise<void>)[] = [
  async (p) => {
    await p.go('/room-orders', '[data-test="room-card"]')
    await p.roomAction()
  },
  async (p) => {
    await p.openCounter()
    await p.extraDialog()
  },
  (p) => p.go('/', '[data-test="dashboard-user"]'),
  (p) => p.go('/cashbox', '[data-test="cashbox-expense"]'),
  async (p) => {
    await p.go('/users', '[data-test^="user-delete-"]')
    await p.confirmation()
  },
]

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))
const mb = (value: number) => `${value.toFixed(1)} MB`
const signed = (value: number, digits = 3) => `${value >= 0 ? '+' : ''}${value.toFixed(digits)}`
const median = (values: number[]) => {
  if (!values.length) return NaN
  const sorted = [...values].sort((a, b) => a - b)
  const middle = sorted.length >> 1
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2
}

type Build = { label: string; binary: string; env: Record<string, string> }

const PROBE = 'build-bench/bench/shift/velmora_shift_probe'
function builds(): Build[] {
  const first = process.env.SHIFT_BINARY ?? PROBE
  const list: Build[] = [{ label: process.env.SHIFT_LABEL ?? (first === PROBE ? 'this build' : first), binary: first, env: {} }]
  const entries = (text: string) => text.split(';').filter(Boolean).map((entry) => {
    const at = entry.indexOf('=')
    if (at < 1) throw new Error(`shift: "${entry}" is not label=value`)
    return [entry.slice(0, at), entry.slice(at + 1)] as const
  })
  for (const [label, settings] of entries(process.env.SHIFT_PRESSURE ?? 'engine defaults=engine'))
    list.push({ label, binary: first, env: { VELMORA_BENCH_MEMORY_PRESSURE: settings } })
  for (const [label, binary] of entries(process.env.SHIFT_COMPARE ?? '')) list.push({ label, binary, env: {} })
  for (const [label, rendering] of entries(process.env.SHIFT_RENDERINGS ?? ''))
    list.push({ label, binary: first, env: { VELMORA_BENCH_RENDERING: rendering } })
  return list
}

/** One build in the shift: its program, its stand-in, its readings and times. */
class Run {
  readings = new Map<string, Reading>()
  /** Memory after each block: [sales so far, reading]. */
  blocks: [number, Reading][] = []
  saleMs: number[] = []
  visitMs: number[] = []
  counts = new Map<string, Counts>()
  /** The engine's memory by category at each reading (the inspector's memory timeline). */
  categories = new Map<string, Record<string, number>>()
  windowSize = ''
  private pending?: { name: string; due: number; block?: number }

  private constructor(
    readonly build: Build,
    readonly shell: Shell,
    readonly page: Page,
    private readonly closeService: () => Promise<void>,
  ) {}

  static async start(build: Build): Promise<Run> {
    const service = await startFakeService()
    try {
      const shell = process.env.SHIFT_DRIVER === 'webdriver'
        ? await viaWebDriver(build.binary, build.env)
        : await viaInspector(build.binary, build.env)
      const run = new Run(build, shell, new Page(shell, service.url), () => service.close())
      run.windowSize = await shell.execute<string>('return `${innerWidth} × ${innerHeight}`')
      return run
    } catch (error) {
      await service.close()
      throw error
    }
  }

  /**
   * Memory is read IDLE_S after a full collection; meanwhile the other builds take their step. The
   * reading is taken before this build's next step.
   */
  async read(name: string, block?: number) {
    // Garbage the engine has not yet collected is not kept: without a collection first, when it
    // happened to run moves a reading by tens of megabytes.
    await this.shell.collect?.()
    this.pending = { name, due: Date.now() + IDLE_S * 1000, block }
  }

  async settle() {
    const pending = this.pending
    if (!pending) return
    this.pending = undefined
    await sleep(pending.due - Date.now())
    const pid = this.shell.webPid()
    const reading = readMemory(pid)
    this.readings.set(pending.name, reading)
    if (this.shell.memoryCategories) this.categories.set(pending.name, await this.shell.memoryCategories())
    if (pending.block !== undefined) this.blocks.push([pending.block, reading])
    if (process.env.SHIFT_VERBOSE) console.error(`shift: ${this.build.label}: ${pending.name} ${mb(reading.pss)} (${mb(reading.kept)} without file pages)`)
    if (process.env.SHIFT_SMAPS) {
      const dir = join(process.env.SHIFT_SMAPS, this.build.label.replace(/\W+/g, '-'))
      mkdirSync(dir, { recursive: true })
      writeFileSync(join(dir, `${pending.name}.smaps`), readFileSync(`/proc/${pid}/smaps`))
    }
  }

  async snapshot(name: string) {
    if (!this.shell.heapSnapshot) return
    const snapshot = await this.shell.heapSnapshot()
    this.counts.set(name, countByConstructor(snapshot))
    if (process.env.SHIFT_SNAPSHOTS) {
      mkdirSync(process.env.SHIFT_SNAPSHOTS, { recursive: true })
      writeFileSync(join(process.env.SHIFT_SNAPSHOTS, `${this.build.label.replace(/\W+/g, '-')}-${name.replace(/\W+/g, '-')}.json`), snapshot)
    }
  }

  async timed(into: number[], step: () => Promise<void>) {
    const started = performance.now()
    await step()
    into.push(performance.now() - started)
  }

  async close() {
    await this.shell.close()
    await this.closeService()
  }
}

/** Each step taken by every build in turn, the order swapped each time; a build's pending reading first. */
let order = 0
async function inTurn(runs: Run[], step: (run: Run) => Promise<void>) {
  const turn = order++ % 2 ? [...runs].reverse() : runs
  for (const run of turn) {
    await run.settle()
    await step(run)
  }
}

async function shift(runs: Run[]) {
  await inTurn(runs, async (run) => {
    await run.page.signIn()
    await run.read('signIn', 0)
  })
  for (let done = 0; done < SALES; ) {
    const size = Math.min(BLOCK, SALES - done)
    const from = done
    await inTurn(runs, async (run) => {
      for (let i = from; i < from + size; i++) {
        await run.timed(run.saleMs, () => run.page.counterSale())
        if ((i + 1) % 10 === 0) await DAY[((i + 1) / 10 - 1) % DAY.length](run.page)
      }
      // A snapshot allocates in the page: taken before the reading, its cost is in every later one.
      if (from < WARMUP && from + size >= WARMUP) await run.snapshot(`sale ${from + size}`)
      if (from + size >= SALES) await run.snapshot(`sale ${from + size}`)
      await run.read(`sale ${from + size}`, from + size)
    })
    done += size
  }
  if (DIALOGS > 0) {
    for (const kind of kinds) {
      await inTurn(runs, async (run) => {
        await kind.reach(run.page)
        await kind.once(run.page)
        await run.read(`${kind.name} before`)
      })
      await inTurn(runs, async (run) => {
        for (let i = 0; i < DIALOGS; i++) await kind.once(run.page)
        await run.read(`${kind.name} after`)
      })
    }
  }
  await inTurn(runs, async (run) => {
    await run.page.go('/', '[data-test="dashboard-user"]')
    await run.read('visits before')
  })
  await inTurn(runs, async (run) => {
    for (let i = 0; i < VISITS; i++) await run.timed(run.visitMs, () => run.page.visit(i))
    await run.read('visits after')
  })
  await inTurn(runs, async (run) => {
    // In runs of ten: a script call may last 30 s at most.
    for (let i = 0; i < OVERLAYS; i += 10) await run.page.plainOverlays(10)
    await run.read('overlays after')
  })
  await inTurn(runs, async () => undefined)
}

/** Least-squares slope of memory (without file pages) over sales, from `from` sales on. */
function slope(blocks: [number, Reading][], from: number) {
  const points = blocks.filter(([sales]) => sales >= from)
  if (points.length < 2) return { fit: NaN, ends: NaN, span: '' }
  const xs = points.map(([sales]) => sales)
  const ys = points.map(([, reading]) => reading.kept)
  const mx = xs.reduce((a, b) => a + b) / xs.length
  const my = ys.reduce((a, b) => a + b) / ys.length
  const fit = xs.reduce((sum, x, i) => sum + (x - mx) * (ys[i] - my), 0) / xs.reduce((sum, x) => sum + (x - mx) ** 2, 0)
  const [first, last] = [points[0], points[points.length - 1]]
  return { fit, ends: (last[1].kept - first[1].kept) / (last[0] - first[0]), span: `sales ${first[0]}–${last[0]}` }
}

const verdict = (met: boolean) => (met ? 'met' : 'NOT met')

function perStep(run: Run, from: string, to: string, steps: number) {
  const a = run.readings.get(from)
  const b = run.readings.get(to)
  if (!a || !b || !steps) return { kept: NaN, text: 'not measured' }
  const kept = (b.kept - a.kept) / steps
  return { kept, text: `${signed((b.pss - a.pss) / steps)} MB, without file pages ${signed(kept)} MB` }
}

function report(runs: Run[]) {
  const [reference] = runs
  console.log(`shift: the web process over ${SALES} counter sales (a cashier's other steps after every tenth), ${DIALOGS} of each of ` +
    `${kinds.length} dialogs, ${VISITS} page visits; memory ${IDLE_S} s after a full collection; window ${reference.windowSize} under Xvfb; ` +
    `builds in turn: ${runs.map((r) => r.build.label).join(', ')}`)
  for (const run of runs) {
    const signIn = run.readings.get('signIn')!
    const end = run.readings.get(`sale ${SALES}`)!
    const s = slope(run.blocks, WARMUP)
    const level = end.kept - signIn.kept
    console.log(`  ${run.build.label}`)
    console.log(`    memory after each block (MB without file pages): ${run.blocks.map(([n, r]) => `${n}: ${r.kept.toFixed(1)}`).join(', ')}`)
    console.log(`    slope after warm-up (${s.span}): ${signed(s.fit)} MB per sale (fit; end points ${signed(s.ends)})` +
      ` (goal ≤ ${GOAL_SLOPE_MB} MB: ${verdict(s.fit <= GOAL_SLOPE_MB)})`)
    console.log(`    level: ${mb(signIn.pss)} PSS at sign-in → ${mb(end.pss)} after ${SALES} sales; without file pages ${mb(signIn.kept)} → ${mb(end.kept)},` +
      ` ${signed(level, 1)} MB (goal ≤ +${GOAL_LEVEL_MB} MB: ${verdict(level <= GOAL_LEVEL_MB)})`)
    console.log(`    time per sale ${median(run.saleMs).toFixed(0)} ms, per page visit ${median(run.visitMs).toFixed(0)} ms (medians of ${run.saleMs.length} and ${run.visitMs.length})`)
    for (const kind of DIALOGS ? kinds : []) {
      const each = perStep(run, `${kind.name} before`, `${kind.name} after`, DIALOGS)
      console.log(`      ${`${kind.name}:`.padEnd(14)} ${each.text} per dialog (goal ≤ ${GOAL_DIALOG_MB} MB: ${verdict(each.kept <= GOAL_DIALOG_MB)})`)
    }
    console.log(`    retained per page visit ${perStep(run, 'visits before', 'visits after', VISITS).text}`)
    console.log(`    reference: retained per plain overlay ${perStep(run, 'visits after', 'overlays after', OVERLAYS).text}`)
    const atSignIn = run.categories.get('signIn')
    if (atSignIn) {
      const parts = Object.entries(atSignIn).map(([type, value]) => `${type} ${value.toFixed(1)}`)
      console.log(`    the engine's account at sign-in (its memory timeline, MB): ${parts.join(', ')}`)
    }
    const [early, late] = [run.categories.get(`sale ${WARMUP}`), run.categories.get(`sale ${SALES}`)]
    if (early && late && SALES > WARMUP) {
      const each = Object.keys(late).map((type) => `${type} ${signed((late[type] - (early[type] ?? 0)) / (SALES - WARMUP))}`)
      console.log(`    the engine's account per sale after warm-up (its memory timeline, MB): ${each.join(', ')}`)
    }
    for (const [from, to] of [[`sale ${WARMUP}`, `sale ${SALES}`]] as const) {
      const a = run.counts.get(from)
      const b = run.counts.get(to)
      if (!a || !b) continue
      const file = join(OUT, `${run.build.label.replace(/\W+/g, '-')}-objects.tsv`)
      writeCounts(file, a, b, from, to)
      const grown = growth(a, b).slice(0, 6)
      console.log(`    script heap at ${from} → ${to}: ${mb(a.totalBytes / 2 ** 20)} → ${mb(b.totalBytes / 2 ** 20)}, ${a.totalCount} → ${b.totalCount} objects;` +
        ` most grown: ${grown.map((g) => `${g.name} ${signed(g.count, 0)}`).join(', ') || 'none'} (all in ${file})`)
    }
  }
  for (const run of runs.slice(1)) {
    const slower = (mine: number[], theirs: number[]) => median(mine) / median(theirs) - 1
    const sale = slower(reference.saleMs, run.saleMs)
    const visit = slower(reference.visitMs, run.visitMs)
    console.log(`  ${reference.build.label} against ${run.build.label}: per sale ${signed(sale * 100, 1)} %, per page visit ${signed(visit * 100, 1)} %` +
      ` (goal ≤ +${GOAL_SLOWER * 100} %: ${verdict(sale <= GOAL_SLOWER && visit <= GOAL_SLOWER)})`)
  }
}

mkdirSync(OUT, { recursive: true })
const runs: Run[] = []
try {
  for (const build of builds()) runs.push(await Run.start(build))
  await shift(runs)
  report(runs)
} finally {
  for (const run of runs) await run.close()
}
