// Scripts the system tests run in the real program's page.

// The built interface calls the service origin it was built with; in the page, requests to any
// "/api/" path off the page's origin go to this run's stand-in service instead (arguments[0]).
// It holds until the next full page load: move on through the interface's own links.
export const REDIRECT_API = `
  const service = arguments[0]
  const target = (url) => {
    const u = new URL(url, location.href)
    return u.origin !== location.origin && u.pathname.startsWith('/api/') ? service + u.pathname + u.search : url
  }
  const open = XMLHttpRequest.prototype.open
  XMLHttpRequest.prototype.open = function (method, url, ...rest) { return open.call(this, method, target(String(url)), ...rest) }
  const fetchOriginal = window.fetch
  window.fetch = (input, init) => fetchOriginal(typeof input === 'string' ? target(input) : input, init)
`

export const CLICK = `document.querySelector(arguments[0]).click()`

/**
 * Every text of the areas arguments[0] (selectors) that a person cannot read whole, as
 * {kind, at, text}: a field whose text is longer than its box; a text that sticks out of its
 * button, chip, badge or table cell, or lies beyond the edge of a box that clips it (sideways
 * always: a table that scrolls sideways hides its cells; up and down only until the first area
 * that scrolls that way); a text ending in an ellipsis; a word broken over two lines; and an
 * amount written against a currency word of arguments[1] with no blank between.
 */
export const UNCUT = `
  const [areas, currencies] = arguments
  const found = []
  const styles = new Map()
  const styleOf = (el) => styles.get(el) ?? styles.set(el, getComputedStyle(el)).get(el)
  const seen = (el) => el.getClientRects().length > 0 &&
    (el.checkVisibility ? el.checkVisibility({ opacityProperty: true, visibilityProperty: true }) : getComputedStyle(el).visibility !== 'hidden')
  const at = (el) => {
    const test = el.closest('[data-test]')?.getAttribute('data-test') ?? ''
    const kit = typeof el.className === 'string' ? el.className.split(/\\s+/).find((c) => /^v-[a-z-]+$/.test(c) && !c.includes('--')) : ''
    return (test + ' ' + el.tagName.toLowerCase() + (kit ? '.' + kit : '')).trim()
  }
  const textOf = (el) => (('value' in el ? el.value : '') || el.textContent || '').replace(/\\s+/g, ' ').trim().slice(0, 60)
  const CONTROLS = 'button, .v-btn, .v-chip, .v-badge__badge, td, th'
  const scrolls = (value) => value === 'auto' || value === 'scroll'
  for (const selector of areas) {
    for (const area of document.querySelectorAll(selector)) {
      if (!seen(area)) continue
      for (const el of area.querySelectorAll('input, textarea, ' + CONTROLS)) {
        if (!seen(el) || el.clientWidth === 0 || el.scrollWidth <= el.clientWidth + 1) continue
        found.push({ kind: el.matches('input, textarea') ? 'longer than its field' : 'sticks out', at: at(el), text: textOf(el) })
      }
      const walker = document.createTreeWalker(area, NodeFilter.SHOW_TEXT)
      const range = document.createRange()
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const parent = node.parentElement
        if (!parent || !node.data.trim() || !seen(parent)) continue
        const text = node.data.replace(/\\s+/g, ' ').trim()
        if (/(…|\\.\\.\\.)$/.test(text)) found.push({ kind: 'ellipsis', at: at(parent), text })
        for (const word of node.data.matchAll(/\\S+/g)) {
          range.setStart(node, word.index)
          range.setEnd(node, word.index + word[0].length)
          const lines = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.bottom)))
          if (lines.size > 1) found.push({ kind: 'word broken', at: at(parent), text: word[0] })
        }
        range.selectNodeContents(node)
        const box = range.getBoundingClientRect()
        if (box.width === 0) continue
        let upDown = true
        for (let up = parent; up && up !== area.parentElement; up = up.parentElement) {
          const style = styleOf(up)
          if (style.overflowX === 'visible' && style.overflowY === 'visible') continue
          const r = up.getBoundingClientRect()
          const sideways = style.overflowX !== 'visible' && (box.left < r.left - 1 || box.right > r.right + 1)
          const vertically = upDown && style.overflowY !== 'visible' && !scrolls(style.overflowY) && (box.top < r.top - 1 || box.bottom > r.bottom + 1)
          if (sideways || vertically) {
            found.push({ kind: 'cut by ' + at(up), at: at(parent), text })
            break
          }
          if (scrolls(style.overflowY)) upDown = false
        }
      }
      const shown = area.innerText
      for (const currency of currencies) {
        const escaped = currency.replace(/[.*+?^$()|[\\]\\\\{}]/g, '\\\\$&')
        for (const m of shown.matchAll(new RegExp('\\\\d' + escaped, 'g'))) {
          found.push({ kind: 'no blank before the currency', at: selector, text: shown.slice(Math.max(0, m.index - 12), m.index + 1 + currency.length) })
        }
      }
    }
  }
  return found
`

/**
 * For the first arguments[1] shown elements of each selector of arguments[0]: whether it lies
 * whole inside the window and inside every box that clips it (so not scrolled away, not under
 * a scrolling area's edge), and whether a press at its centre and near each corner reaches it
 * (nothing drawn over it).
 */
export const WHOLE = `
  const [selectors, first] = arguments
  return selectors.flatMap((selector) => {
    const shown = [...document.querySelectorAll(selector)].filter((e) => e.getClientRects().length > 0).slice(0, first)
    if (shown.length === 0) return [{ test: selector, found: false, whole: false, reached: false }]
    return shown.map((el, index) => {
      const r = el.getBoundingClientRect()
      let whole = r.left >= -0.5 && r.top >= -0.5 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5
      for (let up = el.parentElement; up && whole; up = up.parentElement) {
        const style = getComputedStyle(up)
        if (style.overflowX === 'visible' && style.overflowY === 'visible') continue
        const c = up.getBoundingClientRect()
        const left = c.left + up.clientLeft
        const top = c.top + up.clientTop
        whole = r.left >= left - 0.5 && r.top >= top - 0.5 && r.right <= left + up.clientWidth + 0.5 && r.bottom <= top + up.clientHeight + 0.5
      }
      const inset = Math.min(4, r.width / 4, r.height / 4)
      const points = [[r.left + r.width / 2, r.top + r.height / 2], [r.left + inset, r.top + inset], [r.right - inset, r.top + inset],
        [r.left + inset, r.bottom - inset], [r.right - inset, r.bottom - inset]]
      const reached = points.every(([x, y]) => {
        const hit = document.elementFromPoint(x, y)
        return !!hit && (el.contains(hit) || hit.contains(el))
      })
      return { test: selector + (shown.length > 1 ? ' #' + (index + 1) : ''), found: true, whole, reached }
    })
  })
`
