import { computed, ref, type Ref } from 'vue'
import { failureStatus, failureToast } from '@/core/api/failureTexts'
import type { ApiResponse } from '@/core/api/client'
import { HELD, NOT_HELD, NOT_KNOWN, outcomeOfAnswer, outcomeOfFailure, type Holding } from '@/core/changes/outcome'
import { useAppStore } from '@/core/stores/app'
import { useChangesStore } from '@/core/stores/changes'
import { useChanges, type ChangeKind } from '@/composables/useChanges'

export interface ConfirmedDeleteOptions {
  remove: (id: number) => Promise<ApiResponse>
  /** The store is busy: a confirm press waits for the dialog's loading state to end. */
  busy: () => boolean
  /** Names the list: a deletion left not known is checked again when the list is opened again. */
  key?: string
  /** A record found gone by sending the deletion again, which the store did not see go: take its row out. */
  gone?: (id: number) => void
  /** After a deletion the service has made (a list that reloads). */
  afterDelete?: () => Promise<unknown>
  failureLabel: string
}

const NOT_FOUND = 404

/**
 * What a deletion sent once more tells about the first one. Deleted now, or not there any more
 * (404): the record is gone. Refused: it is still there. Otherwise still not known.
 */
export function deletionResent(resent: { answer: unknown } | { failure: unknown }): Holding {
  if ('failure' in resent) {
    if (failureStatus(resent.failure) === NOT_FOUND) return HELD
    return outcomeOfFailure(resent.failure).kind === 'refused' ? NOT_HELD : NOT_KNOWN
  }
  const outcome = outcomeOfAnswer(resent.answer)
  return outcome.kind === 'done' ? HELD : outcome.kind === 'refused' ? NOT_HELD : NOT_KNOWN
}

/**
 * A row deletion behind the confirmation dialog, which closes when the call ends, done or
 * refused. A deletion whose outcome is not known keeps the dialog open, saying so, until sending
 * it again (the same deletion) tells: it cannot be closed meanwhile, and nothing else is sent.
 */
export function useConfirmedDelete<T extends { id: number }>(options: ConfirmedDeleteOptions) {
  const app = useAppStore()
  const lane = useChanges(options.key)
  const asked = ref(false)
  const target = ref(null) as Ref<T | null>

  const kind: ChangeKind<{ row: T }, ApiResponse> = {
    name: 'delete',
    label: options.failureLabel,
    send: (sent) => options.remove(sent.row.id),
    async readBack(sent) {
      try {
        const answer = await options.remove(sent.row.id)
        const outcome = outcomeOfAnswer(answer)
        if (outcome.kind === 'refused') app.showToast(outcome.text, 'error')
        return deletionResent({ answer })
      } catch (failure) {
        const holding = deletionResent({ failure })
        // Still not known: the failure is the check's, and the console has it.
        if (holding.held === null) throw failure
        // Our own record, gone: the HTTP client's "not found" says nothing true about it.
        if (holding.held && app.toast.show && app.toast.message === failureToast(failure).message) app.hideToast()
        return holding
      }
    },
    async done(sent, result) {
      if (result.via === 'readBack') options.gone?.(sent.row.id)
      await options.afterDelete?.()
    },
  }

  /** Open while asked, and always while its deletion is on its way or not known. */
  const open = computed({
    get: () => asked.value || lane.locked.value,
    set: (value: boolean) => {
      if (value) asked.value = true
      else if (!lane.locked.value) asked.value = false
    },
  })

  function ask(row: T): void {
    if (lane.locked.value) return
    target.value = row
    asked.value = true
  }

  async function confirm(): Promise<void> {
    const row = target.value
    if (!row || options.busy()) return
    const result = await lane.run(kind, () => ({ row }))
    if (result !== 'busy') asked.value = false
  }

  // A deletion left not known on an earlier visit: its dialog opens again, saying so.
  const kept = options.key === undefined ? undefined : useChangesStore().unsettled[options.key]
  if (kept?.kind === kind.name) target.value = (kept.sent as { row: T }).row
  void lane.resume([kind])

  return { open, target, ask, confirm, lane }
}

export type ConfirmedDelete<T extends { id: number }> = ReturnType<typeof useConfirmedDelete<T>>
