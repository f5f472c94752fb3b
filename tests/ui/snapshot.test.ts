// What a screen sends is taken once, when it is confirmed: a deep frozen copy, and nothing else
// starts while it is on its way.
import { beforeEach, describe, expect, it } from 'vitest'
import { reactive } from 'vue'
import { createPinia, setActivePinia } from 'pinia'
import { snapshotOf } from '@/core/changes/snapshot'
import { useChanges } from '@/composables/useChanges'

beforeEach(() => setActivePinia(createPinia()))

describe('one snapshot per request', () => {
  it('sends and follows up with what was shown at confirmation, whatever is edited meanwhile', async () => {
    const { hold: send, sending } = useChanges()
    const cart = reactive({ lines: [{ name: 'Шашлык', quantity: 1 }], notes: '' })
    let answer!: (id: number) => void
    const sentBodies: unknown[] = []
    const followed: unknown[] = []
    const done = send(
      () => cart,
      async (sent) => {
        sentBodies.push(JSON.parse(JSON.stringify(sent)))
        const id = await new Promise<number>((resolve) => (answer = resolve))
        followed.push({ id, lines: sent.lines.map((line) => `${line.name} x ${line.quantity}`) })
        return id
      },
    )
    expect(sending.value).toBe(true)
    cart.lines[0].quantity = 2
    cart.lines.push({ name: 'Плов', quantity: 1 })
    cart.notes = 'later'
    // A second confirmation while the first is on its way takes nothing and sends nothing.
    expect(await send(() => cart, async () => 'second')).toBeUndefined()
    answer(7)
    expect(await done).toBe(7)
    expect(sentBodies).toEqual([{ lines: [{ name: 'Шашлык', quantity: 1 }], notes: '' }])
    expect(followed).toEqual([{ id: 7, lines: ['Шашлык x 1'] }])
    expect(sending.value).toBe(false)
  })

  it('is free again after a failure', async () => {
    const { hold: send, sending } = useChanges()
    await expect(send(() => 1, () => Promise.reject(new Error('lost')))).rejects.toThrow('lost')
    expect(sending.value).toBe(false)
    expect(await send(() => 2, async (sent) => sent + 1)).toBe(3)
  })

  it('copies deeply and freezes, so neither the screen nor a follow-up changes what was sent', () => {
    const live = reactive({ form: { discount: 5, when: new Date(0) }, lines: [{ id: 1, extras: [{ id: 2 }] }] })
    const sent = snapshotOf(live)
    live.form.discount = 9
    live.lines[0].extras.push({ id: 3 })
    expect(sent).toEqual({ form: { discount: 5, when: new Date(0) }, lines: [{ id: 1, extras: [{ id: 2 }] }] })
    expect(() => ((sent.lines[0].extras as { id: number }[]).push({ id: 4 }))).toThrow(TypeError)
    expect(() => ((sent.form as { discount: number }).discount = 1)).toThrow(TypeError)
    expect([snapshotOf(null), snapshotOf(3), snapshotOf('a')]).toEqual([null, 3, 'a'])
  })
})
