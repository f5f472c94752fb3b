// The three update flows against a real HTTPS server, run in-process by the lab runner.
import { readFileSync, statSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { closedPort, entries, type Key, OLD_PROGRAM, releaseProgram, UpdateLab, waitForFile } from './lab'

const lab = new UpdateLab()
let key: Key
let otherKey: Key
const release = releaseProgram('1.3.0')

beforeAll(async () => {
  await lab.start()
  key = lab.makeKey('trusted')
  otherKey = lab.makeKey('other')
  const good = lab.publishRelease('velmora-1.3.0', release, key)
  const legacy = lab.publishRelease('velmora-1.3.0-legacy', release, key, true)
  const slow = lab.publishRelease('slow/velmora-1.3.0', release, key)
  const foreign = lab.publishRelease('velmora-1.3.0-other-key', release, otherKey)
  // Signed, then one byte changed.
  const tamperedSignature = lab.publishRelease('velmora-1.3.0-tampered', release, key)
  writeFileSync(join(lab.site, 'velmora-1.3.0-tampered'), release.replace('1.3.0', '1.3.1'))

  const newer = (file: string, signature: string, extra: object = {}) => ({
    version: '1.3.0',
    notes: 'Быстрее печать чеков',
    pub_date: '2025-01-15T10:30:00Z',
    platforms: { 'linux-x86_64': { url: lab.url(file), signature }, 'windows-x86_64': { url: lab.url('x.msi'), signature } },
    ...extra,
  })
  lab.publishManifest('good/latest.json', newer('velmora-1.3.0', good))
  lab.publishManifest('legacy/latest.json', newer('velmora-1.3.0-legacy', legacy))
  lab.publishManifest('slow/latest.json', newer('slow/velmora-1.3.0', slow))
  lab.publishManifest('bare/latest.json', { version: '1.3.0', platforms: { 'linux-x86_64': { url: lab.url('velmora-1.3.0'), signature: good } } })
  lab.publishManifest('current/latest.json', { version: '1.2.2', notes: 'x', platforms: {} })
  lab.publishManifest('prerelease/latest.json', { version: '1.2.2-rc.2', platforms: {} })
  lab.publishManifest('tampered/latest.json', newer('velmora-1.3.0-tampered', tamperedSignature))
  lab.publishManifest('other-key/latest.json', newer('velmora-1.3.0-other-key', foreign))
  lab.publishManifest('missing-release/latest.json', newer('no-such-file', good))
  lab.publishManifest('windows-only/latest.json', { version: '1.3.0', platforms: { 'windows-x86_64': { url: lab.url('x.msi'), signature: good } } })
  lab.publishManifest('not-json/latest.json', '<html>Bad gateway</html>')
})

afterAll(() => lab.stop())

const settings = (endpoint: string) => ({ endpoint, key, program: lab.programFolder() })
const answer = (text: string) => `=> ${text}`

describe('checking', () => {
  it('answers with the release on offer, its notes and date, keys in sorted order', async () => {
    const run = await lab.run('check', settings(lab.url('good/latest.json')))
    expect(run.stderr).toEqual([])
    expect(run.stdout).toEqual([
      'Update available: 1.2.2 -> 1.3.0',
      answer('resolved {"available":true,"body":"Быстрее печать чеков","current_version":"1.2.2","date":"2025-01-15 10:30:00.0 +00:00:00","latest_version":"1.3.0"}'),
    ])
  })

  it('gives an empty body and a null date when the release has neither', async () => {
    const run = await lab.run('check', settings(lab.url('bare/latest.json')))
    expect(run.stdout).toEqual([
      'Update available: 1.2.2 -> 1.3.0',
      answer('resolved {"available":true,"body":"","current_version":"1.2.2","date":null,"latest_version":"1.3.0"}'),
    ])
  })

  it.each(['current', 'prerelease'])('finds the program up to date (%s) in every flow', async (name) => {
    const endpoint = lab.url(`${name}/latest.json`)
    const [check, install, startup] = await Promise.all(['check', 'install', 'startup'].map((f) => lab.run(f, settings(endpoint))))
    expect(check.stdout).toEqual(['App is up to date', answer('resolved {"available":false,"current_version":"1.2.2","message":"App is up to date"}')])
    expect(install.stdout).toEqual([answer('rejected No update available')])
    expect(startup.stdout).toEqual(['App is up to date'])
    for (const run of [check, install, startup]) expect(run.stderr).toEqual([])
  })
})

describe('failed checks', async () => {
  const check = 'Could not fetch a valid release JSON from the remote: '
  const cases: [string, () => Promise<string>, string][] = [
    ['a manifest that is not JSON', async () => lab.url('not-json/latest.json'), `${check}the answer is not JSON`],
    ['404', async () => lab.url('nowhere/latest.json'), `${check}the server answered with status 404`],
    ['a server that does not listen', async () => `https://127.0.0.1:${await closedPort()}/latest.json`, `${check}Couldn't connect to server`],
    ['no entry for this target', async () => lab.url('windows-only/latest.json'), 'Release 1.3.0 has no download for linux-x86_64'],
  ]
  it.each(cases)('%s: every flow reports the service text', async (_, endpoint, error) => {
    const url = await endpoint()
    const [check, install, startup] = await Promise.all(['check', 'install', 'startup'].map((f) => lab.run(f, settings(url))))
    expect(check.stderr).toEqual([`Failed to check for updates: ${error}`])
    expect(check.stdout).toEqual([answer(`rejected Failed to check: ${error}`)])
    expect(install.stderr).toEqual([])
    expect(install.stdout).toEqual([answer(`rejected Check failed: ${error}`)])
    expect(startup.stderr).toEqual([`Failed to check updates: ${error}`])
    expect(startup.stdout).toEqual([])
  })

  it('without a manifest address: the commands reject and the start-up task prints nothing', async () => {
    const error = 'Updater does not have any endpoints set.'
    const [check, install, startup] = await Promise.all(['check', 'install', 'startup'].map((f) => lab.run(f, settings(''))))
    expect(check.stderr).toEqual([`Failed to build updater: ${error}`])
    expect(check.stdout).toEqual([answer(`rejected Failed to build updater: ${error}`)])
    expect(install).toEqual({ code: 0, stdout: [answer(`rejected Updater failed: ${error}`)], stderr: [] })
    expect(startup).toEqual({ code: 0, stdout: [], stderr: [] })
  })
})

describe('installing', () => {
  it.each([
    ['install', 'good', ['Downloading and installing update...', 'Update downloaded, ready to install', 'Update installed, restarting...']],
    ['install', 'legacy', ['Downloading and installing update...', 'Update downloaded, ready to install', 'Update installed, restarting...']],
    ['startup', 'good', ['Update available: 1.2.2 -> 1.3.0', 'Update downloaded', 'Update installed, restarting...']],
  ])('%s (%s signature) replaces the program file and starts it again with the same arguments', async (flow, manifest, lines) => {
    const s = settings(lab.url(`${manifest}/latest.json`))
    const run = await lab.run(flow, s)
    expect(run).toEqual({ code: 0, stdout: lines, stderr: [] })
    expect(await waitForFile(join(s.program, 'restarted.txt'))).toBe(`${flow}\n`)
    expect(readFileSync(join(s.program, 'velmora'), 'utf8')).toBe(release)
    expect(statSync(join(s.program, 'velmora')).mode & 0o777).toBe(0o755)
    expect(entries(s.program)).toEqual(['restarted.txt', 'velmora'])
  })

  const refused: [string, string, () => string, boolean][] = [
    ['a tampered byte', 'tampered', () => "The update's signature does not match its contents", true],
    ['another key', 'other-key', () => `The update is signed with another key (key id ${otherKey.id}, expected ${key.id})`, true],
    ['a missing release file', 'missing-release', () => 'Could not download the update: the server answered with status 404', false],
  ]
  it.each(refused)('refuses %s: nothing is installed and the download is gone', async (_, manifest, errorText, downloaded) => {
    const error = errorText()
    const endpoint = lab.url(`${manifest}/latest.json`)
    const [forInstall, forStartup] = [settings(endpoint), settings(endpoint)]
    const [install, startup] = await Promise.all([lab.run('install', forInstall), lab.run('startup', forStartup)])
    expect(install.stdout).toEqual([
      'Downloading and installing update...',
      ...(downloaded ? ['Update downloaded, ready to install'] : []),
      answer(`rejected Download failed: ${error}`),
    ])
    expect(install.stderr).toEqual([`Failed to download update: ${error}`])
    expect(startup.stdout).toEqual(['Update available: 1.2.2 -> 1.3.0', ...(downloaded ? ['Update downloaded'] : [])])
    expect(startup.stderr).toEqual([`Failed to install update: ${error}`])
    for (const s of [forInstall, forStartup]) {
      expect(entries(s.program)).toEqual(['velmora'])
      expect(readFileSync(join(s.program, 'velmora'), 'utf8')).toBe(OLD_PROGRAM)
    }
  })

  it('starts one installer when two installs are asked for at once', async () => {
    const s = settings(lab.url('slow/latest.json'))
    const before = lab.requests.filter((r) => r === '/slow/velmora-1.3.0').length
    const run = await lab.run('install-twice', s)
    const busy = 'Another update is already being installed'
    expect(run.code).toBe(0)
    expect(run.stdout).toEqual([
      'Downloading and installing update...',
      'Downloading and installing update...',
      answer(`rejected Download failed: ${busy}`),
      'Update downloaded, ready to install',
      'Update installed, restarting...',
    ])
    expect(run.stderr).toEqual([`Failed to download update: ${busy}`])
    expect(lab.requests.filter((r) => r === '/slow/velmora-1.3.0').length - before).toBe(1)
    expect(await waitForFile(join(s.program, 'restarted.txt'))).toBe('install-twice\n')
  })
})
