import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import path from 'node:path'
import { describe, expect, it } from 'vitest'

// Static imports, type-only ones and re-exports included; a lazy `import()` (the route table's pages)
// is no circle, since nothing waits for it while the importer is evaluated.
const STATIC_IMPORT = /(?:^|[\n;])\s*(?:import|export)\s+(?:type\s+)?(?:[^'";]*?\sfrom\s+)?['"]([^'"]+)['"]/g

function modules(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name)
    if (statSync(full).isDirectory()) return modules(full)
    return /\.(ts|vue)$/.test(name) && !name.endsWith('.d.ts') ? [full] : []
  })
}

function scriptOf(file: string): string {
  const text = readFileSync(file, 'utf8')
  if (!file.endsWith('.vue')) return text
  return [...text.matchAll(/<script[^>]*>([\s\S]*?)<\/script>/g)].map((block) => block[1]).join('\n')
}

function resolve(root: string, from: string, specifier: string): string | null {
  const base = specifier.startsWith('@/') ? path.join(root, specifier.slice(2))
    : specifier.startsWith('.') ? path.resolve(path.dirname(from), specifier) : null
  if (!base) return null
  const found = [base, `${base}.ts`, `${base}.vue`, path.join(base, 'index.ts')].find((candidate) => {
    try {
      return statSync(candidate).isFile()
    } catch {
      return false
    }
  })
  return found ?? null
}

/** Every circle of static imports under `root` (where "@/" points), as "a → b → a". */
function importCircles(root: string): string[] {
  const graph = new Map(modules(root).map((file) => [file,
    [...scriptOf(file).matchAll(STATIC_IMPORT)].map((m) => resolve(root, file, m[1])).filter((f): f is string => f !== null)]))
  const state = new Map<string, 'open' | 'done'>()
  const trail: string[] = []
  const circles: string[] = []
  const visit = (file: string) => {
    state.set(file, 'open')
    trail.push(file)
    for (const next of graph.get(file) ?? []) {
      if (state.get(next) === 'open') circles.push([...trail.slice(trail.indexOf(next)), next].map((f) => path.relative(root, f)).join(' → '))
      else if (!state.has(next)) visit(next)
    }
    trail.pop()
    state.set(file, 'done')
  }
  for (const file of graph.keys()) if (!state.has(file)) visit(file)
  return circles
}

describe('import circles', () => {
  it('are found through type imports, re-exports and .vue scripts, not through lazy imports', () => {
    const root = mkdtempSync(path.join(tmpdir(), 'velmora-imports-'))
    try {
      mkdirSync(path.join(root, 'core'))
      const files: Record<string, string> = {
        'core/sales.ts': "import type { Debt } from './debts'\nexport interface Sale { debt: Debt }\n",
        'core/debts.ts': "import type {\n  Sale,\n} from '@/core/sales'\nexport interface Debt { sale: Sale }\n",
        'core/index.ts': "export { router } from './router'\n",
        'core/router.ts': "export const router = { page: () => import('@/Page.vue') }\n",
        'Page.vue': "<script setup lang=\"ts\">\nimport { router } from '@/core'\n</script>\n<template><div /></template>\n",
        'Widget.vue': "<script setup lang=\"ts\">\nimport Other from './Other.vue'\n</script>\n",
        'Other.vue': "<script setup lang=\"ts\">\nimport Widget from '@/Widget.vue'\n</script>\n",
      }
      for (const [name, text] of Object.entries(files)) writeFileSync(path.join(root, name), text)
      expect(importCircles(root).sort()).toEqual(['Other.vue → Widget.vue → Other.vue', 'core/debts.ts → core/sales.ts → core/debts.ts'])
    } finally {
      rmSync(root, { recursive: true, force: true })
    }
  })

  it('do not exist in the interface', () => {
    expect(importCircles(path.resolve(__dirname, '../../ui'))).toEqual([])
  })
})
