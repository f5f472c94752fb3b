// Drives the real program through WebKitWebDriver (plain WebDriver HTTP, no client library).
//
//   import { startProgram } from '../shell/driver'
//   const program = await startProgram({ env: { CUPS_SERVER: sock } })   // binary defaults to build/velmora
//   try {
//     const v = await program.invoke('get_app_version')      // { ok: true, value: '1.2.2' }
//     const r = await program.invoke('print_receipt', {})    // { ok: false, error: 'invalid args …' }
//     await program.execute('return document.title')         // synchronous script in the page
//     await program.executeAsync('arguments[0](42)')         // asynchronous: call the last argument
//   } finally {
//     await program.close()                                  // deletes the session, ends driver and program
//   }
//
// Every program gets its own WebDriver port and, unless `dataHome` is given, fresh XDG data and cache
// folders, so runs never share storage. Pass the same `dataHome` to a second start to see stored data.
// The program runs with DBUS_SESSION_BUS_ADDRESS=disabled: and needs a display (the system tests run
// under xvfb-run).
import { spawn, type ChildProcess } from 'node:child_process'
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs'
import { createServer } from 'node:net'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'

export interface ProgramOptions {
  binary?: string                 // default: build/velmora of this checkout
  args?: string[]                 // after --automation
  env?: Record<string, string>    // added to the program's environment
  dataHome?: string               // XDG data/cache root to reuse; default a fresh temporary folder
  startTimeoutMs?: number         // default 30 s for the page to be loaded
}

export type InvokeResult = { ok: true; value: unknown } | { ok: false; error: unknown; errorType: string }

export interface Rect { x: number; y: number; width: number; height: number }

export interface Program {
  dataHome: string
  execute<T = unknown>(script: string, ...args: unknown[]): Promise<T>
  executeAsync<T = unknown>(script: string, ...args: unknown[]): Promise<T>
  // The page's own bridge: window.__VELMORA_INTERNALS__.invoke(cmd, args).
  invoke(cmd: string, args?: unknown): Promise<InvokeResult>
  navigate(url: string): Promise<void>
  // Keys as WebDriver key values, e.g. ['\uE03C'] for F12; pressed and released in order.
  pressKeys(keys: string[]): Promise<void>
  windowRect(): Promise<Rect>
  setWindowRect(rect: Partial<Rect>): Promise<Rect>
  // Polls a synchronous script until it returns a truthy value.
  waitFor<T = unknown>(script: string, timeoutMs?: number): Promise<T>
  // Process ids of the program and its web processes (everything the driver started), right now.
  processes(): number[]
  close(): Promise<void>
}

const root = fileURLToPath(new URL('../..', import.meta.url))

export async function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer()
    server.once('error', fail)
    server.listen(0, '127.0.0.1', () => {
      const address = server.address()
      const port = typeof address === 'object' && address ? address.port : 0
      server.close(() => done(port))
    })
  })
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

// Processes started by the driver (the program and its web processes), for the clean-up.
export function descendants(pid: number): number[] {
  const children = new Map<number, number[]>()
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8')
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1])
      children.set(ppid, [...(children.get(ppid) ?? []), Number(entry)])
    } catch {
      // gone meanwhile
    }
  }
  const found: number[] = []
  const walk = (p: number) => (children.get(p) ?? []).forEach((c) => { found.push(c); walk(c) })
  walk(pid)
  return found
}

function alive(pid: number): boolean {
  try {
    process.kill(pid, 0)
    return true
  } catch {
    return false
  }
}

export async function startProgram(options: ProgramOptions = {}): Promise<Program> {
  const binary = resolve(root, options.binary ?? 'build/velmora')
  const ownHome = !options.dataHome
  const dataHome = options.dataHome ?? mkdtempSync(join(tmpdir(), 'velmora-shell-'))
  const port = await freePort()
  const base = `http://127.0.0.1:${port}`
  const driver: ChildProcess = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: {
      ...process.env,
      DBUS_SESSION_BUS_ADDRESS: 'disabled:',
      XDG_DATA_HOME: join(dataHome, 'data'),
      XDG_CACHE_HOME: join(dataHome, 'cache'),
      ...options.env,
    },
    stdio: ['ignore', 'ignore', 'pipe'],
  })
  let driverLog = ''
  driver.stderr?.on('data', (d) => { driverLog += String(d) })

  async function request<T>(method: string, path: string, body?: unknown): Promise<T> {
    const response = await fetch(base + path, {
      method,
      headers: body === undefined ? undefined : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    })
    const answer = (await response.json()) as { value: T & { error?: string; message?: string } }
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${answer.value?.error}: ${answer.value?.message}`)
    return answer.value
  }

  let sessionId = ''
  let closed = false
  const session = (path: string) => `/session/${sessionId}${path}`

  async function close() {
    if (closed) return
    closed = true
    const started = descendants(driver.pid ?? -1)
    if (sessionId) await request('DELETE', session('')).catch(() => undefined)
    for (let i = 0; i < 50 && started.some(alive); i++) await sleep(100)
    for (const pid of started) if (alive(pid)) process.kill(pid, 'SIGKILL')
    driver.kill('SIGTERM')
    if (ownHome) rmSync(dataHome, { recursive: true, force: true })
  }

  try {
    for (let i = 0; ; i++) {
      try {
        await request('GET', '/status')
        break
      } catch (error) {
        if (i > 100) throw new Error(`WebKitWebDriver did not start: ${driverLog || error}`)
        await sleep(50)
      }
    }
    const created = await request<{ sessionId: string }>('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary, args: ['--automation', ...(options.args ?? [])] },
        },
      },
    })
    sessionId = created.sessionId
  } catch (error) {
    await close()
    throw error
  }

  const execute = <T>(script: string, ...args: unknown[]) =>
    request<T>('POST', session('/execute/sync'), { script, args })
  const executeAsync = <T>(script: string, ...args: unknown[]) =>
    request<T>('POST', session('/execute/async'), { script, args })

  async function waitFor<T>(script: string, timeoutMs = 10_000): Promise<T> {
    const until = Date.now() + timeoutMs
    for (;;) {
      const value = await execute<T>(script).catch(() => undefined)
      if (value) return value
      if (Date.now() > until) throw new Error(`timed out waiting for: ${script}`)
      await sleep(50)
    }
  }

  const program: Program = {
    dataHome,
    execute,
    executeAsync,
    invoke: (cmd, args) =>
      executeAsync<InvokeResult>(
        `const [cmd, args, done] = arguments;
         window.__VELMORA_INTERNALS__.invoke(cmd, args === null ? undefined : args).then(
           (value) => done({ ok: true, value: value === undefined ? null : value }),
           (error) => done({ ok: false, error: error instanceof Error ? String(error) : error, errorType: typeof error }))`,
        cmd,
        args === undefined ? null : args,
      ),
    // WebKitWebDriver may answer before the new document has replaced the old one: the old one
    // carries a mark, and the navigation is over once a complete document without it is shown.
    navigate: async (url) => {
      await execute('window.__driverLeaving = true').catch(() => undefined)
      await request('POST', session('/url'), { url })
      await waitFor("return !window.__driverLeaving && document.readyState === 'complete'")
    },
    pressKeys: async (keys) => {
      const actions = keys.flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }])
      await request('POST', session('/actions'), { actions: [{ type: 'key', id: 'keyboard', actions }] })
    },
    windowRect: () => request<Rect>('GET', session('/window/rect')),
    setWindowRect: (rect) => request<Rect>('POST', session('/window/rect'), rect),
    waitFor,
    processes: () => descendants(driver.pid ?? -1),
    close,
  }
  try {
    await waitFor("return document.readyState === 'complete' && location.protocol === 'velmora:'",
      options.startTimeoutMs ?? 30_000)
  } catch (error) {
    await close()
    throw error
  }
  return program
}
