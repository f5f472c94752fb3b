// The one road of every change a screen makes on the service. A change is sent once, from a
// snapshot of what the screen showed when it was confirmed; its inputs stay locked until it is
// settled. Its outcome is done, refused, or not known (no answer, a time-out, a 5xx, an answer that
// cannot be read). Not known is settled by reading the service back, never by sending again: the
// screen says so and offers "check again" until the read-back finds the change held or not held.
// The follow-ups (what is printed, held, shown) run once, and only for a change the service holds.
//
//   const lane = useChanges(`debt:${id}`)          // one per screen; the key keeps a change not known
//   const repay: ChangeKind<Sent, DebtAnswer, Debt> = {
//     name: 'repay', label: 'Pay debt error:',
//     send: (sent) => debts.payDebt(sent.debtId, sent.body),
//     readBack: async (sent) => (holdsRepayment(...) ? heldWith(debt) : NOT_HELD),
//     done: (sent, result) => { toast; close },   // result.via: 'answer' | 'readBack'
//   }
//   void lane.resume([repay])                       // on entering: a change left not known is read back
//   lane.run(repay, () => ({ debtId, body }))       // from the confirm button
//   :disabled="lane.locked.value"  ·  <ChangeCheck :lane="lane" />
import { computed, readonly, ref, shallowRef } from 'vue'
import { failureToast, logApiFailure } from '@/core/api/client'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { useChangesStore } from '@/core/stores/changes'
import { NOT_KNOWN, outcomeOfAnswer, outcomeOfFailure, type Holding, type Outcome, type Refusal } from '@/core/changes/outcome'
import { snapshotOf } from '@/core/changes/snapshot'

export { snapshotOf }

/** How a change the service holds became known: its own answer, or a read-back (with the record found). */
export type Done<B, R> = { via: 'answer'; answer: B } | { via: 'readBack'; record: R | undefined }

export type ChangeResult = 'done' | 'refused' | 'notHeld' | 'unknown' | 'busy'

/** Runs a further change under the same lock, from inside a follow-up (a completion after a create). */
export type Chain = <S, B, R>(kind: ChangeKind<S, B, R>, snapshot: () => S) => Promise<ChangeResult>

export interface ChangeKind<S, B, R = unknown> {
  /** Names the kind when its change, not known, is kept for the screen's next visit. */
  name: string
  /** The console's label of a failure. */
  label: string
  send: (sent: S) => Promise<B>
  /**
   * Finds whether the service holds the change. A kind without one is the same when sent again
   * (a PUT, a deletion): its check sends it again.
   */
  readBack?: (sent: S) => Promise<Holding<R>>
  /** The follow-ups of a change the service holds; run once. */
  done: (sent: S, result: Done<B, R>, chain: Chain) => void | Promise<void>
  /** A clear refusal, its toast already shown: the screen stays as it was, for a correction. */
  refused?: (sent: S, refusal: Refusal<B>) => void | Promise<void>
  /** Read back and not held: the screen is free to send it again. */
  notHeld?: (sent: S) => void | Promise<void>
}

// Kinds of any shape share one lane; each is called only with what it was given.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
type AnyKind = ChangeKind<any, any, any>
type Unsettled = { kind: AnyKind; sent: unknown; failure?: unknown }

/**
 * One lane per screen: one change at a time. With a `key`, a change left not known is kept for
 * the screen's next visit, which calls `resume` with the kinds it sends.
 */
export function useChanges(key?: string) {
  const app = useAppStore()
  const kept = key === undefined ? null : useChangesStore()
  const auth = useAuthStore()
  const working = ref<'idle' | 'sending' | 'checking'>('idle')
  const pending = shallowRef<Unsettled | null>(null)

  /** A request (the change, its read-back, or held work) is on its way. */
  const sending = computed(() => working.value !== 'idle')
  const checking = computed(() => working.value === 'checking')
  /** The last change's outcome is not known: nothing may send it again. */
  const unsettled = computed(() => pending.value !== null)
  /** The inputs that feed a change stay locked while it is on its way or not known. */
  const locked = computed(() => sending.value || unsettled.value)
  /** "Check again" is always offered while the outcome is not known. */
  const canCheck = computed(() => unsettled.value && !sending.value)

  function leaveUnsettled(kind: AnyKind, sent: unknown, failure?: unknown) {
    pending.value = { kind, sent, failure }
    if (kept && key !== undefined) kept.keep(key, { kind: kind.name, sent, owner: auth.user?.id ?? null })
  }

  function clearUnsettled() {
    pending.value = null
    if (kept && key !== undefined) kept.settle(key)
  }

  async function followUp(run: () => void | Promise<void>) {
    try {
      await run()
    } catch (problem) {
      // The change is the service's by now: a fault in what follows it must not undo that.
      logApiFailure('Apply answer error:', problem)
    }
  }

  const chain: Chain = (kind, snapshot) => execute(kind, snapshotOf(snapshot()))

  async function settle(kind: AnyKind, sent: unknown, outcome: Outcome<unknown>): Promise<ChangeResult> {
    switch (outcome.kind) {
      case 'done': {
        // A change sent again to check it, done now: the first failure's toast told no truth.
        const failure = pending.value?.failure
        clearUnsettled()
        retractFailureToast(failure)
        await followUp(() => kind.done(sent, { via: 'answer', answer: outcome.answer }, chain))
        return 'done'
      }
      case 'refused':
        clearUnsettled()
        // A refusal in a 200 answer has no toast yet; a failed call's came from the HTTP client.
        if (outcome.failure === undefined) app.showToast(outcome.text, 'error')
        await followUp(() => kind.refused?.(sent, outcome))
        return 'refused'
      case 'unknown':
        leaveUnsettled(kind, sent, outcome.failure)
        return 'unknown'
    }
  }

  async function sendOnce(kind: AnyKind, sent: unknown): Promise<ChangeResult> {
    let outcome: Outcome<unknown>
    try {
      outcome = outcomeOfAnswer(await kind.send(sent))
    } catch (failure) {
      logApiFailure(kind.label, failure)
      outcome = outcomeOfFailure(failure)
    }
    return settle(kind, sent, outcome)
  }

  /** Sends, and reads back at once when the outcome is not known. */
  async function execute(kind: AnyKind, sent: unknown): Promise<ChangeResult> {
    const result = await sendOnce(kind, sent)
    if (result !== 'unknown') return result
    working.value = 'checking'
    return readBack(kind, sent)
  }

  /** The HTTP client's toast of the failure that left a change not known, taken back once it is found held. */
  function retractFailureToast(failure: unknown) {
    if (failure === undefined || !app.toast.show) return
    if (app.toast.message === failureToast(failure).message) app.hideToast()
  }

  async function readBack(kind: AnyKind, sent: unknown): Promise<ChangeResult> {
    // The same when sent again: sending it once more is how it is checked.
    if (!kind.readBack) return sendOnce(kind, sent)
    let holding: Holding<unknown> = NOT_KNOWN
    try {
      holding = await kind.readBack(sent)
    } catch (failure) {
      logApiFailure(kind.label, failure)
    }
    if (holding.held === null) return 'unknown'
    const failure = pending.value?.failure
    clearUnsettled()
    if (holding.held) {
      retractFailureToast(failure)
      const record = holding.record
      await followUp(() => kind.done(sent, { via: 'readBack', record }, chain))
      return 'done'
    }
    await followUp(() => kind.notHeld?.(sent))
    return 'notHeld'
  }

  /**
   * Sends a change built from `snapshot` now, unless the lane is busy or its last change is not
   * known (then nothing is taken or sent).
   */
  async function run<S, B, R>(kind: ChangeKind<S, B, R>, snapshot: () => S): Promise<ChangeResult> {
    if (locked.value) return 'busy'
    const sent = snapshotOf(snapshot())
    working.value = 'sending'
    try {
      return await execute(kind, sent)
    } finally {
      working.value = 'idle'
    }
  }

  /** Reads the change that is not known back once more. */
  async function checkAgain(): Promise<ChangeResult> {
    const open = pending.value
    if (!open || sending.value) return 'busy'
    working.value = 'checking'
    try {
      return await readBack(open.kind, open.sent)
    } finally {
      working.value = 'idle'
    }
  }

  /**
   * A change this screen left not known on an earlier visit (or before a reload) is taken up
   * again and read back; a kind it no longer knows is dropped.
   */
  async function resume(kinds: AnyKind[]): Promise<ChangeResult | null> {
    if (!kept || key === undefined || pending.value) return null
    const stored = kept.unsettled[key]
    if (!stored) return null
    const kind = kinds.find((candidate) => candidate.name === stored.kind)
    if (!kind || stored.owner !== (auth.user?.id ?? null)) {
      kept.settle(key)
      return null
    }
    pending.value = { kind, sent: snapshotOf(stored.sent) }
    return checkAgain()
  }

  /**
   * Work that changes nothing on the service (a print, a reload) under the same lock: its
   * snapshot is taken once, and nothing else starts while it runs. Undefined when the lane is busy.
   */
  async function hold<S, T>(snapshot: () => S, work: (sent: S) => Promise<T>): Promise<T | undefined> {
    if (locked.value) return undefined
    const sent = snapshotOf(snapshot())
    working.value = 'sending'
    try {
      return await work(sent)
    } finally {
      working.value = 'idle'
    }
  }

  return {
    sending,
    checking,
    unsettled,
    locked,
    canCheck,
    /** The kind of the change not known, for the screen's words. */
    unsettledKind: computed(() => pending.value?.kind.name ?? null),
    working: readonly(working),
    run,
    checkAgain,
    resume,
    hold,
  }
}

export type ChangeLane = ReturnType<typeof useChanges>
