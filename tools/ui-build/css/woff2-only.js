// The web fonts are carried inside the program, and both web views read woff2: keep only that
// source of each @font-face (the icon font also ships eot, ttf and woff). Runs Once, before the
// bundler resolves the url()s, so the dropped files are never emitted.
export const woff2Only = {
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
