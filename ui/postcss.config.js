import { readdirSync, readFileSync, statSync } from 'node:fs'
import path from 'node:path'
import { createRequire } from 'node:module'
import { fileURLToPath } from 'node:url'

// The web fonts are carried inside the program, and both web views read woff2: keep only that
// source of each @font-face (the icon font also ships eot, ttf and woff; Inter also woff).
// Runs Once, before the bundler resolves the url()s, so the dropped files are never emitted.
const keepWoff2Only = {
  postcssPlugin: 'velmora-woff2-only',
  Once(root) {
    root.walkAtRules('font-face', (rule) => {
      rule.walkDecls('src', (decl) => {
        const sources = decl.value.split(/,(?![^(]*\))/).map((part) => part.trim())
        const woff2 = sources.filter((part) => /format\(["']?woff2["']?\)/.test(part))
        if (woff2.length === 0) decl.remove()
        else decl.value = woff2.join(', ')
      })
    })
  },
}

// The icon set's style sheet has a glyph rule for each of its 7,000 icons. Only icons named in
// the interface's own sources (and the kit's aliases) keep theirs, so an icon must be written
// out in full ("mdi-cash-register"), never pieced together at run time.
const uiDir = path.dirname(fileURLToPath(import.meta.url))
const require = createRequire(import.meta.url)
const ICON_NAME = /mdi-[a-z0-9]+(?:-[a-z0-9]+)*/g

function sourceFiles(dir) {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name)
    if (statSync(full).isDirectory()) return name === 'public' ? [] : sourceFiles(full)
    return /\.(vue|ts|js|html)$/.test(name) ? [full] : []
  })
}

function namedIcons() {
  const files = [...sourceFiles(uiDir), require.resolve('vuetify/lib/iconsets/mdi.js')]
  return new Set(files.flatMap((file) => readFileSync(file, 'utf8').match(ICON_NAME) ?? []))
}

const onlyNamedIcons = {
  postcssPlugin: 'velmora-named-icons',
  Once(root) {
    if (!root.source?.input.file?.includes('materialdesignicons')) return
    const used = namedIcons()
    root.walkRules((rule) => {
      const glyph = /^\.(mdi-[a-z0-9-]+)::?before$/.exec(rule.selector)
      if (glyph && !used.has(glyph[1])) rule.remove()
    })
  },
}

// The dev server keeps every glyph: it does not rebuild the icon sheet when a page names a new icon.
export default (ctx) => ({ plugins: ctx.env === 'production' ? [keepWoff2Only, onlyNamedIcons] : [keepWoff2Only] })
