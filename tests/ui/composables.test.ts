import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope, nextTick, watch } from 'vue'
import { AxiosError } from 'axios'
import { useDebounce } from '@/composables/useDebounce'
import { useFormErrors } from '@/composables/useFormErrors'
import { escapeCloses } from '@/composables/dialogEscape'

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

describe('escapeCloses', () => {
  // A card with a plain field and a field whose choice list is showing; a window listener stands
  // for the kit's, which a handled Escape must not reach.
  function card() {
    document.body.innerHTML = `
      <div id="card"><input id="plain"><div class="v-select v-select--active-menu"><input id="listed"></div></div>`
    const reachedWindow = vi.fn()
    window.addEventListener('keydown', reachedWindow)
    return { reachedWindow, done: () => window.removeEventListener('keydown', reachedWindow) }
  }
  const press = (id: string, key: string, onCard: (event: KeyboardEvent) => void) => {
    const target = document.getElementById(id)!
    document.getElementById('card')!.addEventListener('keydown', onCard, { once: true })
    target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }))
  }

  it.each([
    { name: 'Escape in a field of the card closes, and goes no further', id: 'plain', key: 'Escape', held: false, closed: 1, further: 0 },
    { name: 'Escape while the request runs keeps the dialog, and goes no further', id: 'plain', key: 'Escape', held: true, closed: 0, further: 0 },
    { name: 'Escape in a field whose choice list shows is the list\'s', id: 'listed', key: 'Escape', held: false, closed: 0, further: 1 },
    { name: 'another key is not the dialog\'s', id: 'plain', key: 'Enter', held: false, closed: 0, further: 1 },
  ])('$name', ({ id, key, held, closed, further }) => {
    const { reachedWindow, done } = card()
    const close = vi.fn()
    press(id, key, escapeCloses(close, () => held).onCard)
    done()
    expect([close.mock.calls.length, reachedWindow.mock.calls.length]).toEqual([closed, further])
  })

  it('from the kit, Escape closes unless the request runs', () => {
    let held = true
    const close = vi.fn()
    const { onDialog } = escapeCloses(close, () => held)
    onDialog(new KeyboardEvent('keydown', { key: 'Escape' }))
    held = false
    onDialog(new KeyboardEvent('keydown', { key: 'Tab' }))
    onDialog(new KeyboardEvent('keydown', { key: 'Escape' }))
    expect(close).toHaveBeenCalledTimes(1)
  })
})
