// The counter at a real catalogue's size, in the program under Xvfb against the stand-in service:
// opening the counter from the sale list until its grid shows the fetched catalogue, and typing
// the search key by key, beside the same grid built from plain elements in the same page.
// Rounds alternate the two; figures are medians over the rounds after one warm-up.
// COUNTER_RUNS rounds (5), COUNTER_SIZES catalogues ("300,1000"), COUNTER_TRACE=1 prints each
// round; run.sh takes COUNTER_BINARY to time another build of the program.
import { startFakeService } from '../../tests/fake-service/server.js'
import { SEEDED_USERS } from '../../tests/fake-service/resources/users.js'
import { startProgram, type Program } from '../../tests/shell/driver'
import { CLICK, FILL, REDIRECT_API } from '../../tests/shell/pageScripts'
import { COUNTER_ROUND, PLAIN_ROUND, SETTLED, WATCH_REQUESTS } from './pageScripts'

const SIZES = (process.env.COUNTER_SIZES ?? '300,1000').split(',').map(Number)
const TEXT = 'Блюдо 7'
const ROUNDS = Number(process.env.COUNTER_RUNS ?? 5)
const FRAME_MS = 1000 / 60
const GOAL_RATIO = 10
const binary = process.argv[2] ?? 'build/velmora'
const cashier = SEEDED_USERS.find((user) => user.username === 'cashier')!

type Round = { open: number; fetched?: number; keys: number[]; shown: number[]; error?: string }

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b)
  const middle = Math.floor(sorted.length / 2)
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2
}
const sum = (values: number[]) => values.reduce((a, b) => a + b, 0)
const ms = (value: number, width = 7) => `${value.toFixed(1).padStart(width)} ms`

async function signIn(program: Program, serviceUrl: string) {
  await program.execute(`localStorage.clear(); localStorage.setItem('locale', 'ru'); window.__left = true; location.assign('/login')`)
  await program.waitFor(`return !window.__left && !!document.querySelector('[data-test="login-username"] input')`, 30_000)
  await program.execute(REDIRECT_API, serviceUrl)
  await program.execute(WATCH_REQUESTS)
  await program.execute(FILL, '[data-test="login-username"] input', cashier.username)
  await program.execute(FILL, '[data-test="login-password"] input', cashier.password)
  await program.execute(CLICK, '[data-test="login-submit"]')
  await program.waitFor(`return !!document.querySelector('[data-test="dashboard-user"]')`, 30_000)
  await program.execute(CLICK, '[data-test="menu-/sales"]')
  await program.waitFor(`return !!document.querySelector('[data-test="sales-create"]')`, 30_000)
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

/** Until the page has had nothing to load for a while, so no round is timed against another's work. */
async function settled(program: Program) {
  for (let quiet = 0; quiet < 3; ) {
    quiet = (await program.executeAsync<boolean>(SETTLED)) ? quiet + 1 : 0
    await sleep(100)
  }
}

async function backToList(program: Program) {
  await program.execute('history.back()')
  await program.waitFor(
    `return !!document.querySelector('[data-test="sales-create"]') && !document.querySelector('[data-test="product-search"]')`,
    30_000,
  )
  await settled(program)
}

function checked(round: Round, what: string): Round {
  if (round.error) throw new Error(`${what}: ${round.error}`)
  return round
}

async function measureSize(program: Program, service: { url: string }, size: number) {
  await fetch(`${service.url}/__control/reset`, { method: 'POST', body: '{}' })
  const seeded = await fetch(`${service.url}/api/v1/products?per_page=1&filter[is_sale]=1&filter[is_active]=1`, {
    headers: { Authorization: `Bearer ${await token(service.url)}` },
  }).then((r) => r.json())
  const missing = size - seeded.meta.pagination.total
  await fetch(`${service.url}/__control/products`, { method: 'POST', body: JSON.stringify({ sellable: missing, unsellable: Math.round(size / 10) }) })
  await signIn(program, service.url)
  const catalogue = `${service.url}/api/v1/products?per_page=1000&filter%5Bis_sale%5D=1&filter%5Bis_active%5D=1`
  const counter: Round[] = []
  const plain: Round[] = []
  await settled(program)
  for (let i = 0; i <= ROUNDS; i++) {
    const ours = checked(await program.executeAsync<Round>(COUNTER_ROUND, size, TEXT), 'counter')
    await backToList(program)
    const theirs = checked(await program.executeAsync<Round>(PLAIN_ROUND, catalogue, TEXT), 'plain grid')
    await settled(program)
    if (ours.shown.join() !== theirs.shown.join()) {
      throw new Error(`the search shows other cards than the rule: ${ours.shown.join(',')} against ${theirs.shown.join(',')}`)
    }
    if (process.env.COUNTER_TRACE) console.log(JSON.stringify({ size, ours, theirs }))
    if (i > 0) {
      counter.push(ours)
      plain.push(theirs)
    }
  }
  return { size, counter, plain }
}

async function token(serviceUrl: string): Promise<string> {
  const answer = await fetch(`${serviceUrl}/api/v1/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username: cashier.username, password: cashier.password }),
  }).then((r) => r.json())
  return answer.token
}

const service = await startFakeService()
const program = await startProgram({ binary })
const results = []
try {
  for (const size of SIZES) results.push(await measureSize(program, service, size))
} finally {
  await program.close()
  await service.close()
}

const load = (await import('node:os')).loadavg()[0]
const cores = (await import('node:os')).cpus().length
console.log(`counter: median of ${ROUNDS} alternated rounds after one warm-up, in the program under Xvfb (load average ${load.toFixed(1)} on ${cores} cores)`)
console.log(`  ${'products'.padEnd(9)} ${'open the counter'.padStart(17)} ${'plain grid'.padStart(11)} ${'ratio'.padStart(6)} ${'(its fetch)'.padStart(12)}   ${`"${TEXT}" per key (slowest)`.padStart(27)} ${'plain toggle'.padStart(22)} ${'all keys / plain'.padStart(17)}`)
const verdicts: string[] = []
for (const { size, counter, plain } of results) {
  const open = median(counter.map((r) => r.open))
  const plainOpen = median(plain.map((r) => r.open))
  const fetched = median(plain.map((r) => r.fetched ?? 0))
  const perKey = median(counter.flatMap((r) => r.keys))
  const slowest = median(counter.map((r) => Math.max(...r.keys)))
  const plainKey = median(plain.flatMap((r) => r.keys))
  const plainSlowest = median(plain.map((r) => Math.max(...r.keys)))
  const typed = median(counter.map((r) => sum(r.keys)))
  const plainTyped = median(plain.map((r) => sum(r.keys)))
  console.log(
    `  ${String(size).padEnd(9)} ${ms(open, 10)} ${ms(plainOpen, 8)} ${(open / plainOpen).toFixed(1).padStart(5)}x ${ms(fetched, 9)}  ` +
      ` ${ms(perKey)} (${ms(slowest).trim()}) ${ms(plainKey)} (${ms(plainSlowest).trim()}) ${(typed / plainTyped).toFixed(1).padStart(8)}x`,
  )
  const openMet = open <= GOAL_RATIO * plainOpen
  verdicts.push(`  ${size}: opening ${(open / plainOpen).toFixed(1)}x the plain grid (goal ≤ ${GOAL_RATIO}x: ${openMet ? 'met' : 'NOT met'})`)
  if (size <= 300) {
    verdicts.push(
      `  ${size}: slowest key ${slowest.toFixed(1)} ms, the plain toggle's ${plainSlowest.toFixed(1)} ms` +
        ` (goal ≤ one frame, ${FRAME_MS.toFixed(1)} ms: ${slowest <= FRAME_MS ? 'met' : 'NOT met'})`,
    )
  } else {
    const met = typed <= GOAL_RATIO * plainTyped
    verdicts.push(`  ${size}: the keys ${(typed / plainTyped).toFixed(1)}x the plain toggle (goal ≤ ${GOAL_RATIO}x: ${met ? 'met' : 'NOT met'})`)
  }
}
for (const line of verdicts) console.log(line)
