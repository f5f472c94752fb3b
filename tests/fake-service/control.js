// Failures a test asks for: the next answer to a path (optionally one method) fails once. With
// `afterWork` the request is carried out first and only its answer is lost (no answer, or the
// status and body given), as when a service stores a change and breaks before it answers. With
// `late` the caller gets no answer and the request is held on its way, to be carried out only when
// the test lets it land: a slow road that delivers after the client gave up.
export class FailureInjector {
  #pending = []

  add(failure) {
    if (!failure || typeof failure.path !== 'string') throw new Error('a failure needs a path')
    this.#pending.push({
      method: failure.method ? String(failure.method).toUpperCase() : null,
      path: failure.path.startsWith('/api/') ? failure.path : `/api${failure.path}`,
      status: failure.status ?? 500,
      body: failure.body ?? {},
      noAnswer: failure.noAnswer === true,
      afterWork: failure.afterWork === true,
      late: failure.late === true,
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
