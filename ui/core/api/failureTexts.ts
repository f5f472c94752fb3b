// What a failed call says: its status, the service's own text, and the toast's text for it.
import type { AxiosError } from 'axios'
import { t } from '@/core/i18n'

/** The body of a failed answer; every member may be missing. */
export interface ApiErrorBody {
  message?: string
  errors?: Record<string, unknown>
  error?: string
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
