import { cascadeLayers } from '../tools/ui-build/css/cascade-layers.js'
import { fontsToTheirRanges } from '../tools/ui-build/css/font-ranges.js'
import { namedIconsOnly } from '../tools/ui-build/css/named-icons.js'
import { namedKitUtilitiesOnly } from '../tools/ui-build/css/kit-utilities.js'
import { woff2Only } from '../tools/ui-build/css/woff2-only.js'

// The dev server keeps every glyph, character and utility: it does not rebuild those sheets when a page names a new one.
export default (ctx) => ({
  plugins:
    ctx.env === 'production'
      ? [woff2Only, namedIconsOnly, fontsToTheirRanges, namedKitUtilitiesOnly, cascadeLayers]
      : [woff2Only, cascadeLayers],
})
