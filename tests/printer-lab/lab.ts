// The printer lab: a private CUPS scheduler on a unix socket in a temporary folder, whose queues
// send their jobs to a loopback listener that keeps every job's bytes.
import { execFile, spawn, type ChildProcess } from 'node:child_process'
import { chmodSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { createServer, type Server, type Socket } from 'node:net'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'

const run = promisify(execFile)

export const CASHBOX = 'VELMORA_CASHBOX'
export const KITCHEN = 'VELMORA_KITCHEN'

export interface PrinterLab {
  /** The scheduler's socket: what CUPS_SERVER must name. */
  socket: string
  /** Environment for a program that prints into the lab. */
  env: NodeJS.ProcessEnv
  /** Bytes of every finished job, in the order the connections closed. */
  jobs: Buffer[]
  addQueue(name: string): Promise<void>
  removeQueue(name: string): Promise<void>
  setDefault(name: string): Promise<void>
  /** Runs a CUPS admin tool (cupsreject, cupsdisable, …) against the lab. */
  admin(tool: string, ...args: string[]): Promise<string>
  /** Jobs the scheduler knows of, finished or not. */
  jobCount(): Promise<number>
  /** Title and document format of every job of a queue, oldest first. */
  jobDetails(queue: string): Promise<{ name: string; format: string }[]>
  waitForJobs(count: number, timeoutMs?: number): Promise<Buffer[]>
  /** Gives the loopback a moment, then returns the jobs received so far. */
  settle(ms?: number): Promise<Buffer[]>
  stop(): Promise<void>
}

function cupsdConfig(dir: string): { conf: string; files: string } {
  const conf = [`Listen ${join(dir, 'cups.sock')}`, 'LogLevel warn', 'Browsing Off', 'WebInterface No',
    'DefaultAuthType None', '<Location />', '  Order allow,deny', '  Allow all', '</Location>',
    // Job names stay readable, so the tests can check the title of each job.
    '<Policy default>', '  JobPrivateAccess all', '  JobPrivateValues none', '  SubscriptionPrivateAccess all',
    '  SubscriptionPrivateValues none', '  <Limit All>', '    Order deny,allow', '  </Limit>', '</Policy>', ''].join('\n')
  const files = [
    `ServerRoot ${join(dir, 'etc')}`, `RequestRoot ${join(dir, 'spool')}`, `TempDir ${join(dir, 'tmp')}`,
    `CacheDir ${join(dir, 'cache')}`, `StateDir ${join(dir, 'state')}`, `AccessLog ${join(dir, 'log', 'access_log')}`,
    `ErrorLog ${join(dir, 'log', 'error_log')}`, `PageLog ${join(dir, 'log', 'page_log')}`,
    `Printcap ${join(dir, 'printcap')}`, 'SystemGroup root', '',
  ].join('\n')
  return { conf, files }
}

function listen(jobs: Buffer[], open: Set<Socket>): Promise<{ server: Server; port: number }> {
  return new Promise((resolve, reject) => {
    const server = createServer((socket) => {
      open.add(socket)
      const parts: Buffer[] = []
      socket.on('data', (chunk) => parts.push(chunk))
      socket.on('close', () => {
        open.delete(socket)
        jobs.push(Buffer.concat(parts))
      })
      socket.on('error', () => socket.destroy())
    })
    server.once('error', reject)
    server.listen(0, '127.0.0.1', () => {
      const address = server.address()
      if (address && typeof address === 'object') resolve({ server, port: address.port })
      else reject(new Error('printer lab: no listener port'))
    })
  })
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

export async function startPrinterLab(options: { queues?: string[]; defaultQueue?: string } = {}): Promise<PrinterLab> {
  const dir = mkdtempSync(join(tmpdir(), 'velmora-printer-lab-'))
  // The socket backend runs as the scheduler's unprivileged user and must reach the spool.
  chmodSync(dir, 0o755)
  for (const sub of ['etc', 'spool', 'tmp', 'cache', 'state', 'log']) mkdirSync(join(dir, sub), { mode: 0o755 })
  const { conf, files } = cupsdConfig(dir)
  writeFileSync(join(dir, 'cupsd.conf'), conf)
  writeFileSync(join(dir, 'cups-files.conf'), files)
  const socket = join(dir, 'cups.sock')
  const getJobsTest = join(dir, 'get-jobs.test')
  writeFileSync(getJobsTest, [
    '{', 'OPERATION Get-Jobs', 'GROUP operation-attributes-tag', 'ATTR charset attributes-charset utf-8',
    'ATTR naturalLanguage attributes-natural-language en', 'ATTR uri printer-uri $uri', 'ATTR keyword which-jobs all',
    'ATTR keyword requested-attributes job-id,job-name,document-format-supplied', '}', '',
  ].join('\n'))

  const jobs: Buffer[] = []
  const open = new Set<Socket>()
  const { server, port } = await listen(jobs, open)
  const cupsd: ChildProcess = spawn('cupsd', ['-f', '-c', join(dir, 'cupsd.conf'), '-s', join(dir, 'cups-files.conf')], {
    stdio: ['ignore', 'ignore', 'pipe'],
  })
  let cupsdErrors = ''
  cupsd.stderr?.on('data', (chunk) => (cupsdErrors += chunk))

  const env: NodeJS.ProcessEnv = { ...process.env, CUPS_SERVER: socket }
  delete env.PRINTER
  delete env.LPDEST
  const admin = async (tool: string, ...args: string[]) => (await run(tool, ['-h', socket, ...args], { env })).stdout

  // Should the test runner end without stop(), the scheduler and its folder go with it.
  const cleanUp = () => {
    if (cupsd.exitCode === null && cupsd.signalCode === null) cupsd.kill('SIGKILL')
    rmSync(dir, { recursive: true, force: true })
  }
  process.once('exit', cleanUp)

  const stop = async () => {
    process.removeListener('exit', cleanUp)
    if (cupsd.exitCode === null && cupsd.signalCode === null) {
      const exited = new Promise((r) => cupsd.once('exit', r))
      cupsd.kill('SIGTERM')
      await Promise.race([exited, sleep(3000)])
      if (cupsd.exitCode === null && cupsd.signalCode === null) cupsd.kill('SIGKILL')
    }
    for (const s of open) s.destroy()
    await new Promise((r) => server.close(r))
    rmSync(dir, { recursive: true, force: true })
  }

  try {
    for (let tries = 0; ; tries++) {
      const { stdout } = await run('lpstat', ['-h', socket, '-r'], { env }).catch((e) => ({ stdout: String(e.stdout ?? '') }))
      if (stdout.includes('scheduler is running')) break
      if (tries > 100 || cupsd.exitCode !== null) throw new Error(`printer lab: cupsd did not start: ${cupsdErrors}`)
      await sleep(50)
    }
    const lab: PrinterLab = {
      socket,
      env,
      jobs,
      addQueue: async (name) => void (await admin('lpadmin', '-p', name, '-E', '-v', `socket://127.0.0.1:${port}`)),
      removeQueue: async (name) => void (await admin('lpadmin', '-x', name)),
      setDefault: async (name) => void (await admin('lpadmin', '-d', name)),
      admin,
      jobCount: async () => {
        const out = await admin('lpstat', '-W', 'all', '-o')
        return out.split('\n').filter((l) => l.trim() !== '').length
      },
      jobDetails: async (queue) => {
        const uri = `ipp://${encodeURIComponent(socket)}/printers/${queue}`
        const { stdout } = await run('ipptool', ['-tv', uri, getJobsTest], { env })
        const names = [...stdout.matchAll(/job-name \(nameWithoutLanguage\) = (.*)/g)].map((m) => m[1])
        const formats = [...stdout.matchAll(/document-format-supplied \(mimeMediaType\) = (.*)/g)].map((m) => m[1])
        return names.map((name, i) => ({ name, format: formats[i] ?? '' }))
      },
      waitForJobs: async (count, timeoutMs = 10_000) => {
        const until = Date.now() + timeoutMs
        while (jobs.length < count && Date.now() < until) await sleep(20)
        return jobs.slice()
      },
      settle: async (ms = 500) => {
        await sleep(ms)
        return jobs.slice()
      },
      stop,
    }
    for (const q of options.queues ?? []) await lab.addQueue(q)
    if (options.defaultQueue) await lab.setDefault(options.defaultQueue)
    return lab
  } catch (error) {
    await stop()
    throw error
  }
}
