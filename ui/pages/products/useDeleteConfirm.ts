import { ref } from 'vue'

/** The record chosen for deletion and its confirmation, which closes whatever the outcome. */
export function useDeleteConfirm<T extends { id: number }>(remove: (id: number) => Promise<unknown>, failureLine: string) {
  const pending = ref<T | null>(null)
  const open = ref(false)

  function ask(record: T): void {
    pending.value = record
    open.value = true
  }

  async function confirm(): Promise<void> {
    const record = pending.value
    if (!record) return
    try {
      await remove(record.id)
    } catch (failure) {
      console.error(failureLine, failure)
    } finally {
      open.value = false
      pending.value = null
    }
  }

  return { pending, open, ask, confirm }
}
