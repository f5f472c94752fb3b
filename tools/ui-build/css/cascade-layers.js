// The kit's component styles arrive with each page, after the interface's own; cascade layers,
// not load order, make the interface's restyles win. The kit (and the icon classes that come with
// it) sits in the layer "vuetify". The interface's own rules stay unlayered, so they beat the
// kit's; their !important declarations move to the layer "velmora-important", declared before
// "vuetify", because among important declarations the earlier layer wins.
import path from 'node:path'
import { createRequire } from 'node:module'
import postcss from 'postcss'

const require = createRequire(import.meta.url)
const KIT_DIRS = [path.dirname(require.resolve('vuetify/package.json')), path.dirname(require.resolve('@mdi/font/package.json'))]

const isKitFile = (file) => KIT_DIRS.some((dir) => file.startsWith(dir + path.sep))
const ownFile = (file) => !file.includes(`${path.sep}node_modules${path.sep}`)
const inAtRule = (node, name) => node.parent?.type === 'atrule' && name.test(node.parent.name)

function wrapInLayer(root, name) {
  const layer = postcss.atRule({ name: 'layer', params: name })
  const movable = root.nodes.filter((node) => !(node.type === 'atrule' && ['charset', 'import', 'font-face'].includes(node.name)))
  if (movable.length === 0) return
  movable[0].before(layer)
  for (const node of movable) layer.append(node)
}

function moveImportantsToLayer(root, name) {
  root.walkRules((rule) => {
    if (inAtRule(rule, /keyframes$/) || inAtRule(rule, /^layer$/)) return
    const important = rule.nodes.filter((node) => node.type === 'decl' && node.important)
    if (important.length === 0) return
    const copy = rule.clone({ nodes: [] })
    for (const decl of important) copy.append(decl.clone())
    for (const decl of important) decl.remove()
    rule.after(postcss.atRule({ name: 'layer', params: name, nodes: [copy] }))
    if (!rule.nodes.some((node) => node.type === 'decl')) rule.remove()
  })
}

export const cascadeLayers = {
  postcssPlugin: 'velmora-cascade-layers',
  OnceExit(root) {
    const file = root.source?.input.file ?? ''
    if (isKitFile(file)) wrapInLayer(root, 'vuetify')
    else if (ownFile(file)) moveImportantsToLayer(root, 'velmora-important')
  },
}
