// The update lab: a loopback HTTPS server with a throw-away certificate, minisign keys and
// signed releases made at test time, and the in-process flow runner.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process'
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs'
import { createServer } from 'node:net'
import { tmpdir } from 'node:os'
import { dirname, join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'

const here = dirname(fileURLToPath(import.meta.url))
export const root = resolve(here, '../..')
export const runnerPath = join(root, 'build-test/tests/native/update/velmora_update_lab')

// The old program: what the install replaces.
export const OLD_PROGRAM = '#!/bin/sh\necho old\n'

// How a release answers the start check before it is installed.
export type StartCheck = 'answers' | 'fails' | 'runs on' | 'answers as another'
const CHECKS: Record<StartCheck, number> = { answers: 0, fails: 1, 'runs on': 2, 'answers as another': 3 }
const built = new Map<string, Buffer>()
let buildFolder: string | undefined

// A release of this machine's kind (an x86-64 program built from release.c) that proves the
// restart: it writes the arguments it was started with beside itself.
export function releaseProgram(version: string, check: StartCheck = 'answers'): Buffer {
  const name = `velmora ${version} linux-x86_64`
  const id = `${name}/${check}`
  let program = built.get(id)
  if (!program) {
    if (!buildFolder) {
      const folder = mkdtempSync(join(tmpdir(), 'velmora-update-releases-'))
      buildFolder = folder
      process.once('exit', () => rmSync(folder, { recursive: true, force: true }))
    }
    const out = join(buildFolder, `release-${built.size}`)
    execFileSync('cc', ['-O1', '-o', out, `-DNAME=${JSON.stringify(name)}`, `-DCHECK=${CHECKS[check]}`, join(here, 'release.c')])
    program = readFileSync(out)
    built.set(id, program)
  }
  return program
}

export interface RunResult {
  code: number | null
  stdout: string[]
  stderr: string[]
}

export interface Key {
  pub: string
  secret: string
  setting: string // base64 of the public key file
  id: string // as minisign prints it
}

export class UpdateLab {
  readonly dir = mkdtempSync(join(tmpdir(), 'velmora-update-lab-'))
  readonly site = join(this.dir, 'site')
  readonly cert = join(this.dir, 'cert.pem')
  requests: string[] = []
  port = 0
  httpPort = 0 // the same files over plain HTTP
  private server?: ChildProcess

  async start(): Promise<void> {
    if (!existsSync(runnerPath)) throw new Error(`${runnerPath} is missing: build the test tree first (make native-test)`)
    mkdirSync(join(this.site, 'slow'), { recursive: true })
    execFileSync('openssl', [
      'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
      '-keyout', join(this.dir, 'key.pem'), '-out', this.cert, '-days', '1', '-subj', '/CN=localhost',
      '-addext', 'subjectAltName=DNS:localhost,IP:127.0.0.1',
    ], { stdio: 'ignore' })
    const server = spawn('/usr/bin/python3', [join(here, 'https_server.py'), this.site, this.cert, join(this.dir, 'key.pem')], {
      stdio: ['ignore', 'pipe', 'inherit'],
    })
    this.server = server
    this.port = await new Promise<number>((ok, fail) => {
      let buffer = ''
      server.once('exit', (code) => fail(new Error(`https server ended with ${code}`)))
      server.stdout!.on('data', (chunk: Buffer) => {
        buffer += chunk.toString()
        let at
        while ((at = buffer.indexOf('\n')) >= 0) {
          const line = buffer.slice(0, at)
          buffer = buffer.slice(at + 1)
          const port = /^port (\d+)$/.exec(line)
          const httpPort = /^http-port (\d+)$/.exec(line)
          if (httpPort) this.httpPort = Number(httpPort[1])
          else if (port) ok(Number(port[1]))
          else if (line.startsWith('GET ')) this.requests.push(line.slice(4))
        }
      })
    })
  }

  stop(): void {
    this.server?.kill()
    rmSync(this.dir, { recursive: true, force: true })
  }

  url(path: string): string {
    return `https://127.0.0.1:${this.port}/${path}`
  }

  httpUrl(path: string): string {
    return `http://127.0.0.1:${this.httpPort}/${path}`
  }

  makeKey(name: string): Key {
    const pub = join(this.dir, `${name}.pub`)
    const secret = join(this.dir, `${name}.key`)
    execFileSync('minisign', ['-G', '-W', '-p', pub, '-s', secret], { stdio: 'ignore' })
    const text = readFileSync(pub, 'utf8')
    return { pub, secret, setting: Buffer.from(text).toString('base64'), id: /public key ([0-9A-F]+)/.exec(text)![1] }
  }

  // Publishes a release file under `path`, signed as the release recipe signs it ("velmora
  // <version> <platform>" as the trusted comment), and returns the text of its .minisig file.
  publishRelease(path: string, bytes: string | Buffer, key: Key,
    options: { legacy?: boolean; version?: string; platform?: string } = {}): string {
    const file = join(this.site, path)
    writeFileSync(file, bytes)
    const comment = `velmora ${options.version ?? '1.3.0'} ${options.platform ?? 'linux-x86_64'}`
    execFileSync('minisign', ['-S', ...(options.legacy ? ['-l'] : []), '-s', key.secret, '-m', file, '-x', `${file}.minisig`, '-t', comment], {
      stdio: 'ignore',
    })
    return readFileSync(`${file}.minisig`, 'utf8')
  }

  publishManifest(path: string, manifest: unknown): void {
    mkdirSync(dirname(join(this.site, path)), { recursive: true })
    writeFileSync(join(this.site, path), typeof manifest === 'string' ? manifest : JSON.stringify(manifest))
  }

  // A folder holding a copy of the old program, for one install.
  programFolder(): string {
    const folder = mkdtempSync(join(this.dir, 'app-'))
    writeFileSync(join(folder, 'velmora'), OLD_PROGRAM)
    chmodSync(join(folder, 'velmora'), 0o755)
    return folder
  }

  // Runs one flow of the in-process runner against this lab; `wrap` is a command line that runs it
  // (the runner and the flow are appended). `deadlines`: "check,download,start" in milliseconds.
  run(flow: string, settings: { endpoint: string; key: Key; program: string; deadlines?: string }, wrap: string[] = []): Promise<RunResult> {
    const [command, ...args] = [...wrap, runnerPath, flow]
    const child = spawn(command, args, {
      env: {
        ...process.env,
        VELMORA_TEST_UPDATE_ENDPOINT: settings.endpoint,
        VELMORA_TEST_UPDATE_PUBKEY: settings.key.setting,
        VELMORA_TEST_UPDATE_CAINFO: this.cert,
        VELMORA_TEST_UPDATE_PROGRAM: join(settings.program, 'velmora'),
        ...(settings.deadlines ? { VELMORA_TEST_UPDATE_DEADLINES: settings.deadlines } : {}),
      },
      stdio: ['ignore', 'pipe', 'pipe'],
    })
    let out = ''
    let err = ''
    child.stdout.on('data', (c: Buffer) => (out += c.toString()))
    child.stderr.on('data', (c: Buffer) => (err += c.toString()))
    const lines = (text: string) => text.split('\n').filter((l) => l !== '')
    // 'close' also waits for a restarted program, which inherits the pipes.
    return new Promise((ok) => child.on('close', (code) => ok({ code, stdout: lines(out), stderr: lines(err) })))
  }
}

// A loopback port that nothing listens on.
export async function closedPort(): Promise<number> {
  const server = createServer()
  await new Promise<void>((ok) => server.listen(0, '127.0.0.1', ok))
  const port = (server.address() as { port: number }).port
  await new Promise<void>((ok) => server.close(() => ok()))
  return port
}

export async function waitForFile(file: string, timeoutMs = 5000): Promise<string | undefined> {
  const end = Date.now() + timeoutMs
  while (Date.now() < end) {
    if (existsSync(file)) {
      const text = readFileSync(file, 'utf8')
      if (text.endsWith('\n')) return text
    }
    await new Promise((r) => setTimeout(r, 50))
  }
  return undefined
}

export const entries = (folder: string) => readdirSync(folder).sort()
