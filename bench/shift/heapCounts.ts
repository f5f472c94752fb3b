// Script objects by constructor in one of the engine's heap snapshots (the inspector's JSON: each node
// is id, size, index of its class name, flags), and what grew between two.
import { mkdirSync, writeFileSync } from 'node:fs'
import { dirname } from 'node:path'

export type Counts = { byName: Map<string, { count: number; bytes: number }>; totalCount: number; totalBytes: number }

const NODE_FIELDS = 4

export function countByConstructor(snapshotJson: string): Counts {
  const snapshot = JSON.parse(snapshotJson) as { nodes: number[]; nodeClassNames: string[] }
  const byName = new Map<string, { count: number; bytes: number }>()
  let totalBytes = 0
  for (let i = 0; i < snapshot.nodes.length; i += NODE_FIELDS) {
    const size = snapshot.nodes[i + 1]
    const name = snapshot.nodeClassNames[snapshot.nodes[i + 2]]
    const entry = byName.get(name) ?? { count: 0, bytes: 0 }
    entry.count++
    entry.bytes += size
    byName.set(name, entry)
    totalBytes += size
  }
  return { byName, totalCount: snapshot.nodes.length / NODE_FIELDS, totalBytes }
}

export function growth(from: Counts, to: Counts) {
  const names = new Set([...from.byName.keys(), ...to.byName.keys()])
  return [...names]
    .map((name) => {
      const a = from.byName.get(name) ?? { count: 0, bytes: 0 }
      const b = to.byName.get(name) ?? { count: 0, bytes: 0 }
      return { name, count: b.count - a.count, bytes: b.bytes - a.bytes, before: a.count, after: b.count }
    })
    .filter((g) => g.count !== 0 || g.bytes !== 0)
    .sort((x, y) => y.count - x.count || y.bytes - x.bytes)
}

/** Every constructor's count and bytes at both moments, the most grown first. */
export function writeCounts(file: string, from: Counts, to: Counts, fromName: string, toName: string) {
  mkdirSync(dirname(file), { recursive: true })
  const header = `constructor\tcount at ${fromName}\tcount at ${toName}\tgrowth\tbytes growth`
  const rows = growth(from, to).map((g) => `${g.name}\t${g.before}\t${g.after}\t${g.count}\t${g.bytes}`)
  writeFileSync(file, [header, ...rows].join('\n') + '\n')
}
