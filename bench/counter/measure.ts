// The counter at a real catalogue's size, in the program under Xvfb against the stand-in service, at
// each window size: opening the counter from the sale list until its grid shows the fetched
// catalogue, typing the search key by key, its quantity dialog and its payment, each until laid out
// and until painted, beside the same grid built from plain elements in the same page; a change that
// repaints the whole window on the counter and on the sale list; the payment dialog of a sale's view.
// Rounds alternate the two grids, and the builds compared, in turn; figures are medians over the
// rounds after one warm-up.
// COUNTER_RUNS rounds (5), COUNTER_SIZES catalogues ("300,1000"; the dialogs, repaints and goals at
// the first), COUNTER_WINDOWS ("1280x800,1024x600"), COUNTER_COMPARE="label=path;…" other builds of
// the program run in turn with this one, COUNTER_RENDERINGS="composited-gpu" the program again on
// those rendering paths (the shift bench's build, which takes VELMORA_BENCH_RENDERING), COUNTER_TRACE=1 prints each round; run.sh takes
// COUNTER_BINARY to time another build as this one.
import { loadavg, cpus } from 'node:os'
import { startFakeService } from '../../tests/fake-service/server.js'
import { SEEDED_USERS } from '../../tests/fake-service/resources/users.js'
import { startProgram, type Program } from '../../tests/shell/driver'
import { CLICK, REDIRECT_API } from '../../tests/shell/pageScripts'
import { retype } from '../common/typing'
import { COUNTER_DIALOGS, COUNTER_ROUND, FULL_REPAINT, PAYMENT_DIALOG, PLAIN_ROUND, SETTLED, WATCH_REQUESTS } from './pageScripts'

const SIZES = (process.env.COUNTER_SIZES ?? '300,1000').split(',').map(Number)
const WINDOWS = (process.env.COUNTER_WINDOWS ?? '1280x800,1024x600').split(',').map((w) => w.split('x').map(Number) as [number, number])
const TEXT = 'Блюдо 7'
const ROUNDS = Number(process.env.COUNTER_RUNS ?? 5)
const REPAINTS = 9
const GOALS = { repaint: 50, openRatio: 2, keyMedian: 50, keySlowest: 100, dialog: 100 }
const cashier = SEEDED_USERS.find((user) => user.username === 'cashier')!

type Timed = { layout: number; painted: number }
type CounterRound = {
  open: number; openPainted: number; allBuilt: number; firstCards: number; asked: number; answered: number; keys: number[]; keysPainted: number[]; shown: number[]
  quantity?: Timed; payment?: Timed; error?: string
}
type PlainRound = { open: number; openPainted: number; fetched: number; keys: number[]; keysPainted: number[]; shown: number[]; error?: string }
type Build = { label: string; binary: string; env?: Record<string, string>; program?: Program }
type Figures = {
  counter: CounterRound[]; plain: PlainRound[]
  repaint: { counter: number[]; list: number[]; idle: number[] }
  paymentDialog: Timed[]
}

const median = (values: number[]) => {
  if (values.length === 0) return NaN
  const sorted = [...values].sort((a, b) => a - b)
  const middle = Math.floor(sorted.length / 2)
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2
}
const sum = (values: number[]) => values.reduce((a, b) => a + b, 0)
const ms = (value: number, width = 7) => `${value.toFixed(1).padStart(width)} ms`
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

async function signIn(program: Program, serviceUrl: string) {
  await program.execute(`localStorage.clear(); sessionStorage.clear(); localStorage.setItem('locale', 'ru'); window.__left = true; location.assign('/login')`)
  await program.waitFor(`return !window.__left && !!document.querySelector('[data-test="login-username"] input')`, 30_000)
  await program.execute(REDIRECT_API, serviceUrl)
  await program.execute(WATCH_REQUESTS)
  await retype(program, '[data-test="login-username"] input', cashier.username)
  await retype(program, '[data-test="login-password"] input', cashier.password)
  await program.execute(CLICK, '[data-test="login-submit"]')
  await program.waitFor(`return !!document.querySelector('[data-test="dashboard-user"]')`, 30_000)
  await program.execute(CLICK, '[data-test="menu-/sales"]')
  await program.waitFor(`return !!document.querySelector('[data-test="sales-create"]')`, 30_000)
}

/** Until the page has had nothing to load for a while, so no round is timed against another's work. */
async function settled(program: Program) {
  for (let quiet = 0; quiet < 3; ) {
    quiet = (await program.executeAsync<boolean>(SETTLED)) ? quiet + 1 : 0
    await sleep(100)
  }
}

async function backToList(program: Program) {
  await program.execute(CLICK, '[data-test="menu-/sales"]')
  await program.waitFor(
    `return !!document.querySelector('[data-test="sales-create"]') && !document.querySelector('[data-test="product-search"]')`,
    30_000,
  )
  await settled(program)
}

function checked<T extends { error?: string }>(round: T, what: string): T {
  if (round.error) throw new Error(`${what}: ${round.error}`)
  return round
}

async function token(serviceUrl: string): Promise<string> {
  const answer = await fetch(`${serviceUrl}/api/v1/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username: cashier.username, password: cashier.password }),
  }).then((r) => r.json())
  return answer.token
}

async function fill(serviceUrl: string, size: number) {
  await fetch(`${serviceUrl}/__control/reset`, { method: 'POST', body: '{}' })
  const seeded = await fetch(`${serviceUrl}/api/v1/products?per_page=1&filter[is_sale]=1&filter[is_active]=1`, {
    headers: { Authorization: `Bearer ${await token(serviceUrl)}` },
  }).then((r) => r.json())
  const missing = size - seeded.meta.pagination.total
  await fetch(`${serviceUrl}/__control/products`, { method: 'POST', body: JSON.stringify({ sellable: missing, unsellable: Math.round(size / 10) }) })
}

/** A sale the service leaves pending, opened from the sale list on its view. */
async function openPendingSale(program: Program, serviceUrl: string) {
  const bearer = await token(serviceUrl)
  const products = await fetch(`${serviceUrl}/api/v1/products?per_page=1000&filter[is_sale]=1&filter[is_active]=1`, {
    headers: { Authorization: `Bearer ${bearer}` },
  }).then((r) => r.json())
  const product = products.products.find((p: { is_weighed: boolean }) => !p.is_weighed)
  const answer = await fetch(`${serviceUrl}/__control/pending-sale`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${bearer}` },
    body: JSON.stringify({ sale_type: 'takeaway', items: [{ product_id: product.id, quantity: 1 }], extras: [], payments: [], discount: 0 }),
  }).then((r) => r.json())
  // Back to the list and again, so it asks for its first page anew and shows the new sale first.
  await program.execute(CLICK, '[data-test="menu-/"]')
  await program.waitFor(`return !!document.querySelector('[data-test="dashboard-user"]')`, 30_000)
  await program.execute(CLICK, '[data-test="menu-/sales"]')
  await program.waitFor(`return !!document.querySelector('[data-test="sales-table"] tbody tr')`, 30_000)
  await settled(program)
  await program.execute(
    `const row = [...document.querySelectorAll('[data-test="sales-table"] tbody tr')].find((r) => r.textContent.includes(arguments[0]))
     if (!row) throw new Error('the pending sale ' + arguments[0] + ' is not on the first page of the list')
     row.click()`,
    String(answer.sale.receipt_number),
  )
  await program.waitFor(`return !!document.querySelector('[data-test="sale-complete"]')`, 30_000)
  await settled(program)
}

async function measure(builds: Build[], service: { url: string }, size: number, window: [number, number], full: boolean) {
  const figures = new Map<Build, Figures>(
    builds.map((b) => [b, { counter: [], plain: [], repaint: { counter: [], list: [], idle: [] }, paymentDialog: [] }]),
  )
  const catalogue = `${service.url}/api/v1/products?per_page=1000&filter%5Bis_sale%5D=1&filter%5Bis_active%5D=1`
  for (const build of builds) {
    await build.program!.setWindowRect({ width: window[0], height: window[1] })
    await settled(build.program!)
  }
  for (let i = 0; i <= ROUNDS; i++) {
    // Each round in turn, the order swapped every round, so a shared machine's load falls on all.
    const order = i % 2 ? [...builds].reverse() : builds
    for (const build of order) {
      const program = build.program!
      const ours = checked(await program.executeAsync<CounterRound>(COUNTER_ROUND, size, TEXT), `${build.label}, counter`)
      if (full) Object.assign(ours, checked(await program.executeAsync<Pick<CounterRound, 'quantity' | 'payment' | 'error'>>(COUNTER_DIALOGS), `${build.label}, dialogs`))
      let repaint: { repaint: number[]; idle: number[] } | undefined
      if (full) repaint = checked(await program.executeAsync<{ repaint: number[]; idle: number[]; error?: string }>(FULL_REPAINT, REPAINTS), 'repaint')
      await backToList(program)
      let listRepaint: { repaint: number[] } | undefined
      if (full) listRepaint = checked(await program.executeAsync<{ repaint: number[]; error?: string }>(FULL_REPAINT, REPAINTS), 'repaint')
      const theirs = checked(await program.executeAsync<PlainRound>(PLAIN_ROUND, catalogue, TEXT), `${build.label}, plain grid`)
      await settled(program)
      if (ours.shown.join() !== theirs.shown.join()) {
        throw new Error(`the search shows other cards than the rule: ${ours.shown.join(',')} against ${theirs.shown.join(',')}`)
      }
      if (process.env.COUNTER_TRACE) console.log(JSON.stringify({ build: build.label, size, window, ours, theirs, repaint, listRepaint }))
      if (i === 0) continue
      const f = figures.get(build)!
      f.counter.push(ours)
      f.plain.push(theirs)
      if (repaint && listRepaint) {
        f.repaint.counter.push(...repaint.repaint)
        f.repaint.idle.push(...repaint.idle)
        f.repaint.list.push(...listRepaint.repaint)
      }
    }
  }
  if (full) {
    for (const build of builds) {
      await openPendingSale(build.program!, service.url)
      const answer = checked(await build.program!.executeAsync<{ dialog: Timed[]; error?: string }>(PAYMENT_DIALOG, ROUNDS + 1), 'payment dialog')
      figures.get(build)!.paymentDialog.push(...answer.dialog.slice(1))
      await build.program!.execute(CLICK, '[data-test="menu-/sales"]')
      await build.program!.waitFor(`return !!document.querySelector('[data-test="sales-create"]')`, 30_000)
      await settled(build.program!)
    }
  }
  return figures
}

const builds: Build[] = [{ label: 'velmora', binary: process.argv[2] ?? 'build/velmora' }]
for (const other of (process.env.COUNTER_COMPARE ?? '').split(';').filter(Boolean)) {
  const [label, binary] = other.split('=', 2)
  builds.push({ label, binary })
}
for (const rendering of (process.env.COUNTER_RENDERINGS ?? '').split(';').filter(Boolean)) {
  builds.push({ label: rendering, binary: 'build-bench/bench/shift/velmora_shift_probe', env: { VELMORA_BENCH_RENDERING: rendering } })
}

const service = await startFakeService()
const loadAtStart = loadavg()[0]
const results: { size: number; window: [number, number]; full: boolean; figures: Map<Build, Figures> }[] = []
try {
  for (const build of builds) build.program = await startProgram({ binary: build.binary, env: build.env })
  for (const [index, size] of SIZES.entries()) {
    await fill(service.url, size)
    for (const build of builds) await signIn(build.program!, service.url)
    for (const window of WINDOWS) {
      const full = index === 0
      results.push({ size, window, full, figures: await measure(builds, service, size, window, full) })
    }
  }
} finally {
  for (const build of builds) await build.program?.close()
  await service.close()
}

const verdict = (met: boolean) => (met ? 'met' : 'NOT met')
const width = Math.max(11, ...builds.map((b) => b.label.length + 2))
const cell = (value: number) => ms(value, 8).padStart(width)
console.log(
  `counter: median of ${ROUNDS} rounds after one warm-up, the builds in turn, in the program under Xvfb` +
    ` (load average ${loadAtStart.toFixed(1)} at the start, ${loadavg()[0].toFixed(1)} at the end, on ${cpus().length} cores); "painted": until the task after the frame that follows`,
)
for (const { size, window, full, figures } of results) {
  console.log(`  ${window[0]} × ${window[1]}, ${size} products${' '.repeat(28)}${builds.map((b) => b.label.padStart(width)).join('')}   reference / goal`)
  const row = (name: string, value: (f: Figures) => number, note: string) =>
    console.log(`    ${name.padEnd(52)}${builds.map((b) => cell(value(figures.get(b)!))).join('')}   ${note}`)
  const first = figures.get(builds[0])!
  const plainOpen = median(first.plain.map((r) => r.openPainted))
  if (full) {
    const idle = median(first.repaint.idle)
    row('full-window repaint, the counter', (f) => median(f.repaint.counter), `goal ≤ ${GOALS.repaint} ms (a frame with nothing to paint: ${idle.toFixed(1)} ms)`)
    row('full-window repaint, the sale list', (f) => median(f.repaint.list), `goal ≤ ${GOALS.repaint} ms`)
  }
  row('counter opened until its grid is painted', (f) => median(f.counter.map((r) => r.openPainted)),
    `plain grid painted ${plainOpen.toFixed(1)} ms (its fetch ${median(first.plain.map((r) => r.fetched)).toFixed(1)} ms); goal ≤ ${GOALS.openRatio} × it`)
  row('  … until laid out', (f) => median(f.counter.map((r) => r.open)), `plain grid laid out ${median(first.plain.map((r) => r.open)).toFixed(1)} ms`)
  row('  … until every card is built and laid out', (f) => median(f.counter.map((r) => r.allBuilt)), 'the same as the above where all are built at once')
  row('  … its first card shown (the stored catalogue)', (f) => median(f.counter.map((r) => r.firstCards)), '')
  row('  … the catalogue asked for', (f) => median(f.counter.map((r) => r.asked)), '')
  row('  … the catalogue answered', (f) => median(f.counter.map((r) => r.answered)), '')
  row(`a key of "${TEXT}" until painted, median`, (f) => median(f.counter.flatMap((r) => r.keysPainted)),
    `plain toggle ${median(first.plain.flatMap((r) => r.keysPainted)).toFixed(1)} ms; goal ≤ ${GOALS.keyMedian} ms`)
  row('  … the slowest of the seven', (f) => median(f.counter.map((r) => Math.max(...r.keysPainted))),
    `plain toggle ${median(first.plain.map((r) => Math.max(...r.keysPainted))).toFixed(1)} ms; goal ≤ ${GOALS.keySlowest} ms`)
  row('  … until laid out, median (slowest)', (f) => median(f.counter.flatMap((r) => r.keys)),
    `slowest ${median(first.counter.map((r) => Math.max(...r.keys))).toFixed(1)} ms; plain ${median(first.plain.flatMap((r) => r.keys)).toFixed(1)} ms, all keys ${(median(first.counter.map((r) => sum(r.keys))) / median(first.plain.map((r) => sum(r.keys)))).toFixed(1)} × plain`)
  if (full) {
    row('quantity dialog opened until painted', (f) => median(f.counter.map((r) => r.quantity!.painted)), `goal ≤ ${GOALS.dialog} ms`)
    row('payment opened at the counter (pay now) until painted', (f) => median(f.counter.map((r) => r.payment!.painted)), `goal ≤ ${GOALS.dialog} ms`)
    row('payment dialog of a sale view until painted', (f) => median(f.paymentDialog.map((d) => d.painted)), `goal ≤ ${GOALS.dialog} ms`)
  }
}
console.log('  verdicts:')
for (const { size, window, full, figures } of results) {
  if (!full) continue
  for (const build of builds) {
    const f = figures.get(build)!
    const plain = median(f.plain.map((r) => r.openPainted))
    const open = median(f.counter.map((r) => r.openPainted))
    const keyMedian = median(f.counter.flatMap((r) => r.keysPainted))
    const keySlowest = median(f.counter.map((r) => Math.max(...r.keysPainted)))
    const repaint = Math.max(median(f.repaint.counter), median(f.repaint.list))
    const dialog = Math.max(
      median(f.counter.map((r) => r.quantity!.painted)),
      median(f.counter.map((r) => r.payment!.painted)),
      median(f.paymentDialog.map((d) => d.painted)),
    )
    console.log(
      `    ${build.label}, ${window[0]} × ${window[1]}, ${size} products: repaint ${verdict(repaint <= GOALS.repaint)}; ` +
        `opening ${(open / plain).toFixed(1)} × the plain grid ${verdict(open <= GOALS.openRatio * plain)}; ` +
        `a key ${verdict(keyMedian <= GOALS.keyMedian && keySlowest <= GOALS.keySlowest)}; dialogs ${verdict(dialog <= GOALS.dialog)}`,
    )
  }
}
