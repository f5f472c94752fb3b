// The icon set's style sheet has a glyph rule for each of its 7,000 icons, and its font a glyph
// for each. Only icons named in the interface's own sources (and the kit's aliases) keep their
// rule, and the font is cut down to their glyphs; so an icon must be written out in full
// ("mdi-cash-register"), never pieced together at run time.
import { createRequire } from 'node:module'
import { subsetFontSource } from './font-subset.js'
import { sourceTexts } from './sources.js'

const require = createRequire(import.meta.url)
const ICON_NAME = /mdi-[a-z0-9]+(?:-[a-z0-9]+)*/g
const GLYPH_RULE = /^\.(mdi-[a-z0-9-]+)::?before$/

export function namedIcons() {
  const texts = sourceTexts([require.resolve('vuetify/lib/iconsets/mdi.js')])
  return new Set(texts.flatMap((text) => text.match(ICON_NAME) ?? []))
}

// `content: "\F01C9"` → 0xF01C9
function codePointOf(rule) {
  let point
  rule.walkDecls('content', (decl) => {
    const escaped = /^["']\\([0-9a-fA-F]+)["']$/.exec(decl.value.trim())
    if (escaped) point = Number.parseInt(escaped[1], 16)
  })
  return point
}

export const namedIconsOnly = {
  postcssPlugin: 'velmora-named-icons',
  async Once(root) {
    const cssFile = root.source?.input.file
    if (!cssFile?.includes('materialdesignicons')) return
    const used = namedIcons()
    const codePoints = new Set()
    root.walkRules((rule) => {
      const glyph = GLYPH_RULE.exec(rule.selector)
      if (!glyph) return
      if (!used.has(glyph[1])) return rule.remove()
      const point = codePointOf(rule)
      if (point !== undefined) codePoints.add(point)
    })
    const sources = []
    root.walkAtRules('font-face', (face) => face.walkDecls('src', (decl) => sources.push(decl)))
    for (const decl of sources) await subsetFontSource(decl, cssFile, [...codePoints])
  },
}
