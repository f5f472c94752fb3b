/*
 * The action convention every resource store follows, in one place.
 *
 * Adding a resource store (options store, one file per resource under ui/core/stores/):
 *
 *   export const useExtrasStore = defineStore('extras', {
 *     state: () => ({ extras: [] as Extra[], currentExtra: null as Extra | null,
 *                     pagination: null as Pagination | null, loading: false, error: null as string | null }),
 *     actions: {
 *       fetchExtras(query?: ListQuery) {
 *         return storeAction(this, () => extrasApi.getAll(query), (body) => {
 *           this.extras = body.extras
 *           this.pagination = body.meta?.pagination ?? null
 *         })
 *       },
 *       updateExtra(id: number, body: ExtraBody) {
 *         return storeAction(this, () => extrasApi.update(id, body), ({ extra }) => {
 *           this.currentExtra = replaceRecord(this.extras, extra, this.currentExtra)
 *         })
 *       },
 *       deleteExtra(id: number) {
 *         return storeAction(this, () => extrasApi.delete(id), () => {
 *           this.currentExtra = removeRecord(this.extras, id, this.currentExtra)
 *         })
 *       },
 *     },
 *   })
 *
 * `storeAction` sets `loading` (held until the last of the store's calls has ended) and clears
 * `error`, applies the change only when the answer's `success` is true, resolves with the whole
 * body, and on failure sets `error` (the service's `message` or `errors.general`) and rethrows.
 * A store states only its deviations:
 * `{ trackLoading: false }` for quick switches that leave `loading` and `error` alone;
 * `{ newestOf: 'list' }` where a slower answer to an earlier call of the same kind must not
 * replace what the newest call brought (lists typed into, records opened one after another).
 * The API object's answer type names the payload key, so `body.extras` is typed.
 * What an answer changes in the list comes from recordLists.ts, the error's text from storeErrors.ts.
 */
import type { ApiResponse } from '@/core/api/client'
import { logApiFailure } from '@/core/api/failureLog'
import { storeErrorText } from './storeErrors'

export interface ActionState {
  loading: boolean
  error: string | null
}

export interface StoreActionOptions {
  /** false: `loading` is left alone and `error` is not cleared first (it is still set on failure). */
  trackLoading?: boolean
  /** Applies the change only when no later call of this kind was made on the same store meanwhile. */
  newestOf?: string
}

// Per store, per kind of call: the number of the latest call made.
const latestCalls = new WeakMap<object, Map<string, number>>()

/** Counts a new call of `kind` on `store`; the answer tells later whether it is still the latest one. */
export function countCall(store: object, kind: string): () => boolean {
  let calls = latestCalls.get(store)
  if (!calls) {
    calls = new Map()
    latestCalls.set(store, calls)
  }
  const number = (calls.get(kind) ?? 0) + 1
  calls.set(kind, number)
  return () => latestCalls.get(store)?.get(kind) === number
}

/** Makes every answer still due to a call of `kind` on `store` stale, e.g. when the record is put away. */
export function supersedeCalls(store: object, kind: string): void {
  countCall(store, kind)
}

// Per store, the calls that hold `loading` and have not ended yet: a quick call that ends beside a
// slow one must not report the slow one done (a list would say it is empty before its answer).
const callsUnderway = new WeakMap<object, number>()

function startLoading(state: ActionState): void {
  callsUnderway.set(state, (callsUnderway.get(state) ?? 0) + 1)
  state.loading = true
  state.error = null
}

function endLoading(state: ActionState): void {
  const left = Math.max(0, (callsUnderway.get(state) ?? 1) - 1)
  callsUnderway.set(state, left)
  state.loading = left > 0
}

export async function storeAction<R extends ApiResponse>(
  state: ActionState,
  call: () => Promise<R>,
  onSuccess?: (body: R) => void,
  options: StoreActionOptions = {},
): Promise<R> {
  const trackLoading = options.trackLoading ?? true
  const isLatest = options.newestOf === undefined ? () => true : countCall(state, options.newestOf)
  if (trackLoading) startLoading(state)
  try {
    const body = await call()
    if (body?.success === true && isLatest()) applyChange(onSuccess, body)
    return body
  } catch (failure) {
    state.error = storeErrorText(failure)
    throw failure
  } finally {
    if (trackLoading) endLoading(state)
  }
}

// The service has made the change once it says `success`: an answer of an unexpected shape must
// not turn it into a failure, or the page would keep its form open and invite doing it twice.
function applyChange<R>(onSuccess: ((body: R) => void) | undefined, body: R): void {
  try {
    onSuccess?.(body)
  } catch (problem) {
    logApiFailure('Apply answer error:', problem)
  }
}

// The error texts, for the callers that take them from here with the action.
export { storeErrorText } from './storeErrors'
