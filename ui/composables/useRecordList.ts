// A catalogue list page's recipe: the server list, the rows' switches and the confirmed deletion,
// bound to one store. The page keeps its columns, its cells and its texts.
import { computed, type ComputedRef } from 'vue'
import type { ApiResponse, ListQuery } from '@/core/api/client'
import { useChanges, type ChangeKind, type ChangeLane } from '@/composables/useChanges'
import { useConfirmedDelete, type ConfirmedDelete } from '@/composables/useConfirmedDelete'
import type { SwitchSent } from '@/composables/rowSwitch'
import { useNameSearchList, useServerList, type ServerList } from '@/composables/useServerList'

type Row = { id: number }

// A set switch reads nothing back, a flipped one reads its record: the lane takes either.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
type SwitchKind = ChangeKind<SwitchSent, ApiResponse, any>

export interface RecordListOptions<R extends Row, F extends string> {
  /** Names the list's kept changes: "extras" keeps "extras:delete" and "extras:switches". */
  key: string
  /** Asks the store for a page; `whole` lists take no query. */
  fetch: (query: ListQuery) => Promise<unknown>
  failureLabel: string
  /** The service sends every record at once, in its own order: no search, no paging, no sort. */
  whole?: boolean
  /** The store's rows, their count and its busy state. */
  rows: () => R[]
  total: () => number
  loading: () => boolean
  /** Rows that can be deleted, behind the confirmation dialog. */
  remove?: {
    send: (id: number) => Promise<ApiResponse>
    /** A row found gone by a deletion sent again, which the store did not see go. */
    gone?: (id: number) => void
    /** The list is asked again after a deletion instead of the store dropping the row. */
    reload?: boolean
    failureLabel: string
  }
  /** Rows' switches, each named by the row's flag it moves, sent through the list's one lane. */
  switches?: Record<F, SwitchKind>
  /** Whether this user may move a row's switches. */
  mayToggle?: (row: R) => boolean
}

export function useRecordList<R extends Row, F extends string & keyof R = never>(options: RecordListOptions<R, F>) {
  const list: ServerList<unknown> = options.whole
    ? useServerList({ query: () => ({}), fetch: () => options.fetch({}), failureLabel: options.failureLabel })
    : useNameSearchList(options.fetch, options.failureLabel)

  const frame = computed(() => ({ list, items: options.rows(), total: options.total(), loading: options.loading() }))

  const remove = options.remove
  const deletion = remove
    ? useConfirmedDelete<R>({
        key: `${options.key}:delete`,
        remove: remove.send,
        busy: options.loading,
        gone: remove.gone,
        afterDelete: remove.reload ? () => list.load() : undefined,
        failureLabel: remove.failureLabel,
      })
    : undefined

  // The rows' switches share one lane: one change at a time, a lost one checked on the next visit.
  const kinds = options.switches
  const switches = kinds ? useChanges(`${options.key}:switches`) : undefined
  if (kinds && switches) void switches.resume(Object.values<SwitchKind>(kinds))
  const mayToggle = (row: R) => options.mayToggle?.(row) ?? false

  function toggle(flag: F, row: R): void {
    if (!kinds || !switches || !mayToggle(row)) return
    void switches.run(kinds[flag], () => ({ id: row.id, to: !row[flag] }))
  }

  /** A switch is pressable when the user may and no change of the list is on its way or not known. */
  const canToggle = (row: R) => mayToggle(row) && !switches?.locked.value

  /** The flags the rows' switches move, in the order given. */
  const flags = (kinds ? Object.keys(kinds) : []) as F[]

  return { list, frame, deletion, switches, flags, toggle, canToggle }
}

/** What a list frame reads of a record list, whichever flags its switches move. */
export interface RecordList<R extends Row> {
  frame: ComputedRef<{ list: ServerList<unknown>; items: R[]; total: number; loading: boolean }>
  deletion: ConfirmedDelete<R> | undefined
  switches: ChangeLane | undefined
  flags: readonly string[]
  // Method forms: a list's own flag names stand for any string here.
  toggle(flag: string, row: R): void
  canToggle(row: R): boolean
}

