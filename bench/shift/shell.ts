// The real program with a handle on its page, by one of two roads that cannot be taken together:
// WebKitWebDriver (as the system tests drive it) or the engine's remote inspector, which alone can
// take heap snapshots. The engine serves the inspector over HTTP only in place of the inspector
// server that WebDriver's automation session needs, so a run uses one or the other.
import { spawn } from 'node:child_process'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { descendants, freePort, startProgram } from '../../tests/shell/driver'
import { Inspector } from './inspector'
import { webProcess } from './pss'

export interface Shell {
  /** A function body run in the page with `arguments`; its value must be plain data. */
  execute<T = unknown>(script: string, ...args: unknown[]): Promise<T>
  /** As execute, with a callback as the last argument that ends the script. */
  executeAsync<T = unknown>(script: string, ...args: unknown[]): Promise<T>
  waitFor(script: string, timeoutMs?: number): Promise<unknown>
  webPid(): number
  /** A heap snapshot after a full collection; only through the inspector. */
  heapSnapshot?(): Promise<string>
  /** A full collection now; only through the inspector. */
  collect?(): Promise<void>
  /** The engine's memory by category in MB; only through the inspector. */
  memoryCategories?(): Promise<Record<string, number>>
  close(): Promise<void>
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

async function poll(execute: (s: string) => Promise<unknown>, script: string, timeoutMs: number) {
  const until = Date.now() + timeoutMs
  for (;;) {
    const value = await execute(script).catch(() => undefined)
    if (value) return value
    if (Date.now() > until) throw new Error(`timed out waiting for: ${script}`)
    await sleep(50)
  }
}

export async function viaWebDriver(binary: string, env: Record<string, string> = {}): Promise<Shell> {
  const program = await startProgram({ binary: resolve(binary), env })
  return {
    execute: (script, ...args) => program.execute(script, ...args),
    executeAsync: (script, ...args) => program.executeAsync(script, ...args),
    waitFor: (script, timeoutMs = 30_000) => program.waitFor(script, timeoutMs),
    webPid: () => webProcess(program.processes()),
    close: () => program.close(),
  }
}

export async function viaInspector(binary: string, env: Record<string, string> = {}): Promise<Shell> {
  const home = mkdtempSync(join(tmpdir(), 'velmora-shift-'))
  const port = await freePort()
  const program = spawn(resolve(binary), [], {
    env: {
      ...process.env,
      ...env,
      DBUS_SESSION_BUS_ADDRESS: 'disabled:',
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CACHE_HOME: join(home, 'cache'),
      WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${port}`,
    },
    stdio: 'ignore',
    detached: true,
  })
  const close = async () => {
    try {
      process.kill(-program.pid!, 'SIGKILL')
    } catch {
      // already gone
    }
    rmSync(home, { recursive: true, force: true })
  }
  let inspector: Inspector
  try {
    inspector = await Inspector.connect(port)
  } catch (error) {
    await close()
    throw error
  }
  const call = (script: string, args: unknown[]) => `(function () { ${script}\n}).apply(null, ${JSON.stringify(args)})`
  const execute = <T>(script: string, ...args: unknown[]) => inspector.evaluateNow<T>(call(script, args))
  const executeAsync = <T>(script: string, ...args: unknown[]) =>
    inspector.evaluate<T>(`new Promise((done) => { const args = ${JSON.stringify(args)}; args.push(done); (function () { ${script}\n}).apply(null, args) })`)
  await poll((s) => execute(s), "return document.readyState === 'complete' && location.protocol === 'velmora:'", 30_000)
  return {
    execute,
    executeAsync,
    // Polled in the page: a round trip to the inspector for each look would be most of a step's time.
    waitFor: (script, timeoutMs = 30_000) =>
      inspector.evaluate(`new Promise((done, fail) => {
        const until = Date.now() + ${timeoutMs}
        const look = () => {
          let value
          try { value = (function () { ${script}\n})() } catch {}
          if (value) done(value)
          else if (Date.now() > until) fail(new Error(${JSON.stringify(`timed out waiting for: ${script}`)}))
          else setTimeout(look, 20)
        }
        look()
      })`),
    webPid: () => webProcess(descendants(program.pid!)),
    heapSnapshot: () => inspector.heapSnapshot(),
    collect: () => inspector.collect(),
    memoryCategories: () => inspector.memoryCategories(),
    close: async () => {
      inspector.close()
      await close()
    },
  }
}
