// The update commands from the real program's page (test build, pointed at the lab).
import { join } from 'node:path'
import { afterAll, beforeAll, expect, it } from 'vitest'
import { startProgram, type Program } from '../shell/driver'
import { type Key, releaseProgram, UpdateLab } from './lab'

const lab = new UpdateLab()
let key: Key
let program: Program
const manifest = 'page/latest.json'
const manifestRequests = () => lab.requests.filter((r) => r === `/${manifest}`).length

const upToDate = () => lab.publishManifest(manifest, { version: '1.2.2', platforms: {} })
const newer = () => {
  const signature = lab.publishRelease('velmora-page-1.3.0', releaseProgram('1.3.0'), key)
  lab.publishManifest(manifest, {
    version: '1.3.0',
    notes: 'Новые отчёты',
    pub_date: '2025-01-15T10:30:00.5+05:00',
    platforms: { 'linux-x86_64': { url: lab.url('velmora-page-1.3.0'), signature } },
  })
}

// The answer as the page sees it, serialised in the page so the key order shows.
let pageChecks = 0
const invokeAsText = (cmd: string) => {
  pageChecks++
  return program.executeAsync<string>(
    `const done = arguments[0]
     window.__VELMORA_INTERNALS__.invoke(${JSON.stringify(cmd)}, {}).then(
       (v) => done('resolved ' + JSON.stringify(v)), (e) => done('rejected ' + (e instanceof Error ? 'Error ' + e.message : e)))`,
  )
}

beforeAll(async () => {
  await lab.start()
  key = lab.makeKey('page')
  upToDate()
  program = await startProgram({
    binary: 'build-test/velmora',
    env: {
      VELMORA_TEST_UPDATE_ENDPOINT: lab.url(manifest),
      VELMORA_TEST_UPDATE_PUBKEY: key.setting,
      VELMORA_TEST_UPDATE_CAINFO: lab.cert,
      // An install would replace this copy, never the program under test.
      VELMORA_TEST_UPDATE_PROGRAM: join(lab.programFolder(), 'velmora'),
    },
  })
})

afterAll(async () => {
  await program?.close()
  lab.stop()
})

it('install_update with no newer release rejects with "No update available"', async () => {
  expect(await invokeAsText('install_update')).toBe('rejected No update available')
})

it('check_for_updates resolves with the sorted UpdateInfo', async () => {
  expect(await invokeAsText('check_for_updates')).toBe(
    'resolved {"available":false,"current_version":"1.2.2","message":"App is up to date"}',
  )
  // Offer a release only once the start-up task has had its one check, so nothing installs.
  const until = Date.now() + 15_000
  while (manifestRequests() < pageChecks + 1 && Date.now() < until) await new Promise((r) => setTimeout(r, 100))
  expect(manifestRequests()).toBe(pageChecks + 1)
  newer()
  expect(await invokeAsText('check_for_updates')).toBe(
    'resolved {"available":true,"body":"Новые отчёты","current_version":"1.2.2","date":"2025-01-15 10:30:00.5 +05:00:00","latest_version":"1.3.0"}',
  )
})
