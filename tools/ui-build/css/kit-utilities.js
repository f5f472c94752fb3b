// The kit's main style sheet defines every utility class in every breakpoint and every colour of
// its palette (two thirds of it). The release keeps a utility only when the interface can ask for
// it: its name is written in the interface's sources or in the kit's own code, or it is one that a
// component composes from a property value written there (color="grey" → bg-grey, text-grey;
// rounded="lg" → rounded-lg; align="center" → align-center).
import { createRequire } from 'node:module'
import { readdirSync, statSync } from 'node:fs'
import path from 'node:path'
import { readTexts, sourceTexts, wordsIn } from './sources.js'

const require = createRequire(import.meta.url)
const kitDir = path.dirname(require.resolve('vuetify/package.json'))

// Families of the kit's utilities; transitions and the like are left alone.
const UTILITY_FAMILIES = new Set(['bg', 'text', 'border', 'rounded', 'elevation', 'position', 'align', 'justify',
  'flex', 'order', 'd', 'float', 'w', 'h', 'opacity', 'hidden', 'cursor', 'overflow', 'font', 'pointer', 'fill',
  'top', 'bottom', 'left', 'right', 'ga', 'gr', 'gc',
  'ma', 'mx', 'my', 'mt', 'mb', 'ml', 'mr', 'ms', 'me', 'pa', 'px', 'py', 'pt', 'pb', 'pl', 'pr', 'ps', 'pe'])
// Families whose classes the kit's components compose from a property's value.
const COMPOSED_FAMILIES = ['bg', 'text', 'border', 'rounded', 'elevation', 'position', 'align', 'justify']
const UTILITY_SELECTOR = /^(?:\.v-locale--is-(?:rtl|ltr) )?\.([a-z][a-z0-9-]*)(?:::?[a-z-]+)?$/

function kitScripts(dir = path.join(kitDir, 'lib')) {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name)
    if (statSync(full).isDirectory()) return kitScripts(full)
    return name.endsWith('.js') ? [full] : []
  })
}

function namedClasses() {
  const own = wordsIn(sourceTexts())
  const named = new Set([...own, ...wordsIn(readTexts(kitScripts()))])
  for (const family of COMPOSED_FAMILIES) for (const word of own) named.add(`${family}-${word}`)
  return named
}

// Utilities set their values !important (typography classes only some of them).
const isUtility = (rule) => rule.nodes.some((node) => node.type === 'decl' && node.important)

export const namedKitUtilitiesOnly = {
  postcssPlugin: 'velmora-named-kit-utilities',
  Once(root) {
    const file = root.source?.input.file ?? ''
    if (!file.startsWith(path.join(kitDir, 'lib', 'styles'))) return
    const named = namedClasses()
    root.walkRules((rule) => {
      if (!isUtility(rule)) return
      const kept = rule.selectors.filter((selector) => {
        const utility = UTILITY_SELECTOR.exec(selector)
        return !utility || !UTILITY_FAMILIES.has(utility[1].split('-')[0]) || named.has(utility[1])
      })
      if (kept.length === 0) rule.remove()
      else if (kept.length < rule.selectors.length) rule.selectors = kept
    })
    root.walkAtRules('media', (media) => {
      if (!media.nodes?.length) media.remove()
    })
  },
}
