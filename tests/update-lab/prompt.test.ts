// The update entries of the account menu and the sidebar's version in the real program (test
// build, pointed at the update lab): check, a refused install, then an install that replaces the
// program and starts it again.
import { readFileSync, readlinkSync } from 'node:fs'
import { join } from 'node:path'
import { afterAll, beforeAll, expect, it } from 'vitest'
import { startFakeService } from '../fake-service/server.js'
import { SEEDED } from '../e2e/harness'
import { startProgram, type Program } from '../shell/driver'
import { retype } from '../shell/session'
import { type Key, OLD_PROGRAM, releaseProgram, UpdateLab, waitForFile } from './lab'

type Service = Awaited<ReturnType<typeof startFakeService>>

const lab = new UpdateLab()
const manifest = 'prompt/latest.json'
let key: Key
let folder: string
let service: Service
let program: Program

// The built interface calls the service origin it was built with; send its "/api/" requests
// to this run's stand-in service instead.
const REDIRECT_API = `
  const service = arguments[0]
  const open = XMLHttpRequest.prototype.open
  XMLHttpRequest.prototype.open = function (method, url, ...rest) {
    const u = new URL(String(url), location.href)
    const target = u.origin !== location.origin && u.pathname.startsWith('/api/') ? service + u.pathname + u.search : url
    return open.call(this, method, target, ...rest)
  }
`

const offer = (file: string, signer: Key) => {
  const signature = lab.publishRelease(`slow/${file}`, releaseProgram('1.3.0'), signer)
  lab.publishManifest(manifest, {
    version: '1.3.0',
    notes: 'Быстрее печать чеков',
    platforms: { 'linux-x86_64': { url: lab.url(`slow/${file}`), signature } },
  })
}

const q = (selector: string) => `document.querySelector(${JSON.stringify(selector)})`
const text = (selector: string) => program.execute<string | null>(`return ${q(selector)}?.textContent.trim() ?? null`)
const click = (selector: string) => program.execute(`${q(selector)}.click()`)
const waitUntil = (condition: string) => program.waitFor(`return ${condition}`, 30_000)

// Opens the account menu unless its entries are in the page (a click reaches them even while
// the menu fades) and waits for the entry to be enabled.
async function openMenuAt(entry: string): Promise<void> {
  if (!(await program.execute(`return !!${q('[data-test="account-refresh"]')}`))) await click('[data-test="account-menu"]')
  await waitUntil(`!!${q(entry)} && !${q(entry)}.classList.contains('v-list-item--disabled')`)
}

async function choose(entry: string): Promise<void> {
  await openMenuAt(entry)
  await click(entry)
}

async function toastSays(message: string): Promise<void> {
  await waitUntil(`${q('[data-test="toast"]')}?.textContent.trim() === ${JSON.stringify(message)}`)
  await click('[data-test="toast-close"]')
  await waitUntil(`!${q('[data-test="toast"]')}?.checkVisibility()`)
}

const shellProcess = () =>
  program.processes().find((pid) => {
    try {
      return readlinkSync(`/proc/${pid}/exe`).endsWith('/build-test/velmora')
    } catch {
      return false
    }
  })

const manifestRequests = () => lab.requests.filter((r) => r === `/${manifest}`).length

beforeAll(async () => {
  await lab.start()
  key = lab.makeKey('prompt')
  lab.publishManifest(manifest, { version: '1.2.2', platforms: {} })
  folder = lab.programFolder()
  service = await startFakeService()
  program = await startProgram({
    binary: 'build-test/velmora',
    env: {
      VELMORA_TEST_UPDATE_ENDPOINT: lab.url(manifest),
      VELMORA_TEST_UPDATE_PUBKEY: key.setting,
      VELMORA_TEST_UPDATE_CAINFO: lab.cert,
      // The install replaces this copy, never the program under test.
      VELMORA_TEST_UPDATE_PROGRAM: join(folder, 'velmora'),
    },
  })
})

afterAll(async () => {
  await program?.close()
  await service?.close()
  lab.stop()
})

it('checks, refuses a badly signed release, then installs and starts the new program', async () => {
  await waitUntil(`!!${q('[data-test="login-username"] input')}`)
  await program.execute(REDIRECT_API, service.url)
  await retype(program, '[data-test="login-username"] input', SEEDED.admin.username)
  await retype(program, '[data-test="login-password"] input', SEEDED.admin.password)
  await click('[data-test="login-submit"]')
  await waitUntil(`!!${q('[data-test="dashboard-user"]')}`)
  await waitUntil(`${q('[data-test="sidebar-version"]')}?.textContent === '1.2.2'`)

  // Offer a release only after the start-up task's one check, so that it installs nothing itself.
  const until = Date.now() + 15_000
  while (manifestRequests() < 1 && Date.now() < until) await new Promise((r) => setTimeout(r, 100))
  expect(manifestRequests()).toBe(1)

  await choose('[data-test="account-update-check"]')
  await toastSays('Установлена последняя версия')
  expect(manifestRequests()).toBe(2)

  offer('velmora-prompt-foreign', lab.makeKey('foreign'))
  await choose('[data-test="account-update-check"]')
  await toastSays('Доступна версия 1.3.0')
  await choose('[data-test="account-update-install"]')
  await toastSays('Ошибка установки')
  expect(readFileSync(join(folder, 'velmora'), 'utf8')).toBe(OLD_PROGRAM)
  await openMenuAt('[data-test="account-update-install"]')
  expect(await text('[data-test="account-update-install"]')).toBe('Установить v1.3.0')

  offer('velmora-prompt-good', key)
  const shell = shellProcess()
  expect(shell).toBeDefined()
  await choose('[data-test="account-update-install"]')
  // The download is slow on purpose: the entry shows the install under way until the program ends.
  await click('[data-test="account-menu"]')
  await waitUntil(`${q('[data-test="account-update-install"]')}?.textContent.trim() === 'Установка...'`)

  const restarted = await waitForFile(join(folder, 'restarted.txt'), 30_000)
  expect(restarted?.split('\n')).toContain('--automation')
  expect(readFileSync(join(folder, 'velmora')).equals(releaseProgram('1.3.0'))).toBe(true)
  const gone = Date.now() + 10_000
  while (program.processes().includes(shell!) && Date.now() < gone) await new Promise((r) => setTimeout(r, 100))
  expect(program.processes()).not.toContain(shell)
})
