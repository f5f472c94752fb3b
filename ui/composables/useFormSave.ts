import { computed, ref } from 'vue'
import type { ApiResponse } from '@/core/api/client'
import { t } from '@/core/i18n'
import { useFormErrors } from '@/composables/useFormErrors'
import { useChanges, snapshotOf, type ChangeKind } from '@/composables/useChanges'
import type { Holding } from '@/core/changes/outcome'
import type { ReadMark } from '@/core/records/readMark'
import { recordText } from '@/composables/createdRecord'

interface WithId {
  id: number | string
}

/** How the record a create made is found when its answer was lost. */
export interface CreatedSearch<B, R extends WithId> {
  /** The newest record of the list the program has read so far: what existed before the send. */
  mark: () => ReadMark | null
  /** Whether the service holds the record `body` made, newer than `mark`. Throws when it cannot be asked. */
  find: (body: B, mark: ReadMark | null) => Promise<Holding<R>>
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
  /** A create: how its record is found. Without it the save is an edit, the same when sent again. */
  created?: CreatedSearch<B, R>
  /** After the service has taken the save (back to the list). */
  done: () => Promise<unknown>
  failureLabel: string
}

type Sent<B> = { body: B; mark: ReadMark | null }

/**
 * Saving an administration form: a form that cannot be saved yet is not sent, and `attempted`
 * then tells its fields to say what is missing; errors cleared first, one request at a time (Enter
 * and the button cannot post twice), the service's field errors or message kept beside the form,
 * the fields locked while it is on its way. A save whose outcome is not known is not sent again:
 * a create is looked for in the service's list among the records newer than the newest one read
 * before it, an edit (the whole record) is simply sent once more, and the form says so meanwhile,
 * with "check again".
 */
export function useFormSave<B, R extends WithId = WithId>(options: FormSaveOptions<B, R>) {
  const formErrors = useFormErrors()
  const lane = useChanges(options.key)
  const attempted = ref(false)

  function clearErrors(): void {
    formErrors.clearErrors()
    attempted.value = false
  }

  const created = options.created
  // Whether the last send failed, rather than answering something that could not be read.
  let failed = false
  const kind: ChangeKind<Sent<B>, ApiResponse, R> = {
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
          readBack: (sent: Sent<B>) => created.find(sent.body, sent.mark),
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

  const saving = computed(() => lane.sending.value)
  const locked = computed(() => lane.locked.value)

  async function save(): Promise<void> {
    if (locked.value || options.waiting?.()) return
    if (!options.canSave()) {
      attempted.value = true
      return
    }
    clearErrors()
    const body = snapshotOf(options.body ? options.body() : (undefined as B))
    // What existed before the send is what the program has read already: the save waits for nothing.
    const mark = created ? created.mark() : null
    await lane.run(kind, () => ({ body, mark }))
  }

  void lane.resume([kind])

  return { ...formErrors, clearErrors, saving, locked, attempted, save, lane }
}
