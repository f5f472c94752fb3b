// @vitest-environment node
import { existsSync, readdirSync, readFileSync } from 'node:fs'
import path from 'node:path'
import { pathToFileURL } from 'node:url'
import { describe, expect, it } from 'vitest'
import { createI18n } from 'vue-i18n'
import { messages } from '@/locales'

// The release carries the catalogues compiled by vue-i18n's build plugin and no message compiler;
// a compiled text must read as its source does when compiled in the page.
const assets = path.resolve(__dirname, '../../dist/assets')

type Tree = { [key: string]: string | Tree }

function leaves(tree: Tree, prefix = ''): [string, string][] {
  return Object.entries(tree).flatMap(([key, value]) => {
    const full = prefix ? `${prefix}.${key}` : key
    return typeof value === 'string' ? [[full, value] as [string, string]] : leaves(value, full)
  })
}

function builtChunk(code: string): string {
  expect(existsSync(assets), 'build the interface first (make ui)').toBe(true)
  const found = readdirSync(assets).filter((name) => new RegExp(`^${code}-[\\w-]+\\.js$`).test(name))
  expect(found, `the chunk of ${code}`).toHaveLength(1)
  return path.join(assets, found[0])
}

describe('the built catalogues', () => {
  it.each(Object.keys(messages))('%s reads as its source, placeholders filled', async (code) => {
    const source = messages[code as keyof typeof messages]
    const built = (await import(pathToFileURL(builtChunk(code)).href)).default
    expect(Object.values(built).every((group) => typeof group === 'object')).toBe(true)
    const i18n = createI18n({ legacy: false, locale: 'source', missingWarn: false, fallbackWarn: false, messages: {} })
    i18n.global.setLocaleMessage('source', source)
    i18n.global.setLocaleMessage('built', built)
    const read = (locale: 'source' | 'built', key: string, params: Record<string, string>) => i18n.global.t(key, params, { locale })
    for (const [key, text] of leaves(source as Tree)) {
      const params = Object.fromEntries([...text.matchAll(/\{(\w+)\}/g)].map(([, name]) => [name, `[${name} value]`]))
      expect({ key, text: read('built', key, params) }).toEqual({ key, text: read('source', key, params) })
    }
  })

  it('leave the message compiler out of every script', () => {
    expect(existsSync(assets), 'build the interface first (make ui)').toBe(true)
    // Both strings live only in the compiler's code generator.
    const carrying = readdirSync(assets)
      .filter((name) => name.endsWith('.js'))
      .filter((name) => /function __msg__|message\.intl/.test(readFileSync(path.join(assets, name), 'utf8')))
    expect(carrying).toEqual([])
  })
})
