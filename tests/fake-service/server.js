/*
 * Stand-in REST service for tests and `make demo`: loopback only, in memory, no framework.
 *
 *   import { startFakeService } from './server.js'
 *   const service = await startFakeService()        // port 0: a free loopback port
 *   service.url                                      // "http://127.0.0.1:PORT" (VELMORA_API_URL)
 *   await service.close()
 *   node tests/fake-service/server.js --port 8000    // from the command line
 *
 * Adding a resource: drop a module into resources/ that exports
 *
 *   export function seed(db) { db.extras = [...] }           // optional: its in-memory records
 *   export function routes(route) {
 *     route('GET', '/v1/extras', ({ db, query }) => list(db.extras, query, 'extras'), { permission: 'show-Extras' })
 *     route('PUT', '/v1/extras/:id', ({ db, params, body }) => ...)
 *   }
 *
 * Every module in resources/ is loaded at start. A handler gets { db, params, query, body, user,
 * headers } and returns the answer body (status 200), or throws `httpError(status, body)`.
 * Routes need a valid bearer token unless given { public: true }; { permission } adds the check
 * the real service makes (user 1 passes all). Helpers: envelope.js.
 *
 * Test control (not under /api): POST /__control/fail {path, method?, status?, body?, noAnswer?,
 * afterWork?, late?} makes the next answer to that path fail (with afterWork: the request is carried
 * out, then its answer lost; with late: the connection is dropped unanswered and the request held
 * until POST /__control/land carries out every held request, in the order they came, as their
 * senders' own); POST /__control/reset drops the injected failures, the held requests,
 * the request log and reseeds; GET /__control/requests lists the requests received;
 * POST /__control/products {sellable, unsellable?} adds a full-size catalogue (catalogueFill.js);
 * POST /__control/pending-sale {a sale's create body}, with a user's token, makes the sale with its
 * payments and leaves it pending, as the restaurant's service may (its completion then takes it);
 * POST /__control/leave-pending {count?} leaves the next creates of a sale (1 by default) that
 * reach /api/v1/sales pending, paid or not, whether answered, lost after the work or landed late.
 */
import http from 'node:http'
import { readdir } from 'node:fs/promises'
import { fileURLToPath, pathToFileURL } from 'node:url'
import path from 'node:path'
import { createRouter } from './router.js'
import { corsHeaders } from './cors.js'
import { FailureInjector } from './control.js'
import { addProducts } from './catalogueFill.js'
import { HttpError, sendJson } from './envelope.js'

const here = path.dirname(fileURLToPath(import.meta.url))

async function loadResources() {
  const dir = path.join(here, 'resources')
  const files = (await readdir(dir)).filter((name) => name.endsWith('.js')).sort()
  return Promise.all(files.map((name) => import(pathToFileURL(path.join(dir, name)).href)))
}

/** A sale just made, and its answer, as the service leaves it: pending, not completed. */
function leftPending(db, answer) {
  const sale = db.sales.find((row) => row.id === answer.sale.id)
  Object.assign(sale, { status: 'pending', completed_at: null })
  Object.assign(answer.sale, { status: 'pending', completed_at: null })
}

function seedAll(resources) {
  const db = {}
  for (const resource of resources) resource.seed?.(db)
  return db
}

async function readBody(req) {
  const chunks = []
  for await (const chunk of req) chunks.push(chunk)
  if (chunks.length === 0) return undefined
  const text = Buffer.concat(chunks).toString('utf8')
  if (text === '') return undefined
  try {
    return JSON.parse(text)
  } catch {
    throw new HttpError(400, { success: false, message: 'Malformed JSON body' })
  }
}

export async function startFakeService({ port = 0, host = '127.0.0.1', log = false } = {}) {
  const resources = await loadResources()
  const router = createRouter()
  for (const resource of resources) resource.routes?.(router.route)
  const state = { db: seedAll(resources), requests: [], failures: new FailureInjector(), late: [], leavePending: 0 }

  /** A request carried out as the service does it: a create of a sale asked to stay pending stays so. */
  async function carryOut(request) {
    const answer = await router.handle({ ...request, db: state.db })
    if (state.leavePending > 0 && request.method === 'POST' && request.url.pathname === '/api/v1/sales') {
      state.leavePending -= 1
      leftPending(state.db, answer)
    }
    return answer
  }

  const server = http.createServer(async (req, res) => {
    const url = new URL(req.url ?? '/', 'http://127.0.0.1')
    const cors = corsHeaders(req.headers.origin)
    if (req.method === 'OPTIONS') {
      res.writeHead(204, cors).end()
      return
    }
    try {
      if (url.pathname.startsWith('/__control/')) {
        await control(req, res, url, cors)
        return
      }
      const body = await readBody(req)
      state.requests.push({
        method: req.method,
        path: url.pathname,
        query: url.search,
        headers: {
          authorization: req.headers.authorization ?? null,
          'accept-language': req.headers['accept-language'] ?? null,
          origin: req.headers.origin ?? null,
        },
        body: body ?? null,
      })
      if (log) console.log(`${req.method} ${url.pathname}${url.search}`)
      const failure = state.failures.take(req.method, url.pathname)
      if (failure?.late) {
        // The caller hears nothing; the request is still on its way.
        state.late.push({ method: req.method, url, body, headers: req.headers })
        req.socket.destroy()
        return
      }
      const lose = () => {
        if (failure.noAnswer) req.socket.destroy()
        else sendJson(res, failure.status, failure.body, cors)
      }
      if (failure && !failure.afterWork) {
        lose()
        return
      }
      // A refusal did no work: its answer goes out as it is, and the failure is used up.
      const answer = await carryOut({ method: req.method, url, body, headers: req.headers })
      if (failure) lose()
      else sendJson(res, 200, answer, cors)
    } catch (error) {
      if (error instanceof HttpError) sendJson(res, error.status, error.body, cors)
      else {
        console.error('fake service:', error)
        sendJson(res, 500, { success: false, message: 'Internal fake service error' }, cors)
      }
    }
  })

  async function control(req, res, url, cors) {
    if (req.method === 'POST' && url.pathname === '/__control/fail') {
      try {
        state.failures.add(await readBody(req))
      } catch (error) {
        throw error instanceof HttpError ? error : new HttpError(400, { success: false, message: error.message })
      }
      sendJson(res, 200, { success: true }, cors)
    } else if (req.method === 'POST' && url.pathname === '/__control/land') {
      // Each held request is done now, as the service would have done it then; a refusal is its answer, lost.
      const landed = []
      for (const held of state.late.splice(0)) {
        try {
          await carryOut(held)
          landed.push({ method: held.method, path: held.url.pathname, done: true })
        } catch (error) {
          if (!(error instanceof HttpError)) throw error
          landed.push({ method: held.method, path: held.url.pathname, done: false, status: error.status })
        }
      }
      sendJson(res, 200, { success: true, landed }, cors)
    } else if (req.method === 'POST' && url.pathname === '/__control/reset') {
      state.late.length = 0
      state.leavePending = 0
      state.failures.clear()
      state.requests.length = 0
      state.db = seedAll(resources)
      sendJson(res, 200, { success: true }, cors)
    } else if (req.method === 'POST' && url.pathname === '/__control/products') {
      let added
      try {
        added = addProducts(state.db, await readBody(req))
      } catch (error) {
        throw error instanceof HttpError ? error : new HttpError(400, { success: false, message: error.message })
      }
      sendJson(res, 200, { success: true, added }, cors)
    } else if (req.method === 'POST' && url.pathname === '/__control/pending-sale') {
      // A create, payments and all, whose sale the service leaves pending: it decides the status.
      const answer = await router.handle({
        method: 'POST', url: new URL('/api/v1/sales', url), body: await readBody(req), headers: req.headers, db: state.db,
      })
      leftPending(state.db, answer)
      sendJson(res, 200, answer, cors)
    } else if (req.method === 'POST' && url.pathname === '/__control/leave-pending') {
      const count = (await readBody(req))?.count ?? 1
      if (!Number.isInteger(count) || count < 1) throw new HttpError(400, { success: false, message: 'count must be a whole number of at least 1' })
      state.leavePending = count
      sendJson(res, 200, { success: true }, cors)
    } else if (req.method === 'GET' && url.pathname === '/__control/requests') {
      sendJson(res, 200, { success: true, requests: state.requests }, cors)
    } else {
      sendJson(res, 404, { success: false, message: 'Unknown control endpoint' }, cors)
    }
  }

  await new Promise((resolve, reject) => {
    server.once('error', reject)
    server.listen(port, host, resolve)
  })
  const address = server.address()
  const url = `http://${host}:${address.port}`
  return {
    url,
    port: address.port,
    state,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections()
        server.close(() => resolve())
      }),
  }
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const portArg = process.argv.indexOf('--port')
  const port = portArg > 0 ? Number(process.argv[portArg + 1]) : 0
  const service = await startFakeService({ port, log: process.argv.includes('--log') })
  console.log(`fake service listening on ${service.url}`)
  const stop = () => service.close().then(() => process.exit(0))
  process.on('SIGINT', stop)
  process.on('SIGTERM', stop)
}
