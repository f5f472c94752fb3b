// The text a store keeps in `error` for a failed call or a refused answer.
import { answerMessage, failureMessage } from '@/core/api/failureTexts'
import { t } from '@/core/i18n'

/** The service's `message`, or `errors.general` in the current language. */
export function storeErrorText(failure: unknown): string {
  return failureMessage(failure) ?? t('errors.general')
}

/** The same text for an answer that came back without `success` true. */
export function refusedAnswerText(answer: unknown): string {
  return answerMessage(answer) ?? t('errors.general')
}
