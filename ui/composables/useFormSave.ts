import { ref } from 'vue'
import { logApiFailure, type ApiResponse } from '@/core/api/client'
import { useFormErrors } from '@/composables/useFormErrors'
import { reportRefusal } from '@/composables/refusal'

export interface FormSaveOptions {
  canSave: () => boolean
  /** The record is still being fetched: nothing to save yet. */
  waiting?: () => boolean
  submit: () => Promise<ApiResponse>
  /** After a successful save (back to the list). */
  done: () => Promise<unknown>
  failureLabel: string
}

/**
 * Saving an administration form: a form that cannot be saved yet is not sent, and `attempted`
 * then tells its fields to say what is missing; errors cleared first, one request at a time (Enter and the
 * button cannot post twice), the service's field errors or message kept beside the form. An
 * answer that says it did not succeed is a refusal like a failed call: its message shows in the
 * form's box and as a toast, and the form stays as typed.
 */
export function useFormSave(options: FormSaveOptions) {
  const formErrors = useFormErrors()
  const saving = ref(false)
  const attempted = ref(false)

  function clearErrors(): void {
    formErrors.clearErrors()
    attempted.value = false
  }

  async function save(): Promise<void> {
    if (saving.value || options.waiting?.()) return
    if (!options.canSave()) {
      attempted.value = true
      return
    }
    clearErrors()
    saving.value = true
    try {
      const answer = await options.submit()
      const refusal = reportRefusal(answer)
      if (refusal === null) await options.done()
      else formErrors.setGeneralError(refusal)
    } catch (failure) {
      formErrors.handleApiError(failure)
      logApiFailure(options.failureLabel, failure)
    } finally {
      saving.value = false
    }
  }

  return { ...formErrors, clearErrors, saving, attempted, save }
}
