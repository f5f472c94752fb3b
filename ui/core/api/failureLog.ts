import axios from 'axios'
import { failureMessage } from './failureTexts'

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
