import { HttpError } from './envelope.js'
import { permissionsOf, userForRequest } from './sessions.js'
import { listQueryRefusal, refusedListParameters } from './listQueries.js'

// Paths are given without the "/api" prefix, as the interface writes them ("/v1/users/:id").
function compile(pattern) {
  const names = []
  const source = pattern.replace(/:([A-Za-z_]+)/g, (_, name) => {
    names.push(name)
    return '([^/]+)'
  })
  return { regex: new RegExp(`^/api${source}$`), names }
}

export function createRouter() {
  const routes = []

  function route(method, pattern, handler, options = {}) {
    routes.push({ method, pattern, handler, options, ...compile(pattern) })
  }

  async function handle({ method, url, body, headers, db }) {
    let pathMatched = false
    for (const entry of routes) {
      const match = entry.regex.exec(url.pathname)
      if (!match) continue
      pathMatched = true
      if (entry.method !== method) continue
      const params = Object.fromEntries(entry.names.map((name, i) => [name, decodeURIComponent(match[i + 1])]))
      const user = entry.options.public ? userForRequest(db, headers) : requireUser(db, headers)
      if (entry.options.permission && !userMayDo(db, user, entry.options.permission)) {
        throw new HttpError(403, { success: false, message: 'This action is unauthorized.' })
      }
      if (method === 'GET') {
        const refused = refusedListParameters(entry.pattern, url.searchParams)
        if (refused.length > 0) throw new HttpError(400, { success: false, message: listQueryRefusal(entry.pattern, refused) })
      }
      if (body !== undefined && (body === null || typeof body !== 'object' || Array.isArray(body))) {
        throw new HttpError(422, { success: false, message: 'The request body must be a JSON object.' })
      }
      return entry.handler({ db, params, query: url.searchParams, body: body ?? {}, user, headers })
    }
    throw new HttpError(pathMatched ? 405 : 404, { success: false, message: pathMatched ? 'Method not allowed' : 'Not found' })
  }

  return { route, handle }
}

function userMayDo(db, user, permission) {
  return user.id === 1 || permissionsOf(db, user).includes(permission)
}

function requireUser(db, headers) {
  const user = userForRequest(db, headers)
  if (!user) throw new HttpError(401, { success: false, message: 'Unauthenticated.' })
  return user
}
