// Scripts the counter bench runs in the program's page (asynchronous WebDriver scripts: the last
// argument is the callback). Times are performance.now() differences in milliseconds.
//
// Every change is timed twice: until laid out (the interface's update and a forced style and
// layout, in the change's own task) and until painted (the next task after the frame that follows:
// the engine paints in that frame's rendering update, on the page's own thread when it draws
// without compositing, before any later task can run).

// Counts the requests in flight, and the catalogue's apart with the time the last one ended: an
// opening is timed until the fresh catalogue is on the grid, not the one a former opening left
// in the store, and a round starts once the page has nothing more to load.
export const WATCH_REQUESTS = `
  if (!window.__requests) {
    window.__requests = { open: 0, catalogue: 0, catalogueSent: 0, catalogueEnded: 0 }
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
      if (catalogue) {
        state.catalogue++
        state.catalogueSent = performance.now()
      }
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

// Pieces every timing shares.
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
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms))
  const until = async (what, test, ms = 10000) => {
    const started = performance.now()
    while (!test()) {
      if (performance.now() - started > ms) throw new Error('timed out waiting for ' + what)
      await sleep(1)
    }
  }
  // Dialogs and panels come and go with the kit's transitions and animations: a step starts once
  // every finite one is over (the endless ones, a spinner's, would never be).
  const moving = () => document.getAnimations().some((a) => a.playState === 'running' && a.effect?.getComputedTiming().iterations !== Infinity)
  const still = async () => { await until('the transitions to end', () => !moving()); await painted() }
  // A press on what the page shows, timed until what it brings up is laid out and painted.
  const opened = async (press, shown) => {
    const t0 = performance.now()
    press()
    await microtasks()
    await until('what the press opens', () => !!shown())
    settle(shown())
    const layout = performance.now() - t0
    await painted()
    return { layout, painted: performance.now() - t0 }
  }
`

/**
 * Opens the counter from the sale list (arguments: products expected), types the search text key
 * by key (argument 2) and clears it. Answers { open, openPainted, allBuilt, firstCards, asked, answered,
 * keys, keysPainted, shown }: open is until the grid's view is filled with the fetched catalogue,
 * allBuilt until every card is built and laid out, firstCards until the first card is shown (the
 * catalogue the store held), asked and answered when the catalogue's request went out and came back.
 */
export const COUNTER_ROUND = `
  const [count, text, done] = arguments
  ${COMMON}
  const cards = () => document.querySelectorAll('[data-test="product-card"]')
  const shownCards = () => [...cards()].filter((c) => c.getClientRects().length > 0).length
  // Shown: every card built, or the cards built fill the grid's view (it scrolls) and the rest follow.
  const inView = () => {
    const built = cards()
    if (built.length === count) return shownCards() === count
    const grid = built[0]?.parentElement
    return !!grid && shownCards() === built.length && grid.scrollHeight > grid.clientHeight
  }
  ;(async () => {
    const started = performance.now()
    document.querySelector('[data-test="sales-create"]').click()
    let firstCards = NaN
    for (;;) {
      await new Promise((r) => setTimeout(r, 1))
      if (Number.isNaN(firstCards) && shownCards() > 0) firstCards = performance.now() - started
      const answered = window.__requests.catalogue === 0 && window.__requests.catalogueEnded > started
      if (answered && inView()) break
      if (performance.now() - started > 30000) throw new Error('the counter did not show ' + count + ' cards')
    }
    const grid = document.querySelector('[data-test="product-card"]').parentElement
    settle(grid)
    const open = performance.now() - started
    await painted()
    const openPainted = performance.now() - started
    while (cards().length !== count || shownCards() !== count) {
      await new Promise((r) => setTimeout(r, 1))
      if (performance.now() - started > 30000) throw new Error('the counter did not build ' + count + ' cards')
    }
    settle(grid)
    const allBuilt = performance.now() - started
    const input = document.querySelector('[data-test="product-search"] input')
    input.focus()
    await painted()
    const type = async (value) => {
      input.value = value
      input.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: value.slice(-1) }))
      await microtasks()
      settle(grid)
    }
    const times = [], timesPainted = [], shown = []
    for (const value of keys(text)) {
      const t0 = performance.now()
      await type(value)
      times.push(performance.now() - t0)
      await painted()
      timesPainted.push(performance.now() - t0)
      shown.push(shownCards())
    }
    await type('')
    await painted()
    const asked = window.__requests.catalogueSent - started, answered = window.__requests.catalogueEnded - started
    done({ open, openPainted, allBuilt, firstCards, asked, answered, keys: times, keysPainted: timesPainted, shown })
  })().catch((error) => done({ error: String(error) }))
`

/**
 * On the counter: opens a product's quantity dialog and adds the product, opens the payment (pay
 * now), closes it and removes the line, so the next round starts from the same cart.
 * Answers { quantity, payment }.
 */
export const COUNTER_DIALOGS = `
  const [done] = arguments
  ${COMMON}
  const cards = () => document.querySelectorAll('[data-test="product-card"]')
  ;(async () => {
    await still()
    const byPiece = [...cards()].find((c) => c.textContent.includes('/ шт'))
    if (!byPiece) throw new Error('no product sold by the piece')
    const quantity = await opened(() => byPiece.click(), () => document.querySelector('[data-test="quantity-dialog"]'))
    await still()
    document.querySelector('[data-test="quantity-add"]').click()
    await until('the cart line', () => document.querySelectorAll('[data-test="cart-line"]').length === 1 && !document.querySelector('[data-test="quantity-dialog"]'))
    await still()
    const payment = await opened(() => document.querySelector('[data-test="pay-now"]').click(), () => document.querySelector('[data-test="payment-split"]'))
    await still()
    document.querySelector('[data-test="payment-close"]').click()
    await until('the payment closed', () => !document.querySelector('[data-test="payment-split"]'))
    document.querySelector('[data-test="line-remove"]').click()
    await until('the cart emptied', () => !document.querySelector('[data-test="cart-line"]'))
    await still()
    done({ quantity, payment })
  })().catch((error) => done({ error: String(error) }))
`

/**
 * The same in plain elements beside it: fetches the same catalogue with the page's sign-in
 * (timed apart: `fetched`), builds one plain card per product in a grid of the counter's width
 * (`open`: until laid out, `openPainted`), and filters it by toggling each card's display
 * (arguments: the catalogue's address, text).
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
    const openPainted = performance.now() - started
    const times = [], timesPainted = [], shown = []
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
      await painted()
      timesPainted.push(performance.now() - t0)
      shown.push(count)
    }
    box.remove()
    await painted()
    done({ open, openPainted, fetched, keys: times, keysPainted: timesPainted, shown })
  })().catch((error) => done({ error: String(error) }))
`

/**
 * A change that repaints the whole window (the page's colour, between two all but equal greys),
 * until painted, `count` times; beside it a frame with nothing to paint, which is what waiting
 * for the next frame alone costs. Answers { repaint: [ms], idle: [ms] }.
 */
export const FULL_REPAINT = `
  const [count, done] = arguments
  ${COMMON}
  ;(async () => {
    const root = document.documentElement
    const before = root.style.backgroundColor
    const repaint = [], idle = []
    for (let i = 0; i < count; i++) {
      await painted()
      let t0 = performance.now()
      await painted()
      idle.push(performance.now() - t0)
      t0 = performance.now()
      root.style.backgroundColor = i % 2 ? 'rgb(250, 250, 250)' : 'rgb(249, 249, 249)'
      await painted()
      repaint.push(performance.now() - t0)
    }
    root.style.backgroundColor = before
    await painted()
    done({ repaint, idle })
  })().catch((error) => done({ error: String(error) }))
`

/**
 * On a pending sale's view: its payment dialog (complete) opened until painted and closed again,
 * `count` times. Answers { dialog: [{ layout, painted }] }.
 */
export const PAYMENT_DIALOG = `
  const [count, done] = arguments
  ${COMMON}
  ;(async () => {
    const dialog = []
    const split = () => document.querySelector('.v-overlay__content [data-test="payment-split"]')
    for (let i = 0; i < count; i++) {
      await still()
      dialog.push(await opened(() => document.querySelector('[data-test="sale-complete"]').click(), split))
      await still()
      split().querySelector('.v-card-actions button:not([data-test])').click()
      await until('the payment dialog closed', () => !split())
    }
    await still()
    done({ dialog })
  })().catch((error) => done({ error: String(error) }))
`
