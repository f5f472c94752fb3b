import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { AxiosError, AxiosHeaders, type AxiosAdapter, type InternalAxiosRequestConfig } from 'axios'
import { apiClient, encodeListQuery } from '@/core/api/client'
import { describeApiError } from '@/core/api/failureTexts'
import { installResponseInterceptor } from '@/core/api/failureHandler'
import { logApiFailure } from '@/core/api/failureLog'
import { i18n } from '@/core/i18n'
import { useAppStore } from '@/core/stores/app'

type Reply = { status: number; data?: unknown } | { code: string }

let seen: InternalAxiosRequestConfig[] = []
let reply: Reply = { status: 200, data: { success: true } }

const adapter: AxiosAdapter = async (config) => {
  seen.push(config)
  if ('code' in reply) throw new AxiosError('no answer', reply.code, config)
  const response = { status: reply.status, statusText: '', data: reply.data, headers: {}, config }
  if (reply.status >= 200 && reply.status < 300) return response
  throw new AxiosError(`status ${reply.status}`, AxiosError.ERR_BAD_RESPONSE, config, null, response)
}

beforeEach(() => {
  setActivePinia(createPinia())
  apiClient.defaults.adapter = adapter
  installResponseInterceptor()
  seen = []
  localStorage.clear()
  i18n.global.locale.value = 'ru'
})

afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
})

async function fail(next: Reply): Promise<unknown> {
  reply = next
  return apiClient.get('/v1/anything').then(
    () => {
      throw new Error('the call should fail')
    },
    (failure: unknown) => failure,
  )
}

describe('request step', () => {
  it('sends no Authorization without a token and "ru" without a locale', async () => {
    reply = { status: 200, data: { success: true } }
    await apiClient.get('/v1/users')
    const headers = AxiosHeaders.from(seen[0].headers)
    expect(headers.has('Authorization')).toBe(false)
    expect(headers.get('Accept-Language')).toBe('ru')
    expect(seen[0].baseURL).toMatch(/\/api$/)
    expect(seen[0].timeout).toBe(30000)
  })

  it('reads token and language from storage on every request', async () => {
    reply = { status: 200, data: { success: true } }
    localStorage.setItem('auth_token', 'abc')
    localStorage.setItem('locale', 'uz_cyrillic')
    await apiClient.get('/v1/users')
    localStorage.removeItem('auth_token')
    localStorage.setItem('locale', '')
    await apiClient.get('/v1/users')
    const [first, second] = seen.map((config) => AxiosHeaders.from(config.headers))
    expect(first.get('Authorization')).toBe('Bearer abc')
    expect(first.get('Accept-Language')).toBe('uz_cyrillic')
    expect(second.has('Authorization')).toBe(false)
    expect(second.get('Accept-Language')).toBe('ru')
  })
})

describe('global failure handler', () => {
  it.each([
    ['422 with fields', { status: 422, data: { message: 'M', errors: { 'name.ru': ['A'], price: ['B', 'C'] } } }, 'M\nA\nB\nC', 'error', 6000],
    ['422 without fields', { status: 422, data: { message: 'M' } }, 'M', 'error', 6000],
    ['422 whose errors hold no array', { status: 422, data: { message: 'M', errors: { name: 'text' } } }, 'M', 'error', 6000],
    ['422 without message', { status: 422, data: { errors: { name: ['A'] } } }, 'Ошибка валидации данных\nA', 'error', 6000],
    ['403', { status: 403, data: {} }, 'Доступ запрещен', 'error', 4000],
    ['403 with message', { status: 403, data: { message: 'Nope' } }, 'Nope', 'error', 4000],
    ['404 with empty message', { status: 404, data: { message: '' } }, 'Не найдено', 'error', 4000],
    ['429', { status: 429, data: {} }, 'Слишком много запросов', 'warning', 4000],
    ['400 with error and message', { status: 400, data: { error: 'E', message: 'M' } }, 'E', 'error', 4000],
    ['400 with message', { status: 400, data: { message: 'M' } }, 'M', 'error', 4000],
    ['400 bare', { status: 400, data: {} }, 'Некорректный запрос', 'error', 4000],
    ['500 with message', { status: 500, data: { message: 'Boom' } }, 'Boom', 'error', 4000],
    ['500', { status: 500, data: {} }, 'Внутренняя ошибка сервера', 'error', 4000],
    ['502', { status: 502, data: 'gateway page' }, 'Сервер временно недоступен', 'error', 4000],
    ['503', { status: 503 }, 'Сервис недоступен', 'error', 4000],
    ['418', { status: 418, data: {} }, 'Ошибка сервера (418)', 'error', 4000],
    ['504', { status: 504, data: {} }, 'Ошибка сервера (504)', 'error', 4000],
    ['time limit', { code: 'ECONNABORTED' }, 'Превышено время ожидания сервера', 'error', 4000],
    ['refused', { code: 'ERR_NETWORK' }, 'Не удалось подключиться к серверу', 'error', 4000],
  ] as const)('%s', async (_name, next, message, type, timeout) => {
    const failure = await fail(next as Reply)
    expect(failure).toBeInstanceOf(AxiosError)
    expect(useAppStore().toast).toEqual({ show: true, message, type, timeout })
  })

  it('takes the texts in the current language', async () => {
    i18n.global.locale.value = 'uz_latin'
    await fail({ status: 418, data: {} })
    expect(useAppStore().toast.message).toBe('Server xatosi (418)')
  })

  it('ends the sign-in on 401 and restarts at /login 1500 ms later', async () => {
    vi.useFakeTimers()
    const assign = vi.fn()
    vi.spyOn(window, 'location', 'get').mockReturnValue({ ...window.location, assign } as Location)
    for (const key of ['auth_token', 'user', 'token_expires_at', 'locale']) localStorage.setItem(key, 'x')
    const failure = await fail({ status: 401, data: { message: 'Unauthenticated.' } })
    expect(failure).toBeInstanceOf(AxiosError)
    expect(localStorage.getItem('auth_token')).toBeNull()
    expect(localStorage.getItem('user')).toBeNull()
    expect(localStorage.getItem('token_expires_at')).toBeNull()
    expect(localStorage.getItem('locale')).toBe('x')
    expect(useAppStore().toast).toMatchObject({ message: 'Сессия истекла. Войдите снова.', type: 'error', timeout: 4000 })
    vi.advanceTimersByTime(1499)
    expect(assign).not.toHaveBeenCalled()
    vi.advanceTimersByTime(1)
    expect(assign).toHaveBeenCalledWith('/login')
  })

  it('passes successful answers through without a toast', async () => {
    reply = { status: 200, data: { success: false } }
    const response = await apiClient.get('/v1/users')
    expect(response.data).toEqual({ success: false })
    expect(useAppStore().toast.show).toBe(false)
  })
})

describe('describeApiError', () => {
  it('prefers the service message over the status text', async () => {
    expect(describeApiError(await fail({ status: 503, data: { message: 'Maintenance' } }))).toBe('Maintenance')
  })
})

describe('list query', () => {
  it('leaves out empty values and encodes brackets, keeping commas', () => {
    expect(
      encodeListQuery({
        page: 2,
        per_page: 15,
        sort: '-id',
        'filter[name]': '',
        'filter[status]': 'pending',
        'filter[date_from]': undefined,
        'filter[room_id]': null,
        include: 'room,payments.paymentType,user',
        search: 'plov osh',
        'filter[is_active]': true,
      }),
    ).toBe('page=2&per_page=15&sort=-id&filter%5Bstatus%5D=pending&include=room,payments.paymentType,user&search=plov+osh&filter%5Bis_active%5D=true')
  })

  it('is what the client puts on the address', async () => {
    reply = { status: 200, data: { success: true } }
    await apiClient.get('/v1/users', { params: { 'filter[name]': '', page: 1 } })
    expect(apiClient.getUri(seen[0])).toMatch(/\/v1\/users\?page=1$/)
  })
})

describe('console line of a failed page call', () => {
  it('carries the label, status and message, never the request headers or body', async () => {
    localStorage.setItem('auth_token', 'secret-token')
    reply = { status: 422, data: { message: 'Invalid' } }
    const failure = await apiClient.post('/v1/users', { password: 'hunter2' }).catch((e: unknown) => e)
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    logApiFailure('Save user error:', failure)
    expect(error).toHaveBeenCalledWith('Save user error:', 422, 'Invalid')
    const printed = JSON.stringify(error.mock.calls)
    expect(printed).not.toContain('secret-token')
    expect(printed).not.toContain('hunter2')
  })
})
