// The print commands run in-process by the native probe program, against the lab.
import { execFile } from 'node:child_process'
import { existsSync } from 'node:fs'
import { resolve } from 'node:path'
import { promisify } from 'node:util'

const run = promisify(execFile)

export const probePath = resolve(process.env.VELMORA_BUILD_DIR ?? 'build', 'tests/native/printer/printer_lab_probe')
export function requireProbe(): void {
  if (!existsSync(probePath)) throw new Error(`${probePath} is missing: build it first (make native)`)
}

export type Answer = { ok: true; value: unknown } | { ok: false; error: string }

export async function probe(env: NodeJS.ProcessEnv, command: string, options?: unknown): Promise<Answer> {
  const args = options === undefined ? [command] : [command, JSON.stringify(options)]
  const { stdout } = await run(probePath, args, { env })
  return JSON.parse(stdout) as Answer
}

/** The job bytes the native side builds for a markup, without printing. */
export async function expectedJob(kind: 'receipt' | 'kitchen', markup: string): Promise<Buffer> {
  const { stdout } = await run(probePath, ['job', kind, markup], { maxBuffer: 64 * 1024 * 1024 })
  return Buffer.from(stdout.trim(), 'hex')
}
