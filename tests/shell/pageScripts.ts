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

/** Sets a field's whole text at once (arguments: selector, value); for sign-in, not for money. */
export const FILL = `
  const [selector, value] = arguments
  const input = document.querySelector(selector)
  input.focus()
  input.value = value
  input.dispatchEvent(new Event('input', { bubbles: true }))
`

export const CLICK = `document.querySelector(arguments[0]).click()`
