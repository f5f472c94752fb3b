// The three update flows against a real HTTPS server, run in-process by the lab runner.
import { createHash } from 'node:crypto'
import { spawn } from 'node:child_process'
import { chmodSync, existsSync, readFileSync, statSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { closedPort, entries, type Key, OLD_PROGRAM, releaseProgram, UpdateLab, waitForFile } from './lab'

const lab = new UpdateLab()
let key: Key
let otherKey: Key
const release = releaseProgram('1.3.0')
// Larger than the file-size limit the full-disk case runs under (an ELF file ignores what follows it).
const bigRelease = Buffer.concat([release, Buffer.alloc(64 * 1024, 'x')])
const FILE_SIZE_LIMIT = 16 * 1024
// The most bytes a download may hold (the README's bound).
const DOWNLOAD_BOUND = 64 * 1024 * 1024
const legacyRefusal = 'The update\'s signature uses the legacy form "Ed"; only prehashed "ED" signatures are accepted'

// A genuine prehashed signature with its algorithm bytes changed from "ED" to "Ed": the global
// signature does not cover them, and the legacy form would read the signature as one over the
// download itself.
const relabelledLegacy = (signature: string) => {
  const lines = signature.split('\n')
  const raw = Buffer.from(lines[1], 'base64')
  expect(raw.subarray(0, 2).toString()).toBe('ED')
  raw[1] = 'd'.charCodeAt(0)
  lines[1] = raw.toString('base64')
  return lines.join('\n')
}

beforeAll(async () => {
  await lab.start()
  key = lab.makeKey('trusted')
  otherKey = lab.makeKey('other')
  const good = lab.publishRelease('velmora-1.3.0', release, key)
  const legacy = lab.publishRelease('velmora-1.3.0-legacy', release, key, { legacy: true })
  const slow = lab.publishRelease('slow/velmora-1.3.0', release, key)
  const foreign = lab.publishRelease('velmora-1.3.0-other-key', release, otherKey)
  // Signed, then one byte changed.
  const tamperedSignature = lab.publishRelease('velmora-1.3.0-tampered', release, key)
  const tampered = Buffer.from(release)
  tampered[tampered.length - 1] ^= 1
  writeFileSync(join(lab.site, 'velmora-1.3.0-tampered'), tampered)
  // The relabel attack's download: the 64 bytes BLAKE2b-512(release).
  writeFileSync(join(lab.site, 'velmora-1.3.0-hash'), createHash('blake2b512').update(release).digest())
  const big = lab.publishRelease('velmora-1.3.0-big', bigRelease, key)
  // A genuine older release, its signature naming its own version.
  const older = lab.publishRelease('velmora-1.0.0', releaseProgram('1.0.0'), key, { version: '1.0.0' })
  // Genuinely signed files that must not replace the program: the Windows package, signed for its
  // platform; a shell script, an aarch64 program and programs that do not start as they must, each
  // signed for this one.
  const windows = lab.publishRelease('velmora-1.3.0.msi', Buffer.concat([Buffer.from('MZ\x90\0'), Buffer.alloc(300 * 1024, 1)]), key,
    { platform: 'windows-x86_64' })
  const script = lab.publishRelease('velmora-1.3.0-script', '#!/bin/sh\necho velmora 1.3.0 linux-x86_64\n', key)
  const aarch64 = Buffer.from(release)
  aarch64.writeUInt16LE(183, 18) // e_machine: EM_AARCH64
  const arm = lab.publishRelease('velmora-1.3.0-aarch64', aarch64, key)
  const failing = lab.publishRelease('velmora-1.3.0-failing', releaseProgram('1.3.0', 'fails'), key)
  const hanging = lab.publishRelease('velmora-1.3.0-hanging', releaseProgram('1.3.0', 'runs on'), key)
  const misnamed = lab.publishRelease('velmora-1.3.0-misnamed', releaseProgram('1.3.0', 'answers as another'), key)
  const trickled = lab.publishRelease('velmora-1.3.0-trickled', release, key)

  const newer = (file: string, signature: string, extra: object = {}) => ({
    version: '1.3.0',
    notes: 'Быстрее печать чеков',
    pub_date: '2025-01-15T10:30:00Z',
    platforms: {
      'linux-x86_64': { url: file.includes('://') ? file : lab.url(file), signature },
      'windows-x86_64': { url: lab.url('x.msi'), signature },
    },
    ...extra,
  })
  lab.publishManifest('good/latest.json', newer('velmora-1.3.0', good))
  lab.publishManifest('legacy/latest.json', newer('velmora-1.3.0-legacy', legacy))
  lab.publishManifest('relabelled/latest.json', newer('velmora-1.3.0-hash', relabelledLegacy(good)))
  // Each of these would install the genuine release if the refusal were missing.
  lab.publishManifest('http-download/latest.json', newer(lab.httpUrl('velmora-1.3.0'), good))
  lab.publishManifest('redirected-download/latest.json', newer('redirect-http/velmora-1.3.0', good))
  lab.publishManifest('truncated-download/latest.json', newer('truncated/velmora-1.3.0', good))
  lab.publishManifest('big/latest.json', newer('velmora-1.3.0-big', big))
  // The roll-back: the older release offered under a version newer than the running one.
  lab.publishManifest('rollback/latest.json', newer('velmora-1.0.0', older, { version: '9.9.9' }))
  // Bodies past the download bound, announced or not: the signature of the genuine release rides along.
  lab.publishManifest('huge-announced/latest.json', newer(`announced-huge/${DOWNLOAD_BOUND + 1}`, good))
  lab.publishManifest('huge-unannounced/latest.json', newer('endless/', good))
  lab.publishManifest('slow/latest.json', newer('slow/velmora-1.3.0', slow))
  lab.publishManifest('windows-package/latest.json', newer('velmora-1.3.0.msi', windows))
  lab.publishManifest('script/latest.json', newer('velmora-1.3.0-script', script))
  lab.publishManifest('aarch64/latest.json', newer('velmora-1.3.0-aarch64', arm))
  lab.publishManifest('failing/latest.json', newer('velmora-1.3.0-failing', failing))
  lab.publishManifest('hanging/latest.json', newer('velmora-1.3.0-hanging', hanging))
  lab.publishManifest('misnamed/latest.json', newer('velmora-1.3.0-misnamed', misnamed))
  lab.publishManifest('trickled-download/latest.json', newer('trickle/velmora-1.3.0-trickled', trickled))
  // A manifest that takes some 5 s to arrive.
  lab.publishManifest('trickled-manifest/latest.json', newer('velmora-1.3.0', good, { notes: 'x'.repeat(3000) }))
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

const settings = (endpoint: string, deadlines?: string) => ({ endpoint, key, program: lab.programFolder(), deadlines })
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
    ['a manifest still arriving at the check deadline', async () => lab.url('trickle/trickled-manifest/latest.json'),
      `${check}the answer did not come within 2 seconds`],
  ]
  it.each(cases)('%s: every flow reports the service text', async (_, endpoint, error) => {
    const url = await endpoint()
    // A check deadline of 2 s; the download's and the start's as released.
    const deadlines = '2000,600000,10000'
    const [check, install, startup] = await Promise.all(['check', 'install', 'startup'].map((f) => lab.run(f, settings(url, deadlines))))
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
  const installLines = ['Downloading and installing update...', 'Update downloaded, ready to install', 'Update installed, restarting...']
  it.each([
    ['install', 'good', installLines, release],
    ['startup', 'good', ['Update available: 1.2.2 -> 1.3.0', 'Update downloaded', 'Update installed, restarting...'], release],
    // The full-disk case's release, without the file-size limit.
    ['install', 'big', installLines, bigRelease],
  ])('%s (%s release) replaces the program file and starts it again with the same arguments', async (flow, manifest, lines, content) => {
    const s = settings(lab.url(`${manifest}/latest.json`))
    const run = await lab.run(flow, s)
    expect(run).toEqual({ code: 0, stdout: lines, stderr: [] })
    expect(await waitForFile(join(s.program, 'restarted.txt'))).toBe(`${flow}\n`)
    expect(readFileSync(join(s.program, 'velmora')).equals(content)).toBe(true)
    expect(statSync(join(s.program, 'velmora')).mode & 0o777).toBe(0o755)
    expect(entries(s.program)).toEqual(['restarted.txt', 'velmora'])
  })

  interface Refusal {
    manifest: string
    error: () => string
    downloaded: boolean // the download finished before the refusal
    offered?: string // the version the manifest offers, 1.3.0 unless given
    wrap?: () => string[] // runs the runner under this command line
    prepare?: (program: string) => void
    deadlines?: string // "check,download,start" in ms, for the runner
  }
  // The program file must come out of every refusal byte for byte as it was.
  const refused: [string, Refusal][] = [
    ['a tampered byte', { manifest: 'tampered', error: () => "The update's signature does not match its contents", downloaded: true }],
    ['another key', { manifest: 'other-key', error: () => `The update is signed with another key (key id ${otherKey.id}, expected ${key.id})`, downloaded: true }],
    ['a missing release file', { manifest: 'missing-release', error: () => 'Could not download the update: the server answered with status 404', downloaded: false }],
    ['a legacy signature', { manifest: 'legacy', error: () => legacyRefusal, downloaded: true }],
    ['a genuine signature relabelled legacy, over its hash', { manifest: 'relabelled', error: () => legacyRefusal, downloaded: true }],
    ['an http:// download address', {
      manifest: 'http-download',
      error: () => `The release download address must use HTTPS: ${lab.httpUrl('velmora-1.3.0')}`,
      downloaded: false,
    }],
    ['an HTTPS download redirected to http://', {
      manifest: 'redirected-download',
      error: () => `Could not download the update: the server redirected to an address that is not HTTPS: ${lab.httpUrl('velmora-1.3.0')}`,
      downloaded: false,
    }],
    ['a truncated body', { manifest: 'truncated-download', error: () => 'Could not download the update: Transferred a partial file', downloaded: false }],
    ['a genuine older release offered as newer', {
      manifest: 'rollback',
      error: () => 'The update is signed as "velmora 1.0.0 linux-x86_64", not as the offered release "velmora 9.9.9 linux-x86_64"',
      downloaded: true,
      offered: '9.9.9',
    }],
    ['the genuine Windows package put under this platform', {
      manifest: 'windows-package',
      error: () => 'The update is signed as "velmora 1.3.0 windows-x86_64", not as the offered release "velmora 1.3.0 linux-x86_64"',
      downloaded: true,
    }],
    ...(['script', 'aarch64'] as const).map((manifest): [string, Refusal] => [`a signed ${manifest} that is no program of this machine`, {
      manifest,
      error: () => 'The update is not a program for linux-x86_64: its file does not begin with the header of an x86-64 ELF executable',
      downloaded: true,
    }]),
    ['a program that fails its start check', {
      manifest: 'failing',
      error: () => 'The update did not start on this machine: it ended with exit status 3 when started with --self-check',
      downloaded: true,
    }],
    ['a program that answers its start check as another release', {
      manifest: 'misnamed',
      error: () => 'The update answered --self-check with "velmora 1.0.0 linux-x86_64", not with "velmora 1.3.0 linux-x86_64"',
      downloaded: true,
    }],
    ['a program still running at the start deadline', {
      manifest: 'hanging',
      error: () => 'The update did not start on this machine: it did not answer --self-check within 1 second',
      downloaded: true,
      deadlines: '30000,600000,1000',
    }],
    ['a download still arriving at its deadline', {
      manifest: 'trickled-download',
      error: () => 'Could not download the update: the download did not finish within 2 seconds',
      downloaded: false,
      deadlines: '30000,2000,10000',
    }],
    ['a body announced larger than the bound', {
      manifest: 'huge-announced',
      error: () => `Could not download the update: the download is larger than ${DOWNLOAD_BOUND} bytes`,
      downloaded: false,
    }],
    ['an endless body without a length', {
      manifest: 'huge-unannounced',
      error: () => `Could not download the update: the download is larger than ${DOWNLOAD_BOUND} bytes`,
      downloaded: false,
    }],
    // A full disk, for any user: writes past a file-size limit fail as they would on a full disk
    // (SIGXFSZ ignored, so write() reports EFBIG instead of ending the process).
    ['a full disk', {
      manifest: 'big',
      error: () => 'Could not download the update: could not write the download: File too large',
      downloaded: false,
      wrap: () => ['sh', '-c', `trap '' XFSZ; exec prlimit --fsize=${FILE_SIZE_LIMIT} "$0" "$@"`],
    }],
    // Root writes anywhere unless it gives up overriding permissions.
    ['an unwritable program folder', {
      manifest: 'good',
      error: () => 'Could not create the download file in PROGRAM: Permission denied',
      downloaded: false,
      wrap: () => (process.getuid?.() === 0 ? ['setpriv', '--inh-caps=-dac_override,-dac_read_search', '--bounding-set=-dac_override,-dac_read_search'] : []),
      prepare: (program) => chmodSync(program, 0o555),
    }],
  ]
  it.each(refused)('refuses %s: nothing is installed and the download is gone', async (_, refusal) => {
    const endpoint = lab.url(`${refusal.manifest}/latest.json`)
    const [forInstall, forStartup] = [settings(endpoint, refusal.deadlines), settings(endpoint, refusal.deadlines)]
    for (const s of [forInstall, forStartup]) refusal.prepare?.(s.program)
    const wrap = refusal.wrap?.() ?? []
    const [install, startup] = await Promise.all([lab.run('install', forInstall, wrap), lab.run('startup', forStartup, wrap)])
    if (refusal.prepare) for (const s of [forInstall, forStartup]) chmodSync(s.program, 0o700)
    const error = (s: { program: string }) => refusal.error().replace('PROGRAM', s.program)
    expect(install.stdout).toEqual([
      'Downloading and installing update...',
      ...(refusal.downloaded ? ['Update downloaded, ready to install'] : []),
      answer(`rejected Download failed: ${error(forInstall)}`),
    ])
    expect(install.stderr).toEqual([`Failed to download update: ${error(forInstall)}`])
    expect(startup.stdout).toEqual([`Update available: 1.2.2 -> ${refusal.offered ?? '1.3.0'}`, ...(refusal.downloaded ? ['Update downloaded'] : [])])
    expect(startup.stderr).toEqual([`Failed to install update: ${error(forStartup)}`])
    for (const s of [forInstall, forStartup]) {
      expect(entries(s.program)).toEqual(['velmora'])
      expect(readFileSync(join(s.program, 'velmora'), 'utf8')).toBe(OLD_PROGRAM)
      expect(statSync(join(s.program, 'velmora')).mode & 0o777).toBe(0o755)
    }
  })

  it('removes at start what an interrupted download left beside the program, and nothing else', async () => {
    const s = settings(lab.url('current/latest.json'))
    const kept = ['.other.update-AbC123', '.velmora.update-AbC12', 'velmora.update-AbC123']
    for (const name of ['.velmora.update-AbC123', '.velmora.update-zZ9yY8', ...kept]) writeFileSync(join(s.program, name), 'partial')
    // A download in progress in another running copy holds its file's lock.
    const held = join(s.program, '.velmora.update-HeLd12')
    const holder = spawn('flock', ['--exclusive', held, 'sleep', '30'], { stdio: 'ignore' })
    try {
      while (!existsSync(held)) await new Promise((r) => setTimeout(r, 20))
      await new Promise((r) => setTimeout(r, 200))
      const run = await lab.run('startup', s)
      expect(run).toEqual({ code: 0, stdout: ['App is up to date'], stderr: [] })
      expect(entries(s.program)).toEqual([...kept, '.velmora.update-HeLd12', 'velmora'].sort())
    } finally {
      holder.kill()
    }
  })

  it('frees the install slot when a download runs past its deadline', async () => {
    const s = settings(lab.url('trickled-download/latest.json'), '30000,1500,10000')
    const run = await lab.run('install-in-turn', s)
    const late = 'Could not download the update: the download did not finish within 1500 ms'
    expect(run.stdout).toEqual([
      'Downloading and installing update...',
      answer(`rejected Download failed: ${late}`),
      'Downloading and installing update...',
      answer(`rejected Download failed: ${late}`),
    ])
    expect(run.stderr).toEqual([`Failed to download update: ${late}`, `Failed to download update: ${late}`])
    expect(readFileSync(join(s.program, 'velmora'), 'utf8')).toBe(OLD_PROGRAM)
    expect(entries(s.program)).toEqual(['velmora'])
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
