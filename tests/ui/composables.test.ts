import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope, nextTick, watch } from 'vue'
import { AxiosError } from 'axios'
import { useDebounce } from '@/composables/useDebounce'
import { useFormErrors } from '@/composables/useFormErrors'

describe('useDebounce', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  it('updates once, 300 ms after the last of several quick changes', async () => {
    const scope = effectScope()
    const seen: string[] = []
    const [value, debounced] = scope.run(() => {
      const pair = useDebounce('')
      // Watching the debounced value is what list pages do.
      watch(pair[1], (text) => seen.push(text))
      return pair
    })!
    for (const text of ['p', 'pl', 'plo']) {
      value.value = text
      await nextTick()
      vi.advanceTimersByTime(100)
    }
    expect(debounced.value).toBe('')
    vi.advanceTimersByTime(199)
    expect(debounced.value).toBe('')
    vi.advanceTimersByTime(1)
    expect(debounced.value).toBe('plo')
    await nextTick()
    expect(seen).toEqual(['plo'])
    scope.stop()
  })

  it('starts both values at the initial one and honours its own delay', async () => {
    const [value, debounced] = useDebounce('x', 50)
    expect([value.value, debounced.value]).toEqual(['x', 'x'])
    value.value = 'y'
    await nextTick()
    vi.advanceTimersByTime(50)
    expect(debounced.value).toBe('y')
  })
})

function answer(status: number, data: unknown): AxiosError {
  return new AxiosError('failed', 'ERR', undefined, null, { status, data, statusText: '', headers: {}, config: {} as never })
}

describe('useFormErrors', () => {
  it('maps 422 field texts onto their fields', () => {
    const form = useFormErrors()
    form.setGeneralError('stale')
    form.handleApiError(answer(422, { message: 'Invalid', errors: { 'name.ru': ['Required'], password_confirmation: ['No match', 'Too short'] } }))
    expect(form.generalError.value).toBeNull()
    expect(form.getError('name.ru')).toEqual(['Required'])
    expect(form.getFirstError('password_confirmation')).toBe('No match')
    expect(form.getError('price')).toEqual([])
    expect(form.getFirstError('price')).toBeNull()
    expect(form.hasErrors.value).toBe(true)
    form.clearFieldError('name.ru')
    expect(Object.keys(form.errors.value)).toEqual(['password_confirmation'])
    form.clearErrors()
    expect(form.hasErrors.value).toBe(false)
  })

  it.each([
    ['a 422 without errors but with a message', answer(422, { message: 'Bad data' }), 'Bad data'],
    ['another status with a message', answer(409, { message: 'Conflict' }), 'Conflict'],
    ['an empty message', answer(500, { message: '' }), null],
    ['no answer at all', new AxiosError('down', 'ERR_NETWORK'), null],
  ])('%s', (_name, failure, general) => {
    const form = useFormErrors()
    form.setErrors({ name: ['old'] })
    form.handleApiError(failure)
    expect(form.errors.value).toEqual({})
    expect(form.generalError.value).toBe(general)
  })
})
