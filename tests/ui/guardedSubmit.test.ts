// The send step of the repayment, client, expense and collection dialogs.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent } from 'vue'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { i18n } from '@/core/i18n'
import { useAppStore } from '@/core/stores/app'
import { useGuardedSubmit } from '@/composables/useGuardedSubmit'
import { refusalText } from '@/composables/refusal'

function withSubmit() {
  let api!: ReturnType<typeof useGuardedSubmit>
  const Host = defineComponent({
    setup() {
      api = useGuardedSubmit()
      return () => null
    },
  })
  mount(Host, { global: { plugins: [i18n] } })
  return api
}

beforeEach(() => setActivePinia(createPinia()))
afterEach(() => vi.restoreAllMocks())

describe('guarded submit', () => {
  it('sends once however often it is pressed while the answer is on its way', async () => {
    const { submit, sending } = withSubmit()
    let answer!: (body: { success: boolean }) => void
    const call = vi.fn(() => new Promise<{ success: boolean }>((resolve) => (answer = resolve)))
    const done = vi.fn()
    const first = submit(call, done, 'Pay debt error:')
    await submit(call, done, 'Pay debt error:')
    expect(sending.value).toBe(true)
    answer({ success: true })
    await first
    expect([call.mock.calls.length, done.mock.calls.length, sending.value]).toEqual([1, 1, false])
    // Once answered, the next press sends again.
    call.mockResolvedValueOnce({ success: true })
    await submit(call, done, 'Pay debt error:')
    expect(call).toHaveBeenCalledTimes(2)
  })

  it.each([
    [{ success: false, message: 'Касса закрыта' }, 'Касса закрыта'],
    [{ success: false }, 'Произошла ошибка'],
  ])('an answer %o is no success: its toast is %s', async (body, text) => {
    const { submit } = withSubmit()
    const done = vi.fn()
    await submit(() => Promise.resolve(body), done, 'Create expense error:')
    expect(done).not.toHaveBeenCalled()
    expect(useAppStore().toast).toMatchObject({ show: true, message: text, type: 'error' })
  })

  it('logs a failure under its label, leaves the dialog to the caller and is ready again', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const { submit, sending } = withSubmit()
    const done = vi.fn()
    await submit(() => Promise.reject(new Error('offline')), done, 'Collect all error:')
    expect(done).not.toHaveBeenCalled()
    expect(log).toHaveBeenCalledWith('Collect all error:', 'offline')
    expect(sending.value).toBe(false)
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
