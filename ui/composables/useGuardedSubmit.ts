// The send step of the money dialogs: one request at a time, an answer that says it failed is no
// success, and a failure is logged and leaves the dialog as it was.
import { ref } from 'vue'
import { useI18n } from 'vue-i18n'
import { logApiFailure, type ApiResponse } from '@/core/api/client'
import { useAppStore } from '@/core/stores/app'
import { refusalText } from '@/composables/refusal'

export function useGuardedSubmit() {
  const { t } = useI18n()
  const app = useAppStore()
  const sending = ref(false)

  /** Runs `call` unless one is on its way; `done` only after an answer with `success` true. */
  async function submit<B extends Partial<ApiResponse>>(call: () => Promise<B>, done: (body: B) => void, failureLabel: string) {
    if (sending.value) return
    sending.value = true
    try {
      const body = await call()
      const refusal = refusalText(body, t('errors.general'))
      if (refusal) app.showToast(refusal, 'error')
      else done(body)
    } catch (failure) {
      logApiFailure(failureLabel, failure)
    } finally {
      sending.value = false
    }
  }

  return { sending, submit }
}
