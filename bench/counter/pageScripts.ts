// Scripts the counter bench runs in the program's page (asynchronous WebDriver scripts: the last
// argument is the callback). Times are performance.now() differences in milliseconds.

// Counts the requests in flight, and the catalogue's apart with the time the last one ended: an
// opening is timed until the fresh catalogue is on the grid, not the one a former opening left
// in the store, and a round starts once the page has nothing more to load.
export const WATCH_REQUESTS = `
  if (!window.__requests) {
    window.__requests = { open: 0, catalogue: 0, catalogueEnded: 0 }
    const state = window.__requests
    const open = XMLHttpRequest.prototype.open
    XMLHttpRequest.prototype.open = function (method, url, ...rest) {
      this.__catalogue = /\\/v1\\/products(\\?|$)/.test(String(url))
      return open.call(this, method, url, ...rest)
    }
    const send = XMLHttpRequest.prototype.send
    XMLHttpRequest.prototype.send = function (...args) {
      const catalogue = this.__catalogue
      state.open++
      if (catalogue) state.catalogue++
      this.addEventListener('loadend', () => {
        state.open--
        if (catalogue) {
          state.catalogue--
          state.catalogueEnded = performance.now()
        }
      })
      return send.apply(this, args)
    }
  }
`

/** Whether the page has no request in flight and has painted since (asynchronous). */
export const SETTLED = `
  const done = arguments[0]
  requestAnimationFrame(() => setTimeout(() => done(window.__requests.open === 0), 0))
`

// Pieces both timings share. A key is timed in one task: its input event, every microtask after
// it (the interface's own update), and a style and layout forced at the end; the painting after
// it is left out of both figures and waited for before the next key.
const COMMON = `
  const frame = () => new Promise((r) => requestAnimationFrame(() => r()))
  const channel = new MessageChannel()
  const waiting = []
  channel.port1.onmessage = () => waiting.shift()()
  const task = () => new Promise((r) => { waiting.push(r); channel.port2.postMessage(0) })
  const painted = async () => { await frame(); await task() }
  const microtasks = async () => { for (let i = 0; i < 20; i++) await null }
  const settle = (el) => el.getBoundingClientRect().height + document.body.offsetHeight
  const keys = (text) => [...text].map((_, i) => text.slice(0, i + 1))
`

/**
 * Opens the counter from the sale list (arguments: products expected), then types the search
 * text key by key (argument 2). Answers { open, keys: [ms per key], shown: [cards shown per key] }.
 */
export const COUNTER_ROUND = `
  const [count, text, done] = arguments
  ${COMMON}
  const cards = () => document.querySelectorAll('[data-test="product-card"]')
  const shownCards = () => [...cards()].filter((c) => c.getClientRects().length > 0).length
  ;(async () => {
    const started = performance.now()
    document.querySelector('[data-test="sales-create"]').click()
    for (;;) {
      await new Promise((r) => setTimeout(r, 1))
      const answered = window.__requests.catalogue === 0 && window.__requests.catalogueEnded > started
      if (answered && cards().length === count && shownCards() === count) break
      if (performance.now() - started > 30000) throw new Error('the counter did not show ' + count + ' cards')
    }
    settle(document.querySelector('[data-test="product-card"]').parentElement)
    const open = performance.now() - started
    const input = document.querySelector('[data-test="product-search"] input')
    const grid = document.querySelector('[data-test="product-card"]').parentElement
    input.focus()
    await painted()
    const times = [], shown = []
    for (const value of keys(text)) {
      const t0 = performance.now()
      input.value = value
      input.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: value.slice(-1) }))
      await microtasks()
      settle(grid)
      times.push(performance.now() - t0)
      shown.push(shownCards())
      await painted()
    }
    done({ open, keys: times, shown })
  })().catch((error) => done({ error: String(error) }))
`

/**
 * The same in plain elements beside it: fetches the same catalogue with the page's sign-in
 * (timed apart: `fetched`), builds one plain card per product in a grid of the counter's width
 * (`open`: until laid out), and filters it by toggling each card's display (arguments: the
 * catalogue's address, text).
 */
export const PLAIN_ROUND = `
  const [url, text, done] = arguments
  ${COMMON}
  const money = new Intl.NumberFormat('ru-RU', { maximumFractionDigits: 3 })
  const load = () => new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest()
    xhr.open('GET', url)
    xhr.setRequestHeader('Accept', 'application/json')
    xhr.setRequestHeader('Authorization', 'Bearer ' + localStorage.getItem('auth_token'))
    xhr.setRequestHeader('Accept-Language', localStorage.getItem('locale') || 'ru')
    xhr.onload = () => resolve(JSON.parse(xhr.responseText))
    xhr.onerror = reject
    xhr.send()
  })
  ;(async () => {
    const asked = performance.now()
    const body = await load()
    const fetched = performance.now() - asked
    const started = performance.now()
    const box = document.createElement('div')
    box.style.cssText = 'position:fixed;left:0;top:0;width:720px;max-height:450px;overflow-y:auto;display:grid;gap:10px;grid-template-columns:repeat(auto-fill,minmax(130px,1fr));background:#fff;z-index:10000'
    const entries = body.products.filter((p) => p.is_sale && p.is_active).map((p) => {
      const card = document.createElement('div')
      card.style.cssText = 'border:1px solid #ccc;border-radius:4px;padding:8px;cursor:pointer'
      const name = document.createElement('div')
      name.style.cssText = 'white-space:nowrap;overflow:hidden;text-overflow:ellipsis;font-size:14px;font-weight:500'
      name.textContent = p.name
      const price = document.createElement('div')
      price.style.cssText = 'font-size:12px;color:#1867c0'
      price.textContent = money.format(parseFloat(p.price)) + (p.is_weighed ? ' /kg' : ' /pcs')
      card.append(name, price)
      if (p.is_weighed && p.netto_short) {
        const chip = document.createElement('span')
        chip.style.cssText = 'display:inline-flex;height:20px;padding:0 8px;border-radius:10px;background:#eee;font-size:10px;align-items:center'
        chip.textContent = p.netto_short
        card.append(chip)
      }
      box.append(card)
      return { card, key: p.name.toLowerCase() }
    })
    document.body.append(box)
    settle(box)
    const open = performance.now() - started
    await painted()
    const times = [], shown = []
    for (const value of keys(text)) {
      const t0 = performance.now()
      const needle = value.toLowerCase()
      let count = 0
      for (const e of entries) {
        const show = e.key.includes(needle)
        if (show) count++
        if ((e.card.style.display !== 'none') !== show) e.card.style.display = show ? '' : 'none'
      }
      await microtasks()
      settle(box)
      times.push(performance.now() - t0)
      shown.push(count)
      await painted()
    }
    box.remove()
    done({ open, fetched, keys: times, shown })
  })().catch((error) => done({ error: String(error) }))
`
