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

/** PSS in MB from smaps_rollup. */
export function pssMb(pid: number): number {
  const line = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').split('\n').find((l) => l.startsWith('Pss:'))
  if (!line) throw new Error(`no Pss in /proc/${pid}/smaps_rollup`)
  return Number(line.split(/\s+/)[1]) / 1024
}
