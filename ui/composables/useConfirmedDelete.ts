import { ref, type Ref } from 'vue'
import { logApiFailure, type ApiResponse } from '@/core/api/client'
import { reportRefusal } from '@/composables/refusal'

export interface ConfirmedDeleteOptions {
  remove: (id: number) => Promise<ApiResponse>
  /** The store is busy: a confirm press waits for the dialog's loading state to end. */
  busy: () => boolean
  /** After a successful deletion (a list that reloads). */
  afterDelete?: () => Promise<unknown>
  failureLabel: string
}

/**
 * A row deletion behind the confirmation dialog, which closes when the call ends either way; a
 * deletion the service refused says why.
 */
export function useConfirmedDelete<T extends { id: number }>(options: ConfirmedDeleteOptions) {
  const open = ref(false)
  const target = ref(null) as Ref<T | null>

  function ask(row: T): void {
    target.value = row
    open.value = true
  }

  async function confirm(): Promise<void> {
    const row = target.value
    if (!row || options.busy()) return
    let deleted = false
    try {
      deleted = !reportRefusal(await options.remove(row.id))
    } catch (failure) {
      logApiFailure(options.failureLabel, failure)
    } finally {
      open.value = false
    }
    if (deleted) await options.afterDelete?.()
  }

  return { open, target, ask, confirm }
}
