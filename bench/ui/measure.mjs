// Size of the built interface per kind against the reference build, and the time from
// navigation to an interactive sign-in page in headless Chromium (median of five).
import { readdirSync, readFileSync, statSync } from 'node:fs'
import path from 'node:path'
import { brotliCompressSync, constants } from 'node:zlib'
import { fileURLToPath } from 'node:url'
import { chromium } from 'playwright-core'
import { serveDist } from '../../tests/fake-service/static.js'

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..')
const dist = path.join(root, 'dist')
const REFERENCE = { mainScript: 794716, mainStyle: 853213, total: 6202036 }
const FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run']

const KINDS = { '.js': 'scripts', '.css': 'styles', '.woff2': 'fonts', '.woff': 'fonts', '.ttf': 'fonts', '.eot': 'fonts' }

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name)
    return statSync(full).isDirectory() ? files(full) : [full]
  })
}

const brotli = (bytes) => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length
const fmt = (n) => n.toLocaleString('en-US').padStart(11)
const ratio = (value, reference, goal) =>
  `${(value / reference).toFixed(3)}x of ${reference.toLocaleString('en-US')} (goal <= ${goal.toFixed(2)}) ${value <= goal * reference ? 'met' : 'NOT met'}`

const sizes = {}
for (const file of files(dist)) {
  const kind = KINDS[path.extname(file)] ?? 'other'
  const bytes = readFileSync(file)
  sizes[kind] ??= { count: 0, raw: 0, brotli: 0 }
  sizes[kind].count += 1
  sizes[kind].raw += bytes.length
  sizes[kind].brotli += brotli(bytes)
}
const html = readFileSync(path.join(dist, 'index.html'), 'utf8')
const entry = (pattern) => {
  const match = pattern.exec(html)
  return match ? statSync(path.join(dist, match[1])).size : 0
}
const mainScript = entry(/<script[^>]+src="\/([^"]+\.js)"/)
const mainStyle = entry(/<link[^>]+rel="stylesheet"[^>]+href="\/([^"]+\.css)"/)
const total = Object.values(sizes).reduce((sum, kind) => sum + kind.raw, 0)

console.log('ui: built interface size (bytes)')
console.log(`  ${'kind'.padEnd(8)} ${'files'.padStart(5)} ${'raw'.padStart(11)} ${'brotli'.padStart(11)}`)
for (const [kind, s] of Object.entries(sizes)) console.log(`  ${kind.padEnd(8)} ${String(s.count).padStart(5)} ${fmt(s.raw)} ${fmt(s.brotli)}`)
console.log(`  main script     ${fmt(mainScript)}  ${ratio(mainScript, REFERENCE.mainScript, 0.5)}`)
console.log(`  main style sheet${fmt(mainStyle)}  ${ratio(mainStyle, REFERENCE.mainStyle, 0.5)}`)
console.log(`  all files       ${fmt(total)}  ${ratio(total, REFERENCE.total, 0.2)}`)

const site = await serveDist(dist)
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: FLAGS })
const runs = []
try {
  for (let i = 0; i < 5; i++) {
    const context = await browser.newContext()
    const page = await context.newPage()
    await page.goto(`${site.origin}/login`, { waitUntil: 'commit' })
    // Interactive: the splash is gone and the username field takes input.
    await page.waitForFunction(
      () => !document.getElementById('app-loader') && document.querySelector('[data-test="login-username"] input') !== null,
      undefined,
      { polling: 'raf', timeout: 30000 },
    )
    runs.push(await page.evaluate(() => performance.now()))
    await context.close()
  }
} finally {
  await browser.close()
  await site.close()
}
runs.sort((a, b) => a - b)
console.log(`ui: sign-in page interactive after ${runs[2].toFixed(0)} ms (median of 5; runs ${runs.map((r) => r.toFixed(0)).join(', ')} ms)`)
