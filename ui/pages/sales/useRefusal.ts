import { useI18n } from 'vue-i18n'
import { useAppStore } from '@/core/stores/app'

/**
 * A change the service answered with `success` false did not happen: it is reported as such
 * (its message, else the general error) and never as done. Gives true for such an answer.
 */
export function useRefusal() {
  const { t } = useI18n()
  const app = useAppStore()
  return (answer: { success?: boolean; message?: string }): boolean => {
    if (answer.success) return false
    app.showToast(answer.message || t('errors.general'), 'error')
    return true
  }
}
