import { reactive, ref, shallowRef } from 'vue'
import { useRouter } from 'vue-router'
import { logApiFailure } from '@/core/api/failureLog'
import type { ApiResponse, ListQuery, RecordAnswer } from '@/core/api/client'
import type { ReadMark } from '@/core/records/readMark'
import { useFormSave } from '@/composables/useFormSave'
import { createdSince } from '@/composables/createdRecord'

interface WithId {
  id: number | string
}

export interface RecordFormOptions<F extends object, B, R extends WithId, K extends string> {
  /** Names the kind of record: its save, when not known, is kept as "<kind>:new" or "<kind>:<id>". */
  kind: string
  /** The record an edit opens; without one the form creates. */
  id?: number
  /** Where back, cancel and a save taken lead. */
  listRoute: string
  empty: () => F
  /** What the fields offer to choose from (units, roles, permissions), asked for as the form opens. */
  choices?: () => Promise<unknown>
  /** An edit's record, under `recordKey` of the answer; `choices` is the request for those. */
  fetch: (id: number, choices: Promise<unknown>) => Promise<RecordAnswer<K, R>>
  recordKey: K
  toForm: (record: R) => F
  /** A record this viewer may not edit: the list takes the page's place, leaving it out of the history. */
  mayEdit?: (record: R) => boolean
  canSave: (form: F) => boolean
  /** What is sent; `stored` is the record an edit opened, null for a create. */
  body: (form: F, stored: R | null) => B
  create: (body: B) => Promise<ApiResponse>
  update: (id: number, body: B) => Promise<ApiResponse>
  /** How a create whose answer was lost is found among the service's records. */
  created: CreatedRecords<B, R>
  loadLabel: string
  saveLabel: string
  /** The console's label of a failed return to the list after a save; without one it is the save's follow-up's. */
  leaveLabel?: string
}

/** Where a create whose answer was lost is looked for: its list, read as that list's `getAll` is. */
export interface CreatedRecords<B, R> {
  /** The newest record of the list that the program has read (the store's mark). */
  mark: () => ReadMark | null
  /** One page of the list, with the query given. */
  readPage: (query: ListQuery) => Promise<ApiResponse>
  /** The list's key in the answer. */
  key: string
  /** Whether a record holds what `body` sent. */
  matches: (record: R, body: B) => boolean
}

type Sent<B> = { id?: number; fields: B }

/**
 * A create or edit form of one record. An edit starts empty with its fields disabled and fetches
 * the record, which then fills the form (a failed fetch leaves it empty); nothing is saved before
 * it has arrived. Saving goes through `useFormSave`: a create is found again by reading its list
 * newest first when its answer is lost, an edit sends the whole record and is simply sent again.
 * Another record's address needs a form of its own (the edit page keys it by the id).
 */
export function useRecordForm<F extends object, B, R extends WithId, K extends string>(options: RecordFormOptions<F, B, R, K>) {
  const router = useRouter()
  const id = options.id
  const editing = id !== undefined
  const form = reactive(options.empty()) as F
  const loading = ref(editing)
  // What the service held when the edit opened, for a body that sends what changed from it.
  const stored = shallowRef<R | null>(null)

  function toList(): Promise<unknown> {
    const going = router.push({ name: options.listRoute })
    const label = options.leaveLabel
    return label === undefined ? going : going.catch((failure: unknown) => logApiFailure(label, failure))
  }

  const created = options.created
  const saving = useFormSave<Sent<B>, R>({
    key: `${options.kind}:${id ?? 'new'}`,
    canSave: () => options.canSave(form),
    waiting: () => loading.value,
    body: () => ({ id, fields: options.body(form, stored.value) }),
    submit: (sent) => (sent.id === undefined ? options.create(sent.fields) : options.update(sent.id, sent.fields)),
    ...(editing
      ? {}
      : {
          created: {
            mark: created.mark,
            find: (sent, mark) => createdSince<R>(created.readPage, created.key, mark, (record) => created.matches(record, sent.fields)),
          },
        }),
    done: toList,
    failureLabel: options.saveLabel,
  })

  const choices = options.choices?.() ?? Promise.resolve()

  async function open(recordId: number): Promise<void> {
    try {
      const answer = await options.fetch(recordId, choices)
      const record = answer.success ? answer[options.recordKey] : undefined
      if (!record) return
      if (options.mayEdit && !options.mayEdit(record)) {
        await router.replace({ name: options.listRoute })
        return
      }
      stored.value = record
      Object.assign(form, options.toForm(record))
    } catch (failure) {
      logApiFailure(options.loadLabel, failure)
    } finally {
      loading.value = false
    }
  }

  if (id !== undefined) void open(id)

  return { ...saving, form, editing, loading }
}
