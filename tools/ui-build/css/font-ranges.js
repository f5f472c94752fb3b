// A font carried with the interface holds only the characters that its @font-face declares in
// `unicode-range`: the browser asks no other file of it anyway.
import { createRequire } from 'node:module'
import path from 'node:path'
import { subsetFontSource } from './font-subset.js'

/** "U+0100-017F, U+20AC" → every code point named. */
export function codePointsOf(unicodeRange) {
  return unicodeRange.split(',').flatMap((part) => {
    const range = /^\s*U\+([0-9A-F]+)(?:-([0-9A-F]+))?\s*$/i.exec(part)
    if (!range) throw new Error(`font-ranges: cannot read "${part}"`)
    const [from, to] = [Number.parseInt(range[1], 16), Number.parseInt(range[2] ?? range[1], 16)]
    return Array.from({ length: to - from + 1 }, (_, i) => from + i)
  })
}

export const fontsToTheirRanges = {
  postcssPlugin: 'velmora-font-ranges',
  async Once(root) {
    const cssFile = root.source?.input.file ?? ''
    if (!cssFile || cssFile.includes(`${path.sep}node_modules${path.sep}`)) return
    const require = createRequire(cssFile)
    const resolveFile = (file) => (file.startsWith('.') ? path.resolve(path.dirname(cssFile), file) : require.resolve(file))
    const faces = []
    root.walkAtRules('font-face', (face) => faces.push(face))
    for (const face of faces) {
      let range
      face.walkDecls('unicode-range', (decl) => (range = decl.value))
      if (!range) continue
      const sources = []
      face.walkDecls('src', (decl) => sources.push(decl))
      for (const decl of sources) await subsetFontSource(decl, cssFile, codePointsOf(range), resolveFile)
    }
  },
}
