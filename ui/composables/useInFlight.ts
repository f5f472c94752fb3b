// The one rule for everything that sends money or goods: a request is built once, from what the
// screen shows when it is confirmed; the inputs that fed it stay locked (`sending`) until its
// answer or its failure; whatever follows the answer (what is held, cooked, printed or told)
// reads that snapshot and the answer, never the live screen, which may have moved on meanwhile.
import { readonly, ref, toRaw } from 'vue'
import { failureStatus, logApiFailure, type ApiResponse } from '@/core/api/client'
import { reportRefusal } from '@/composables/refusal'

/**
 * A deep copy of plain data (reactive proxies unwrapped), so no later edit reaches it; frozen, so
 * code that follows an answer cannot change what was sent either (in strict code a write throws).
 */
export function snapshotOf<T>(value: T): T {
  const raw = toRaw(value) as unknown
  if (raw === null || typeof raw !== 'object') return raw as T
  if (raw instanceof Date) return Object.freeze(new Date(raw.getTime())) as T
  const copy: Record<string, unknown> | unknown[] = Array.isArray(raw)
    ? raw.map((item) => snapshotOf(item))
    : Object.fromEntries(Object.entries(raw).map(([key, item]) => [key, snapshotOf(item)]))
  return Object.freeze(copy) as T
}

/**
 * A failure after which the work may have been done all the same: no answer came, or the service
 * broke on its way. What the service holds then tells, never a second send of the same.
 */
export function mayHaveBeenDone(failure: unknown): boolean {
  const status = failureStatus(failure)
  return status === undefined || status >= 500
}

export function useInFlight() {
  const sending = ref(false)

  /**
   * Takes the snapshot and runs `work` with it, unless a request is already on its way (then
   * nothing is taken or sent and the answer is undefined). `sending` holds until `work` ends.
   */
  async function send<S, R>(snapshot: () => S, work: (sent: S) => Promise<R>): Promise<R | undefined> {
    if (sending.value) return undefined
    const sent = snapshotOf(snapshot())
    sending.value = true
    try {
      return await work(sent)
    } finally {
      sending.value = false
    }
  }

  /**
   * The send step of a dialog: `done` only after an answer with `success` true; an answer that
   * says it failed shows its toast, a failure is logged, and either leaves the dialog as it was.
   */
  async function submit<S, B extends Partial<ApiResponse>>(
    snapshot: () => S,
    call: (sent: S) => Promise<B>,
    done: (body: B, sent: S) => void,
    failureLabel: string,
  ): Promise<void> {
    await send(snapshot, async (sent) => {
      try {
        const body = await call(sent)
        if (!reportRefusal(body)) done(body, sent)
      } catch (failure) {
        logApiFailure(failureLabel, failure)
      }
    })
  }

  return { sending: readonly(sending), send, submit }
}
