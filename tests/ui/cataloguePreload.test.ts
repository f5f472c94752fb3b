// @vitest-environment node
import { existsSync, readFileSync } from 'node:fs'
import path from 'node:path'
import { describe, expect, it } from 'vitest'
import { messages } from '@/locales'
import { LOCALE_STORAGE_KEY } from '@/core/storageKeys'
import { preloadScript } from '../../tools/ui-build/catalogue-preload'

const FILES = { ru: '/assets/ru-a.js', uz_latin: '/assets/uz_latin-b.js', uz_cyrillic: '/assets/uz_cyrillic-c.js' }

/** Runs a start-page script against a stored choice; answers the links it added to the head. */
function run(script: string, stored: () => string | null) {
  const links: { rel: string; href: string; crossOrigin: string | null }[] = []
  const document = {
    createElement: () => ({ rel: '', href: '', crossOrigin: null }),
    head: { appendChild: (link: (typeof links)[number]) => links.push(link) },
  }
  const localStorage = { getItem: (key: string) => (key === LOCALE_STORAGE_KEY ? stored() : null) }
  new Function('document', 'localStorage', script)(document, localStorage)
  return links
}

describe('the start page preloads the stored language catalogue', () => {
  it.each([
    ['ru', FILES.ru],
    ['uz_latin', FILES.uz_latin],
    ['uz_cyrillic', FILES.uz_cyrillic],
    // As the interface does: a code without a catalogue, or none, shows Russian.
    ['en', FILES.ru],
    ['', FILES.ru],
    [null, FILES.ru],
    ['__proto__', FILES.ru],
    ['hasOwnProperty', FILES.ru],
  ])('stored %j: one module preload of %s', (stored, file) => {
    expect(run(preloadScript(FILES, LOCALE_STORAGE_KEY, 'ru'), () => stored)).toEqual([
      { rel: 'modulepreload', href: file, crossOrigin: '' },
    ])
  })

  it('takes the fallback when storage cannot be read', () => {
    const refused = () => {
      throw new Error('SecurityError')
    }
    expect(run(preloadScript(FILES, LOCALE_STORAGE_KEY, 'ru'), refused).map((link) => link.href)).toEqual([FILES.ru])
  })

  it('the built start page names the built catalogue of every language', () => {
    const dist = path.resolve(__dirname, '../../dist')
    expect(existsSync(path.join(dist, 'index.html')), 'build the interface first (make ui)').toBe(true)
    const html = readFileSync(path.join(dist, 'index.html'), 'utf8')
    const files = JSON.parse(/var files = (\{[^}]*\});/.exec(html)?.[1] ?? 'null') as Record<string, string> | null
    expect(Object.keys(files ?? {}).sort()).toEqual(Object.keys(messages).sort())
    for (const [code, file] of Object.entries(files ?? {})) {
      expect(file).toMatch(new RegExp(`^/assets/${code}-[\\w-]+\\.js$`))
      expect(existsSync(path.join(dist, file)), file).toBe(true)
    }
  })
})
