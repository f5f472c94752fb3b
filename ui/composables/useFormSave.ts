import { computed, ref } from 'vue'
import { logApiFailure, type ApiResponse } from '@/core/api/client'
import { t } from '@/core/i18n'
import { useFormErrors } from '@/composables/useFormErrors'
import { useChanges, snapshotOf, type ChangeKind } from '@/composables/useChanges'
import { createdAmong, matchingIds, recordText } from '@/composables/createdRecord'

interface WithId {
  id: number | string
}

/** How the record a create made is found when its answer was lost. */
export interface CreatedSearch<B, R extends WithId> {
  /** The service's records that could be it: its list searched by the name sent. Throws when it cannot be asked. */
  search: (body: B) => Promise<R[]>
  /** Whether a record holds what `body` sent. */
  matches: (record: R, body: B) => boolean
}

export interface FormSaveOptions<B, R extends WithId = WithId> {
  canSave: () => boolean
  /** The record is still being fetched: nothing to save yet. */
  waiting?: () => boolean
  /** Names the form and its record: a save left not known is read back when the form is opened again. */
  key?: string
  /** What is sent (plain data), taken once when save is pressed. */
  body?: () => B
  submit: (body: B) => Promise<ApiResponse>
  /** A create: how its record is searched for. Without it the save is an edit, the same when sent again. */
  created?: CreatedSearch<B, R>
  /** After the service has taken the save (back to the list). */
  done: () => Promise<unknown>
  failureLabel: string
}

type Sent<B, R extends WithId> = { body: B; before: Array<R['id']> | null }

/**
 * Saving an administration form: a form that cannot be saved yet is not sent, and `attempted`
 * then tells its fields to say what is missing; errors cleared first, one request at a time (Enter
 * and the button cannot post twice), the service's field errors or message kept beside the form,
 * the fields locked while it is on its way. A save whose outcome is not known is not sent again:
 * a create is looked for in the service's list, an edit (the whole record) is simply sent once
 * more, and the form says so meanwhile, with "check again".
 */
export function useFormSave<B, R extends WithId = WithId>(options: FormSaveOptions<B, R>) {
  const formErrors = useFormErrors()
  const lane = useChanges(options.key)
  const attempted = ref(false)
  // The search made before a create is sent: the form is busy already.
  const preparing = ref(false)

  function clearErrors(): void {
    formErrors.clearErrors()
    attempted.value = false
  }

  const created = options.created
  // Whether the last send failed, rather than answering something that could not be read.
  let failed = false
  const kind: ChangeKind<Sent<B, R>, ApiResponse, R> = {
    name: created ? 'create' : 'edit',
    label: options.failureLabel,
    async send(sent) {
      failed = false
      try {
        return await options.submit(sent.body)
      } catch (failure) {
        failed = true
        // A refusal's field texts, or the message of a failure whose outcome is then looked into.
        formErrors.handleApiError(failure)
        throw failure
      }
    },
    ...(created
      ? {
          readBack: async (sent: Sent<B, R>) =>
            createdAmong(await created.search(sent.body), sent.before ?? [], (record) => created.matches(record, sent.body)),
          describe: recordText,
        }
      : {}),
    done: async () => {
      await options.done()
    },
    refused: (_sent, refusal) => {
      if (refusal.failure === undefined) formErrors.setGeneralError(refusal.text)
    },
    // Not made: a failed call has had its toast and its message; an answer nobody could read says nothing yet.
    notHeld: () => {
      if (!failed) formErrors.setGeneralError(t('errors.general'))
    },
  }

  const saving = computed(() => preparing.value || lane.sending.value)
  const locked = computed(() => preparing.value || lane.locked.value)

  async function save(): Promise<void> {
    if (locked.value || options.waiting?.()) return
    if (!options.canSave()) {
      attempted.value = true
      return
    }
    clearErrors()
    const body = snapshotOf(options.body ? options.body() : (undefined as B))
    let before: Array<R['id']> | null = null
    if (created) {
      preparing.value = true
      try {
        before = matchingIds(await created.search(body), (record) => created.matches(record, body))
      } catch (failure) {
        // Nothing was sent: a failed save like any other.
        formErrors.handleApiError(failure)
        logApiFailure(options.failureLabel, failure)
        return
      } finally {
        preparing.value = false
      }
    }
    await lane.run(kind, () => ({ body, before }))
  }

  void lane.resume([kind])

  return { ...formErrors, clearErrors, saving, locked, attempted, save, lane }
}
