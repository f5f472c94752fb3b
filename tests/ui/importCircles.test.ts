import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import path from 'node:path'
import { describe, expect, it } from 'vitest'
import { UI_DIR, uiSources } from './uiSources'

// Static imports, type-only ones and re-exports included.
const STATIC_IMPORT = /(?:^|[\n;])\s*(?:import|export)\s+(?:type\s+)?(?:[^'";]*?\sfrom\s+)?['"]([^'"]+)['"]/g
// A lazy `import()` is no circle, since nothing waits for it while the importer is evaluated,
// but it still ties the importer to what it loads: the layers count it.
const LAZY_IMPORT = /\bimport\(\s*['"]([^'"]+)['"]\s*\)/g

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

type ImportGraph = Map<string, string[]>

/** Each module under `root` (where "@/" points) with the modules it imports. */
function importGraph(root: string, pattern: RegExp): ImportGraph {
  return new Map(uiSources(root).map((file) => [file,
    [...scriptOf(file).matchAll(pattern)].map((m) => resolve(root, file, m[1])).filter((f): f is string => f !== null)]))
}

/** Every circle of static imports under `root`, as "a → b → a". */
function importCircles(root: string): string[] {
  const graph = importGraph(root, STATIC_IMPORT)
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

// Highest first. The files at the top of ui/ put the application together and may import
// anything; the catalogues and style sheets are data under core.
const LAYERS = ['pages', 'layouts', 'components', 'composables', 'core'] as const
const BOTTOM_FOLDERS = new Set(['core', 'locales', 'styles'])

function layerOf(relative: string): number {
  const [top] = relative.split(path.sep)
  if (!relative.includes(path.sep)) return -1
  if (BOTTOM_FOLDERS.has(top)) return LAYERS.indexOf('core')
  const layer = LAYERS.indexOf(top as (typeof LAYERS)[number])
  if (layer < 0) throw new Error(`${relative}: a folder of no layer`)
  return layer
}

const pageArea = (relative: string): string | null => {
  const parts = relative.split(path.sep)
  return parts[0] === 'pages' && parts.length > 2 ? parts[1] : null
}

/** Every import, lazy ones included, that reaches a higher layer or another page area, as "a → b". */
function layerBreaks(root: string): string[] {
  const graph = new Map<string, Set<string>>()
  for (const pattern of [STATIC_IMPORT, LAZY_IMPORT])
    for (const [file, targets] of importGraph(root, pattern)) graph.set(file, new Set([...(graph.get(file) ?? []), ...targets]))
  const breaks: string[] = []
  for (const [file, targets] of graph) {
    const from = path.relative(root, file)
    for (const target of targets) {
      const to = path.relative(root, target)
      // the build's own tools, outside the interface
      if (to.startsWith('..')) continue
      const upward = layerOf(to) < layerOf(from)
      const area = pageArea(from)
      const acrossAreas = area !== null && pageArea(to) !== null && pageArea(to) !== area
      if (upward || acrossAreas) breaks.push(`${from} → ${to}`)
    }
  }
  return breaks.sort()
}

function withTree(files: Record<string, string>, check: (root: string) => void): void {
  const root = mkdtempSync(path.join(tmpdir(), 'velmora-imports-'))
  try {
    for (const [name, text] of Object.entries(files)) {
      mkdirSync(path.dirname(path.join(root, name)), { recursive: true })
      writeFileSync(path.join(root, name), text)
    }
    check(root)
  } finally {
    rmSync(root, { recursive: true, force: true })
  }
}

describe('import circles', () => {
  it('are found through type imports, re-exports and .vue scripts, not through lazy imports', () => {
    withTree(
      {
        'core/sales.ts': "import type { Debt } from './debts'\nexport interface Sale { debt: Debt }\n",
        'core/debts.ts': "import type {\n  Sale,\n} from '@/core/sales'\nexport interface Debt { sale: Sale }\n",
        'core/index.ts': "export { router } from './router'\n",
        'core/router.ts': "export const router = { page: () => import('@/Page.vue') }\n",
        'Page.vue': "<script setup lang=\"ts\">\nimport { router } from '@/core'\n</script>\n<template><div /></template>\n",
        'Widget.vue': "<script setup lang=\"ts\">\nimport Other from './Other.vue'\n</script>\n",
        'Other.vue': "<script setup lang=\"ts\">\nimport Widget from '@/Widget.vue'\n</script>\n",
      },
      (root) =>
        expect(importCircles(root).sort()).toEqual(['Other.vue → Widget.vue → Other.vue', 'core/debts.ts → core/sales.ts → core/debts.ts']),
    )
  })

  it('do not exist in the interface', () => {
    expect(importCircles(UI_DIR)).toEqual([])
  })
})

describe('layers', () => {
  it('are broken by an import upward, lazy or type-only, and by one page area reaching another', () => {
    withTree(
      {
        // allowed: downward, within one area, and the application's own files at the top
        'main.ts': "import { router } from './router'\nimport '@/styles/main.css'\n",
        'router.ts': "export const routes = [() => import('@/pages/sales/SalesPage.vue')]\n",
        'styles/main.css': 'body {}\n',
        'pages/sales/SalesPage.vue': "<script setup lang=\"ts\">\nimport { query } from './query'\nimport Frame from '@/layouts/Frame.vue'\n</script>\n",
        'pages/sales/query.ts': "import { dayRange } from '@/core/days'\nexport const query = dayRange\n",
        'layouts/Frame.vue': "<script setup lang=\"ts\">\nimport Switcher from '@/components/Switcher.vue'\n</script>\n",
        'components/Switcher.vue': "<script setup lang=\"ts\">\nimport { useThing } from '@/composables/useThing'\n</script>\n",
        'composables/useThing.ts': "import { ru } from '@/locales/ru'\nexport const useThing = () => ru\n",
        'locales/ru.ts': 'export const ru = {}\n',
        'core/days.ts': 'export const dayRange = () => null\n',
        // broken
        'core/routes.ts': "export const routes = [() => import('@/pages/sales/SalesPage.vue')]\n",
        'core/store.ts': "import type { Frame } from '../layouts/frameTypes'\nexport type S = Frame\n",
        'layouts/frameTypes.ts': "import { query } from '@/pages/sales/query'\nexport type Frame = typeof query\n",
        'components/Dates.vue': "<script setup lang=\"ts\">\nimport Frame from '@/layouts/Frame.vue'\n</script>\n",
        'composables/useList.ts': "export { default } from '@/components/Switcher.vue'\n",
        'pages/cashbox/list.ts': "import { query } from '../sales/query'\nexport const list = query\n",
      },
      (root) =>
        expect(layerBreaks(root)).toEqual([
          'components/Dates.vue → layouts/Frame.vue',
          'composables/useList.ts → components/Switcher.vue',
          'core/routes.ts → pages/sales/SalesPage.vue',
          'core/store.ts → layouts/frameTypes.ts',
          'layouts/frameTypes.ts → pages/sales/query.ts',
          'pages/cashbox/list.ts → pages/sales/query.ts',
        ]),
    )
  })

  it('hold in the interface', () => {
    expect(layerBreaks(UI_DIR)).toEqual([])
  })
})
