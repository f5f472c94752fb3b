import { describe, expect, it, vi } from 'vitest'
import { AxiosError, AxiosHeaders } from 'axios'
import { createPinia, setActivePinia } from 'pinia'
import { useFormSave } from '@/composables/useFormSave'
import { useAppStore } from '@/core/stores/app'

function refusal(status: number, data: unknown) {
  const config = { headers: new AxiosHeaders() }
  return new AxiosError('failed', 'ERR_BAD_RESPONSE', config, null, { status, statusText: '', headers: {}, config, data })
}

describe('saving an administration form', () => {
  it('posts once although Enter and the button both ask while the first request runs', async () => {
    let answer!: (body: { success: boolean }) => void
    const submit = vi.fn(() => new Promise<{ success: boolean }>((yes) => (answer = yes)))
    const done = vi.fn(async () => undefined)
    const form = useFormSave({ canSave: () => true, waiting: () => false, submit, done, failureLabel: 'Save error:' })
    const first = form.save()
    await form.save()
    expect(form.saving.value).toBe(true)
    answer({ success: true })
    await first
    expect(submit).toHaveBeenCalledTimes(1)
    expect(done).toHaveBeenCalledTimes(1)
    expect(form.saving.value).toBe(false)
  })

  it.each([
    ['save not allowed', { canSave: false, waiting: false }],
    ['the record still being fetched', { canSave: true, waiting: true }],
  ])('sends nothing with %s', async (_, state) => {
    const submit = vi.fn(async () => ({ success: true }))
    const form = useFormSave({ canSave: () => state.canSave, waiting: () => state.waiting, submit, done: async () => undefined, failureLabel: 'x' })
    await form.save()
    expect(submit).not.toHaveBeenCalled()
  })

  it.each([
    ['field errors of a 422 answer', refusal(422, { message: 'Invalid', errors: { username: ['Taken'] } }), { username: ['Taken'] }, null],
    ['the message of any other refusal', refusal(500, { message: 'Server down' }), {}, 'Server down'],
  ])('keeps %s beside the form and stays on it', async (_, failure, fields, general) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const done = vi.fn(async () => undefined)
    const form = useFormSave({ canSave: () => true, waiting: () => false, submit: () => Promise.reject(failure), done, failureLabel: 'x' })
    form.setGeneralError('earlier')
    await form.save()
    expect(form.errors.value).toEqual(fields)
    expect(form.generalError.value).toBe(general)
    expect(done).not.toHaveBeenCalled()
    expect(form.saving.value).toBe(false)
  })

  it.each([
    [{ success: false, message: 'Пользователь заблокирован' }, 'Пользователь заблокирован'],
    [{ success: false }, 'Произошла ошибка'],
    [{ message: 'Нет поля success' }, 'Нет поля success'],
  ])('a refusal %o stays on the form and shows %s in its box and as a toast', async (answer, text) => {
    setActivePinia(createPinia())
    const done = vi.fn(async () => undefined)
    const form = useFormSave({ canSave: () => true, waiting: () => false, submit: async () => answer as never, done, failureLabel: 'x' })
    await form.save()
    expect(done).not.toHaveBeenCalled()
    expect(form.generalError.value).toBe(text)
    expect(useAppStore().toast).toMatchObject({ show: true, message: text, type: 'error' })
    expect(form.saving.value).toBe(false)
  })
})
