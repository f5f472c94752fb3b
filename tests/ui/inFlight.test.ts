// The one rule of every request that sends money or goods, and the dialogs' send step built on it.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, reactive } from 'vue'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { i18n } from '@/core/i18n'
import { useAppStore } from '@/core/stores/app'
import { snapshotOf, useInFlight } from '@/composables/useInFlight'
import { refusalText } from '@/composables/refusal'

function withSubmit() {
  let api!: ReturnType<typeof useInFlight>
  const Host = defineComponent({
    setup() {
      api = useInFlight()
      return () => null
    },
  })
  mount(Host, { global: { plugins: [i18n] } })
  return api
}

beforeEach(() => setActivePinia(createPinia()))
afterEach(() => vi.restoreAllMocks())

describe('dialog submit', () => {
  it('sends once however often it is pressed while the answer is on its way', async () => {
    const { submit, sending } = withSubmit()
    let answer!: (body: { success: boolean }) => void
    const call = vi.fn(() => new Promise<{ success: boolean }>((resolve) => (answer = resolve)))
    const done = vi.fn()
    const first = submit(() => null, call, done, 'Pay debt error:')
    await submit(() => null, call, done, 'Pay debt error:')
    expect(sending.value).toBe(true)
    answer({ success: true })
    await first
    expect([call.mock.calls.length, done.mock.calls.length, sending.value]).toEqual([1, 1, false])
    // Once answered, the next press sends again.
    call.mockResolvedValueOnce({ success: true })
    await submit(() => null, call, done, 'Pay debt error:')
    expect(call).toHaveBeenCalledTimes(2)
  })

  it.each([
    [{ success: false, message: 'Касса закрыта' }, 'Касса закрыта'],
    [{ success: false }, 'Произошла ошибка'],
  ])('an answer %o is no success: its toast is %s', async (body, text) => {
    const { submit } = withSubmit()
    const done = vi.fn()
    await submit(() => null, () => Promise.resolve(body), done, 'Create expense error:')
    expect(done).not.toHaveBeenCalled()
    expect(useAppStore().toast).toMatchObject({ show: true, message: text, type: 'error' })
  })

  it('logs a failure under its label, leaves the dialog to the caller and is ready again', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const { submit, sending } = withSubmit()
    const done = vi.fn()
    await submit(() => null, () => Promise.reject(new Error('offline')), done, 'Collect all error:')
    expect(done).not.toHaveBeenCalled()
    expect(log).toHaveBeenCalledWith('Collect all error:', 'offline')
    expect(sending.value).toBe(false)
  })
})

describe('one snapshot per request', () => {
  it('sends and follows up with what was shown at confirmation, whatever is edited meanwhile', async () => {
    const { send, sending } = withSubmit()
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
    const { send, sending } = withSubmit()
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

describe('answers that say they failed', () => {
  it.each([
    [{ success: true }, null],
    [{ success: false, message: 'Долг уже погашен' }, 'Долг уже погашен'],
    [{ success: false, message: '' }, 'Произошла ошибка'],
    [{ success: false }, 'Произошла ошибка'],
    [{}, 'Произошла ошибка'],
    [null, 'Произошла ошибка'],
  ])('%o → %s', (body, text) => {
    expect(refusalText(body, 'Произошла ошибка')).toBe(text)
  })
})
