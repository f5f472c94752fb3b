// The engine's remote inspector, reached through the HTTP server that WEBKIT_INSPECTOR_HTTP_SERVER opens:
// one WebSocket to the program's page, the inspector protocol over it. The page's own commands go to
// its target (Target.sendMessageToTarget) and their answers come back wrapped the same way.
// The client is `ws`: Node's own WebSocket drops the connection on a snapshot of a few megabytes.
import WebSocket from 'ws'

type Message = { id?: number; method?: string; params?: Record<string, unknown>; result?: unknown; error?: { message: string } }

export class Inspector {
  private nextId = 0
  private pending = new Map<number, { done: (v: unknown) => void; fail: (e: Error) => void }>()
  private events = new Map<string, (params: Record<string, unknown>) => void>()

  private constructor(private socket: WebSocket, private target: string) {
    socket.addEventListener('message', (event) => this.receive(JSON.parse(String(event.data)) as Message))
    socket.addEventListener('close', (event) => {
      for (const waiting of this.pending.values()) waiting.fail(new Error(`inspector socket closed (${event.code} ${event.reason})`))
      this.pending.clear()
    })
  }

  /** The first page the inspector server lists, once it has one. */
  static async connect(port: number, timeoutMs = 30_000): Promise<Inspector> {
    const until = Date.now() + timeoutMs
    let socketPath: string | undefined
    while (!socketPath) {
      const listing = await fetch(`http://127.0.0.1:${port}/`).then((r) => r.text()).catch(() => '')
      socketPath = /\/socket\/\d+\/\d+\/WebPage/.exec(listing)?.[0]
      if (!socketPath) {
        if (Date.now() > until) throw new Error(`no inspectable page on port ${port}`)
        await new Promise((r) => setTimeout(r, 200))
      }
    }
    const socket = new WebSocket(`ws://127.0.0.1:${port}${socketPath}`, { maxPayload: 1 << 30 })
    const target = await new Promise<string>((done, fail) => {
      socket.addEventListener('error', () => fail(new Error('inspector socket failed')))
      socket.addEventListener('message', (event) => {
        const message = JSON.parse(String(event.data)) as Message
        const info = message.params?.targetInfo as { targetId: string; type: string } | undefined
        if (message.method === 'Target.targetCreated' && info?.type === 'page') done(info.targetId)
      })
    })
    return new Inspector(socket, target)
  }

  private receive(message: Message) {
    if (message.method !== 'Target.dispatchMessageFromTarget') return
    const inner = JSON.parse(String(message.params?.message)) as Message
    if (inner.method) {
      this.events.get(inner.method)?.(inner.params ?? {})
      return
    }
    const waiting = inner.id === undefined ? undefined : this.pending.get(inner.id)
    if (!waiting) return
    this.pending.delete(inner.id!)
    if (inner.error) waiting.fail(new Error(inner.error.message))
    else waiting.done(inner.result)
  }

  send<T = Record<string, unknown>>(method: string, params: Record<string, unknown> = {}): Promise<T> {
    const id = ++this.nextId
    const message = JSON.stringify({ id, method, params })
    this.socket.send(JSON.stringify({ id, method: 'Target.sendMessageToTarget', params: { targetId: this.target, message } }))
    return new Promise<T>((done, fail) => this.pending.set(id, { done: done as (v: unknown) => void, fail }))
  }

  /** A script's value, in one round trip; for scripts that return no promise. */
  async evaluateNow<T = unknown>(expression: string): Promise<T> {
    type Answer = { result: { value?: T; description?: string }; wasThrown?: boolean }
    const answer = await this.send<Answer>('Runtime.evaluate', {
      expression,
      returnByValue: true,
      doNotPauseOnExceptionsAndMuteConsole: true,
    })
    if (answer.wasThrown) throw new Error(`page script threw: ${answer.result.description}`)
    return answer.result.value as T
  }

  /** A script's value, a promise's once it settles. Throws what the script threw. */
  async evaluate<T = unknown>(expression: string): Promise<T> {
    type Answer = { result: { value?: T; objectId?: string; description?: string }; wasThrown?: boolean }
    const thrown = (answer: Answer) => new Error(`page script threw: ${answer.result.description}`)
    const started = await this.send<Answer>('Runtime.evaluate', {
      expression: `Promise.resolve((() => ${expression})())`,
      objectGroup: 'bench',
      doNotPauseOnExceptionsAndMuteConsole: true,
    })
    if (started.wasThrown || !started.result.objectId) throw thrown(started)
    try {
      const settled = await this.send<Answer>('Runtime.awaitPromise', { promiseObjectId: started.result.objectId, returnByValue: true })
      if (settled.wasThrown) throw thrown(settled)
      return settled.result.value as T
    } finally {
      // The inspector holds every object it handed out until its group is released.
      await this.send('Runtime.releaseObjectGroup', { objectGroup: 'bench' })
    }
  }

  /** A full collection now. */
  async collect() {
    await this.send('Heap.enable')
    await this.send('Heap.gc')
    await this.send('Heap.disable')
  }

  /** A full collection, then the heap as the engine's JSON snapshot. */
  async heapSnapshot(): Promise<string> {
    await this.send('Heap.enable')
    await this.send('Heap.gc')
    const answer = await this.send<{ snapshotData: string }>('Heap.snapshot')
    await this.send('Heap.disable')
    return answer.snapshotData
  }

  /**
   * The engine's own account of the page's memory (the inspector's memory timeline): MB by category,
   * "javascript" (the script heap and what its objects own), "jit", "images", "layers", "page" (the
   * engine's allocators), "other".
   */
  async memoryCategories(): Promise<Record<string, number>> {
    const sample = new Promise<Record<string, number>>((done) => {
      this.events.set('Memory.trackingUpdate', (params) => {
        this.events.delete('Memory.trackingUpdate')
        const event = params.event as { categories: { type: string; size: number }[] }
        done(Object.fromEntries(event.categories.map((c) => [c.type, c.size / 2 ** 20])))
      })
    })
    await this.send('Memory.startTracking')
    const categories = await sample
    await this.send('Memory.stopTracking')
    return categories
  }

  close() {
    this.socket.close()
  }
}
