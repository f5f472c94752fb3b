// A catalogue list names its texts by one key and the frame reads the rest from it: a text missing
// from the catalogue would show its key to the staff, a create button lead nowhere.
import { readFileSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import { messages } from '@/locales'
import { routes } from '@/routes'
import { uiSources } from './uiSources'

type Tree = { [key: string]: string | Tree }
const ru = messages.ru as Tree
const text = (key: string) => key.split('.').reduce<string | Tree | undefined>((node, part) => (typeof node === 'object' ? node[part] : undefined), ru)
const routeNames = new Set<string>()
const gather = (list: readonly { name?: unknown; children?: readonly unknown[] }[]) => {
  for (const route of list) {
    if (typeof route.name === 'string') routeNames.add(route.name)
    if (route.children) gather(route.children as typeof list)
  }
}
gather(routes)

// Each page's frame: its key, and whether it brings its own subtitle, a create button and deletions.
const lists = uiSources()
  .filter((file) => file.endsWith('.vue'))
  .flatMap((file) => {
    const source = readFileSync(file, 'utf8')
    const frame = /<RecordListFrame\b([^>]*)>/s.exec(source)
    if (!frame) return []
    const key = /\stexts="([^"]+)"/.exec(frame[1])?.[1]
    return [{ file, key, subtitle: /\s:subtitle=/.test(frame[1]), creates: /\s:may-create=/.test(frame[1]), deletes: /\bremove:\s*\{/.test(source) }]
  })

describe('the catalogue lists', () => {
  it('each name their key', () => {
    expect(lists.map((list) => list.key)).toContain('products')
    for (const list of lists) expect({ file: list.file, key: typeof list.key }).toEqual({ file: list.file, key: 'string' })
  })

  it.each(lists.map((list) => [list.key, list] as const))('%s has every text its frame reads, and its create page', (key, list) => {
    const wanted = ['title', 'emptyHint', ...(list.subtitle ? [] : ['list']), ...(list.creates ? ['create'] : []), ...(list.deletes ? ['delete', 'deleteConfirm'] : [])]
    for (const name of wanted) expect({ key: `${key}.${name}`, type: typeof text(`${key}.${name}`) }).toEqual({ key: `${key}.${name}`, type: 'string' })
    if (list.deletes) expect(text(`${key}.deleteConfirm`)).toContain('{name}')
    if (list.creates) expect(routeNames.has(`${key}.create`), `${key}.create`).toBe(true)
  })
})
