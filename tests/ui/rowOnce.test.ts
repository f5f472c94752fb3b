import { describe, expect, it } from 'vitest'
import { useRowOnce } from '@/composables/useRowOnce'

function deferred() {
  let resolve!: () => void
  let reject!: (failure: Error) => void
  const promise = new Promise<void>((yes, no) => {
    resolve = yes
    reject = no
  })
  return { promise, resolve, reject }
}

describe('a row action that runs once at a time', () => {
  it('drops a second press on the same row until the first has answered, not one on another row', async () => {
    const once = useRowOnce()
    const first = deferred()
    const calls: number[] = []
    const press = (id: number, wait: Promise<void> = Promise.resolve()) => once.run(id, () => (calls.push(id), wait))

    const running = press(2, first.promise)
    await press(2)
    await press(3)
    expect(calls).toEqual([2, 3])
    expect(once.isRunning(2)).toBe(true)
    first.resolve()
    await running
    await press(2)
    expect(calls).toEqual([2, 3, 2])
  })

  it('frees the row after a failure and passes the failure on', async () => {
    const once = useRowOnce()
    const failing = deferred()
    const running = once.run(5, () => failing.promise)
    failing.reject(new Error('refused'))
    await expect(running).rejects.toThrow('refused')
    expect(once.isRunning(5)).toBe(false)
  })
})
