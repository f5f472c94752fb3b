import { useRouter } from 'vue-router'
import { useFormErrors } from '@/composables/useFormErrors'

/** A catalogue form's save: errors cleared first, the refusal mapped onto the form, back to the list on success. */
export function useCatalogueForm(listRoute: string) {
  const router = useRouter()
  const errors = useFormErrors()

  async function submit(save: () => Promise<unknown>): Promise<void> {
    errors.clearErrors()
    try {
      await save()
    } catch (failure) {
      errors.handleApiError(failure)
      return
    }
    await router.push({ name: listRoute })
  }

  return { ...errors, submit }
}
