// Failures a test asks for: the next answer to a path (optionally one method) fails once.
export class FailureInjector {
  #pending = []

  add(spec) {
    if (!spec || typeof spec.path !== 'string') throw new Error('a failure needs a path')
    this.#pending.push({
      method: spec.method ? String(spec.method).toUpperCase() : null,
      path: spec.path.startsWith('/api/') ? spec.path : `/api${spec.path}`,
      status: spec.status ?? 500,
      body: spec.body ?? {},
      noAnswer: spec.noAnswer === true,
    })
  }

  take(method, pathname) {
    const index = this.#pending.findIndex((f) => f.path === pathname && (!f.method || f.method === method))
    return index === -1 ? null : this.#pending.splice(index, 1)[0]
  }

  clear() {
    this.#pending.length = 0
  }
}
