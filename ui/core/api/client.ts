import axios, { AxiosError, type AxiosInstance, type InternalAxiosRequestConfig } from 'axios'
import { t } from '@/core/i18n'
import { useAppStore } from '@/core/stores/app'
import { LOCALE_STORAGE_KEY, SIGN_IN_STORAGE_KEYS } from '@/core/storageKeys'

/** The paging block under `meta.pagination` of a paged list. */
export interface Pagination {
  total: number
  [key: string]: unknown
}

/** Every successful answer: `success`, the payload under its resource key, and for lists `meta`. */
export interface ApiResponse {
  success: boolean
  message?: string
  meta?: { pagination?: Pagination; [key: string]: unknown }
  [key: string]: unknown
}

/** The body of a failed answer; every member may be missing. */
export interface ApiErrorBody {
  message?: string
  errors?: Record<string, unknown>
  error?: string
}

export type QueryValue = string | number | boolean | null | undefined
/** `page`, `per_page`, `sort`, `filter[...]`, `include` and the endpoint's own plain parameters. */
export type ListQuery = Record<string, QueryValue>

/**
 * Parameters without a value are left out; brackets are percent-encoded, commas kept,
 * a blank becomes "+".
 */
export function encodeListQuery(params: ListQuery | undefined): string {
  const search = new URLSearchParams()
  for (const [name, value] of Object.entries(params ?? {})) {
    if (value === undefined || value === null || value === '') continue
    search.append(name, String(value))
  }
  return search.toString().replace(/%2C/gi, ',')
}

function apiBaseUrl(): string {
  return `${(import.meta.env.VELMORA_API_URL ?? '').replace(/\/+$/, '')}/api`
}

function createApiClient(): AxiosInstance {
  const client = axios.create({
    baseURL: apiBaseUrl(),
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    timeout: 30000,
    paramsSerializer: { serialize: (params) => encodeListQuery(params as ListQuery) },
  })
  client.interceptors.request.use(prepareRequest)
  return client
}

// Read from storage on every request, so a sign-out or a new language counts from the next call.
function prepareRequest(config: InternalAxiosRequestConfig): InternalAxiosRequestConfig {
  const token = localStorage.getItem('auth_token')
  if (token) config.headers.set('Authorization', `Bearer ${token}`)
  else config.headers.delete('Authorization')
  config.headers.set('Accept-Language', localStorage.getItem(LOCALE_STORAGE_KEY) || 'ru')
  return config
}

export const apiClient = createApiClient()

/** A list answer: the records under `key`, the paging block under `meta.pagination`. */
export type ListAnswer<K extends string, T> = ApiResponse & { [P in K]: T[] } & { meta?: { pagination?: Pagination } }
/** A single-record answer: the record under `key`. */
export type RecordAnswer<K extends string, T> = ApiResponse & { [P in K]: T }

// API objects resolve with the answer body, not the HTTP wrapper, and catch nothing.
export async function getBody<T = ApiResponse>(path: string, query?: ListQuery): Promise<T> {
  return (await apiClient.get<T>(path, { params: query })).data
}
export async function postBody<T = ApiResponse>(path: string, body?: unknown): Promise<T> {
  return (await apiClient.post<T>(path, body)).data
}
export async function putBody<T = ApiResponse>(path: string, body?: unknown): Promise<T> {
  return (await apiClient.put<T>(path, body)).data
}
export async function patchBody<T = ApiResponse>(path: string, body?: unknown): Promise<T> {
  return (await apiClient.patch<T>(path, body)).data
}
export async function deleteBody<T = ApiResponse>(path: string): Promise<T> {
  return (await apiClient.delete<T>(path)).data
}

function errorBody(failure: unknown): ApiErrorBody {
  const data = (failure as AxiosError | undefined)?.response?.data
  return data && typeof data === 'object' ? (data as ApiErrorBody) : {}
}

/** The HTTP status of a failed call, or undefined when no answer arrived. */
export function failureStatus(failure: unknown): number | undefined {
  return (failure as AxiosError | undefined)?.response?.status
}

/** The service's own text in an answer body, when it gave a non-empty one. */
export function answerMessage(body: unknown): string | undefined {
  const message = body && typeof body === 'object' ? (body as ApiErrorBody).message : undefined
  return typeof message === 'string' && message !== '' ? message : undefined
}

/** The service's own text for a failure, when it gave a non-empty one. */
export function failureMessage(failure: unknown): string | undefined {
  return answerMessage(errorBody(failure))
}

export function describeApiError(failure: unknown): string {
  const status = failureStatus(failure)
  if (status === undefined) {
    return (failure as AxiosError | undefined)?.code === 'ECONNABORTED' ? t('errors.timeout') : t('errors.connectionFailed')
  }
  const message = failureMessage(failure)
  if (message) return message
  if (status === 500) return t('errors.internalServerError')
  if (status === 502) return t('errors.badGateway')
  if (status === 503) return t('errors.serviceUnavailable')
  return t('errors.serverErrorWithStatus', { status })
}

function fieldTexts(errors: unknown): string[] {
  if (!errors || typeof errors !== 'object') return []
  return Object.values(errors as Record<string, unknown>)
    .filter((texts): texts is unknown[] => Array.isArray(texts))
    .flatMap((texts) => texts.map(String))
}

export interface FailureToast {
  message: string
  type: 'error' | 'warning'
  timeout: number
}

/** The one toast the global handler shows for a failed call. */
export function failureToast(failure: unknown): FailureToast {
  const status = failureStatus(failure)
  const body = errorBody(failure)
  const message = failureMessage(failure)
  const error = (text: string, timeout = 4000): FailureToast => ({ message: text, type: 'error', timeout })
  switch (status) {
    case 401:
      return error(t('errors.sessionExpired'))
    case 422: {
      const head = message ?? t('errors.validation')
      // A service that repeats its message as a field's text ("wrong password") is said once.
      const lines = [...new Set(fieldTexts(body.errors))].filter((line) => line !== head)
      return error(lines.length ? [head, ...lines].join('\n') : head, 6000)
    }
    case 403:
      return error(message ?? t('errors.forbidden'))
    case 404:
      return error(message ?? t('errors.notFound'))
    case 429:
      return { message: message ?? t('errors.tooManyRequests'), type: 'warning', timeout: 4000 }
    case 400: {
      const text = typeof body.error === 'string' && body.error !== '' ? body.error : undefined
      return error(text ?? message ?? t('errors.badRequest'))
    }
    default:
      return error(describeApiError(failure))
  }
}

const RESTART_DELAY_MS = 1500

function endSignIn(): void {
  for (const key of SIGN_IN_STORAGE_KEYS) localStorage.removeItem(key)
  // A full load starts the interface afresh; the guard then finds no token.
  setTimeout(() => window.location.assign('/login'), RESTART_DELAY_MS)
}

let installed = false

/** Every failed call raises exactly one toast and still fails for its caller. */
export function installResponseInterceptor(client: AxiosInstance = apiClient): void {
  if (client === apiClient) {
    if (installed) return
    installed = true
  }
  client.interceptors.response.use(undefined, (failure: unknown) => {
    if (failureStatus(failure) === 401) endSignIn()
    const toast = failureToast(failure)
    useAppStore().showToast(toast.message, toast.type, toast.timeout)
    return Promise.reject(failure)
  })
}

/**
 * The console line of a page whose call failed. Only the label, the status and the service's
 * text: the failure object itself carries the request's headers and body (token, passwords).
 */
export function logApiFailure(label: string, failure: unknown): void {
  if (!axios.isAxiosError(failure)) {
    console.error(label, failure instanceof Error ? failure.message : String(failure))
    return
  }
  console.error(label, failure.response?.status ?? failure.code ?? 'no answer', failureMessage(failure) ?? '')
}
