// The web process's proportional set size: the one process of the program that draws the page.
import { readFileSync } from 'node:fs'

const WEB_PROCESS = 'WebKitWebProces' // the kernel keeps 15 characters of a command name

export function webProcess(pids: number[]): number {
  const found = pids.filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/comm`, 'utf8').trim() === WEB_PROCESS
    } catch {
      return false
    }
  })
  if (found.length !== 1) throw new Error(`expected one web process among ${pids.join(', ')}, found ${found.length}`)
  return found[0]
}

export type Reading = {
  /** PSS in MB */
  pss: number
  /**
   * PSS without file-backed pages, in MB: what a page can keep is anonymous or shared memory, while
   * the share of the program's libraries moves as other processes on the machine map them too.
   */
  kept: number
}

/** PSS from smaps_rollup, whole and without its file-backed pages. */
export function readMemory(pid: number): Reading {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8')
  const field = (name: string) => {
    const line = rollup.split('\n').find((l) => l.startsWith(`${name}:`))
    if (!line) throw new Error(`no ${name} in /proc/${pid}/smaps_rollup`)
    return Number(line.split(/\s+/)[1]) / 1024
  }
  return { pss: field('Pss'), kept: field('Pss_Anon') + field('Pss_Shmem') }
}
