import axios, { type AxiosInstance, type InternalAxiosRequestConfig } from 'axios'
import { LOCALE_STORAGE_KEY } from '@/core/storageKeys'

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

// The failure readers, for the callers that take them from here with the requests.
export { answerMessage, failureStatus, failureToast } from './failureTexts'
export { logApiFailure } from './failureLog'
