// Font files cut down at build time (harfbuzz's subsetter, through subset-font) and written to a
// cache folder under the same name, so the bundler emits them with their usual name and hash.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs'
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import subsetFont from 'subset-font'

const cache = fileURLToPath(new URL('../../../node_modules/.cache/velmora-fonts', import.meta.url))
const URL_IN_SRC = /url\(["']?([^"')?#]+)[^"')]*["']?\)/

/**
 * Replaces the font file that the `src` declaration points at (relative to `cssFile`) by a subset
 * holding only `codePoints`, and points the declaration at it.
 */
export async function subsetFontSource(decl, cssFile, codePoints, resolveFile = (file) => path.resolve(path.dirname(cssFile), file)) {
  const source = URL_IN_SRC.exec(decl.value)
  if (!source) return
  const original = resolveFile(source[1])
  const subset = await subsetFont(readFileSync(original), String.fromCodePoint(...codePoints), { targetFormat: 'woff2' })
  mkdirSync(cache, { recursive: true })
  const target = path.join(cache, path.basename(original))
  writeFileSync(target, subset)
  const relative = path.relative(path.dirname(cssFile), target).split(path.sep).join('/')
  decl.value = decl.value.replace(source[0], `url("${relative}")`)
}
