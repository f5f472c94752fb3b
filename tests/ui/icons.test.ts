// @vitest-environment node
import { existsSync, readdirSync, readFileSync } from 'node:fs'
import { createRequire } from 'node:module'
import path from 'node:path'
import { convert } from 'fontverter'
import * as harfbuzz from 'harfbuzzjs'
import { describe, expect, it } from 'vitest'
import { UI_DIR, uiSources } from './uiSources'

// The release keeps only the glyph rules and font glyphs of icons named in full in ui/
// (tools/ui-build/css/named-icons.js); a name pieced together at run time would show as an empty box.
const ui = UI_DIR
const dist = path.resolve(__dirname, '../../dist/assets')

describe('icon names', () => {
  it('are written out in full everywhere in the interface', () => {
    const pieced = /(['"`]mdi-['"`]?\s*\+)|(`[^`]*mdi-[a-z0-9-]*\$\{)/
    const offenders = uiSources(ui).filter((file) => pieced.test(readFileSync(file, 'utf8')))
    expect(offenders.map((file) => path.relative(ui, file))).toEqual([])
  })
})

describe('the built icon font', () => {
  it('draws every icon the interface and the kit name', async () => {
    expect(existsSync(dist), 'build the interface first (make ui)').toBe(true)
    const assets = readdirSync(dist)
    // Minified, a glyph rule reads .mdi-name:before{content:"<the character>"}.
    const glyphs = new Map<string, number>()
    for (const sheet of assets.filter((name) => name.endsWith('.css')))
      for (const rule of readFileSync(path.join(dist, sheet), 'utf8').matchAll(/\.(mdi-[a-z0-9-]+):+before\{content:"([^"]+)"\}/g))
        glyphs.set(rule[1], rule[2].codePointAt(0)!)
    const fontFile = assets.filter((name) => /^materialdesignicons-webfont-.*\.woff2$/.test(name))
    expect(fontFile).toHaveLength(1)
    const face = new harfbuzz.Face(new harfbuzz.Blob(await convert(readFileSync(path.join(dist, fontFile[0])), 'truetype')))
    const drawn = new Set(face.collectUnicodes())

    const kitAliases = createRequire(import.meta.url).resolve('vuetify/lib/iconsets/mdi.js')
    const named = new Set([...uiSources(ui), kitAliases].flatMap((file) => readFileSync(file, 'utf8').match(/mdi-[a-z0-9]+(?:-[a-z0-9]+)*/g) ?? []))
    expect([...named].filter((name) => !glyphs.has(name)), 'named icons without a glyph rule').toEqual([])
    expect([...glyphs].filter(([, point]) => !drawn.has(point)).map(([name]) => name), 'glyph rules the font cannot draw').toEqual([])
    // Nothing else of the 7,000 glyphs travels.
    expect(drawn.size).toBeLessThanOrEqual(glyphs.size)
  })
})
