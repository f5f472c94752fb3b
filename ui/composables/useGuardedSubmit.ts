// The send step of the money dialogs: one request at a time, an answer that says it failed is no
// success, and a failure is logged and leaves the dialog as it was.
import { ref } from 'vue'
import { logApiFailure, type ApiResponse } from '@/core/api/client'
import { reportRefusal } from '@/composables/refusal'

export function useGuardedSubmit() {
  const sending = ref(false)

  /** Runs `call` unless one is on its way; `done` only after an answer with `success` true. */
  async function submit<B extends Partial<ApiResponse>>(call: () => Promise<B>, done: (body: B) => void, failureLabel: string) {
    if (sending.value) return
    sending.value = true
    try {
      const body = await call()
      if (!reportRefusal(body)) done(body)
    } catch (failure) {
      logApiFailure(failureLabel, failure)
    } finally {
      sending.value = false
    }
  }

  return { sending, submit }
}
