import { answerMessage, type ApiResponse } from '@/core/api/client'
import { t } from '@/core/i18n'
import { useAppStore } from '@/core/stores/app'

type Answer = Partial<ApiResponse> | null | undefined

/** A 200 answer that says it did not succeed: the text to show, or null when it did succeed. */
export function refusalText(body: Answer, fallback: string): string | null {
  if (body?.success === true) return null
  return answerMessage(body) ?? fallback
}

/**
 * A change the service answered without `success` true did not happen: its message (else the
 * general error) shows as an error toast, never as done. The text shown for such an answer, null
 * for a success.
 */
export function reportRefusal(answer: Answer): string | null {
  const text = refusalText(answer, t('errors.general'))
  if (text !== null) useAppStore().showToast(text, 'error')
  return text
}
