import { computed, ref } from 'vue'
import { failureMessage, failureStatus } from '@/core/api/failureTexts'

export type FieldErrors = Record<string, string[]>

/** Field texts of a 422 answer beside their fields ("name.ru", "password_confirmation"). */
export function useFormErrors() {
  const errors = ref<FieldErrors>({})
  const generalError = ref<string | null>(null)
  const hasErrors = computed(() => Object.keys(errors.value).length > 0 || generalError.value !== null)

  function setErrors(map: FieldErrors): void {
    errors.value = { ...map }
  }
  function setGeneralError(text: string): void {
    generalError.value = text
  }
  function getError(field: string): string[] {
    return errors.value[field] ?? []
  }
  function getFirstError(field: string): string | null {
    return getError(field)[0] ?? null
  }
  function clearErrors(): void {
    errors.value = {}
    generalError.value = null
  }
  function clearFieldError(field: string): void {
    const { [field]: _removed, ...rest } = errors.value
    errors.value = rest
  }
  /** The global handler has already toasted; this only maps the answer onto the form. */
  function handleApiError(failure: unknown): void {
    clearErrors()
    const body = (failure as { response?: { data?: { errors?: unknown } } } | undefined)?.response?.data
    if (failureStatus(failure) === 422 && body?.errors && typeof body.errors === 'object') {
      setErrors(body.errors as FieldErrors)
      return
    }
    const message = failureMessage(failure)
    if (message) setGeneralError(message)
  }

  return { errors, generalError, hasErrors, setErrors, setGeneralError, getError, getFirstError, clearErrors, clearFieldError, handleApiError }
}
