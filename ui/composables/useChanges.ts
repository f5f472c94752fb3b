// The one road of every change a screen makes on the service. A change is sent once, from a
// snapshot of what the screen showed when it was confirmed; its inputs stay locked until it is
// settled. Its outcome is done, refused, or not known (no answer, a time-out, a 5xx, an answer that
// cannot be read). Not known is settled by reading the service back, never by sending again: the
// screen says so and offers "check again" until the read-back finds the change held or not held.
// A request that got no answer may still land: until twice the client's time-out has passed since
// it went, no read-back calls it not held, and the lane reads back on its own meanwhile. A kind may
// read a `mark` just before it sends (what its read-back will judge against: a record at or below
// it was there before). Records the read-back cannot tell apart go to the person, who says which
// one it is, or that none is and it is to be sent once more.
// The follow-ups (what is printed, held, shown) run once, and only for a change the service holds.
//
//   const lane = useChanges(`debt:${id}`)          // one per screen; the key keeps a change not known
//   const repay: ChangeKind<Sent, DebtAnswer, Debt> = {
//     name: 'repay', label: 'Pay debt error:',
//     send: (sent) => debts.payDebt(sent.debtId, sent.body),
//     mark: (sent) => debts.fetchDebt(sent.debtId).then(paymentIds),   // optional
//     readBack: async (sent, mark) => (holdsRepayment(...) ? heldWith(debt) : NOT_HELD),
//     done: (sent, result) => { toast; close },   // result.via: 'answer' | 'readBack'
//   }
//   void lane.resume([repay])                       // on entering: a change left not known is read back
//   lane.run(repay, () => ({ debtId, body }))       // from the confirm button
//   :disabled="lane.locked.value"  ·  <ChangeCheck :lane="lane" />
import { computed, getCurrentScope, onScopeDispose, readonly, ref, shallowRef } from 'vue'
import { failureToast, logApiFailure } from '@/core/api/client'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { useChangesStore } from '@/core/stores/changes'
import { NOT_KNOWN, outcomeOfAnswer, outcomeOfFailure, type Holding, type Outcome, type Refusal } from '@/core/changes/outcome'
import { snapshotOf } from '@/core/changes/snapshot'
import type { Money } from '@/core/types/money'

export { snapshotOf }

/** The REST client's time limit of one request. */
export const CLIENT_TIMEOUT_MS = 30_000
/** How long a request without an answer may still land: twice the client's time-out. */
export const SETTLING_MS = 2 * CLIENT_TIMEOUT_MS
/** How often a change that may still land is read back on its own. */
export const RECHECK_MS = 5_000

/** How a change the service holds became known: its own answer, or a read-back (with the record found). */
export type Done<B, R> = { via: 'answer'; answer: B } | { via: 'readBack'; record: R | undefined }

export type ChangeResult = 'done' | 'refused' | 'notHeld' | 'unknown' | 'busy'

/** Runs a further change under the same lock, from inside a follow-up (a completion after a create). */
export type Chain = <S, B, R>(kind: ChangeKind<S, B, R>, snapshot: () => S) => Promise<ChangeResult>

/** A candidate as the person is shown it: the record (a receipt number, a line), when, by whom, how much. */
export interface CandidateText {
  record: string
  at?: string | null
  maker?: string | null
  amount?: Money | null
}

export interface ChangeKind<S, B, R = unknown, M = unknown> {
  /** Names the kind when its change, not known, is kept for the screen's next visit. */
  name: string
  /** The console's label of a failure. */
  label: string
  /**
   * Read just before the send: what the read-back will judge against. When it cannot be read the
   * change is sent all the same, and the read-back is given no mark.
   */
  mark?: (sent: S) => Promise<M>
  send: (sent: S) => Promise<B>
  /**
   * Whether a done answer tells all that follows from it needs (a create's record). One that does
   * not cannot be read: the change is not known, and read back. Without it every done answer does.
   */
  whole?: (answer: B) => boolean
  /**
   * Finds whether the service holds the change. A kind without one is the same when sent again
   * (a PUT, a deletion): its check sends it again.
   */
  readBack?: (sent: S, mark: M | undefined) => Promise<Holding<R>>
  /** How a candidate of the read-back is shown to the person. */
  describe?: (record: R) => CandidateText
  /** The follow-ups of a change the service holds; run once. */
  done: (sent: S, result: Done<B, R>, chain: Chain) => void | Promise<void>
  /** A clear refusal, its toast already shown: the screen stays as it was, for a correction. */
  refused?: (sent: S, refusal: Refusal<B>) => void | Promise<void>
  /** Read back and not held: the screen is free to send it again. */
  notHeld?: (sent: S) => void | Promise<void>
}

// Kinds of any shape share one lane; each is called only with what it was given.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
type AnyKind = ChangeKind<any, any, any, any>
/** One send's circumstances: when it went, until when it may land (0: it cannot), its mark if read. */
type Sending = { sentAt: number; landBy: number; mark?: { value: unknown } }
type Unsettled = Sending & { kind: AnyKind; sent: unknown; failure?: unknown; candidates: unknown[] | null }

const plainText = (record: unknown): CandidateText => {
  const id = record && typeof record === 'object' ? (record as { id?: unknown }).id : undefined
  return { record: id === undefined ? '—' : `#${String(id)}` }
}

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
  const now = ref(Date.now())
  let ticking: ReturnType<typeof setInterval> | undefined
  let lastRead = 0

  /** A request (the change, its read-back, or held work) is on its way. */
  const sending = computed(() => working.value !== 'idle')
  const checking = computed(() => working.value === 'checking')
  /** The last change's outcome is not known: nothing may send it again. */
  const unsettled = computed(() => pending.value !== null)
  /** The inputs that feed a change stay locked while it is on its way or not known. */
  const locked = computed(() => sending.value || unsettled.value)
  /** "Check again" is always offered while the outcome is not known. */
  const canCheck = computed(() => unsettled.value && !sending.value)
  /** Whole seconds until the change can no longer land; 0 once it cannot. */
  const settlingLeft = computed(() => Math.max(0, Math.ceil(((pending.value?.landBy ?? 0) - now.value) / 1000)))
  /** What the read-back could not tell apart, as the person is shown it. */
  const candidates = computed(() => {
    const open = pending.value
    if (!open?.candidates) return []
    return open.candidates.map((record) => ({ record, text: open.kind.describe?.(record) ?? plainText(record) }))
  })
  /** Sending again is offered only for candidates, and only once the first send can no longer land. */
  const canSendAgain = computed(() => candidates.value.length > 0 && !sending.value && settlingLeft.value === 0)

  function stopTimers() {
    clearInterval(ticking)
    ticking = undefined
  }
  // Outside a component (or another scope) nothing would stop its timers: such a lane reads back
  // only when asked.
  const scoped = getCurrentScope() !== undefined
  if (scoped) onScopeDispose(stopTimers)

  function keepStored(open: Unsettled) {
    if (!kept || key === undefined) return
    kept.keep(key, {
      kind: open.kind.name,
      sent: open.sent,
      owner: auth.user?.id ?? null,
      sentAt: open.sentAt,
      landBy: open.landBy,
      ...(open.mark ? { mark: open.mark } : {}),
    })
  }

  function leaveUnsettled(kind: AnyKind, sent: unknown, sending: Sending, failure?: unknown) {
    now.value = Date.now()
    pending.value = { kind, sent, failure, ...sending, candidates: null }
    keepStored(pending.value)
  }

  function clearUnsettled() {
    stopTimers()
    pending.value = null
    if (kept && key !== undefined) kept.settle(key)
  }

  /**
   * While the change may still land: the countdown ticks, and the service is read again on its own
   * every few seconds and once more at the deadline. One interval drives both.
   */
  function watchLanding() {
    const open = pending.value
    now.value = lastRead = Date.now()
    if (!scoped || !open || open.landBy <= now.value) {
      stopTimers()
      return
    }
    ticking ??= setInterval(tick, 1000)
  }

  function tick() {
    now.value = Date.now()
    const open = pending.value
    if (!open) return stopTimers()
    if (sending.value) return
    if (now.value >= open.landBy || now.value - lastRead >= RECHECK_MS) void checkAgain()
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

  async function settle(kind: AnyKind, sent: unknown, outcome: Outcome<unknown>, at: Sending): Promise<ChangeResult> {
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
        leaveUnsettled(kind, sent, { ...at, landBy: outcome.mayLand ? at.sentAt + SETTLING_MS : 0 }, outcome.failure)
        return 'unknown'
    }
  }

  async function sendOnce(kind: AnyKind, sent: unknown, mark?: { value: unknown }): Promise<ChangeResult> {
    const at: Sending = { sentAt: Date.now(), landBy: 0, ...(mark ? { mark } : {}) }
    let outcome: Outcome<unknown>
    try {
      outcome = outcomeOfAnswer(await kind.send(sent), kind.whole)
    } catch (failure) {
      logApiFailure(kind.label, failure)
      outcome = outcomeOfFailure(failure)
    }
    return settle(kind, sent, outcome, at)
  }

  /** The kind's mark, read just before its send; none when it has none or it cannot be read. */
  async function readMark(kind: AnyKind, sent: unknown): Promise<{ value: unknown } | undefined> {
    try {
      return { value: snapshotOf(await kind.mark!(sent)) }
    } catch (failure) {
      logApiFailure(kind.label, failure)
      return undefined
    }
  }

  /** Reads its mark, sends, and reads back at once when the outcome is not known. */
  async function execute(kind: AnyKind, sent: unknown): Promise<ChangeResult> {
    // No kind waits a turn for a mark it does not read.
    const mark = kind.mark ? await readMark(kind, sent) : undefined
    const result = await sendOnce(kind, sent, mark)
    if (result !== 'unknown') return result
    working.value = 'checking'
    return readBack(kind, sent)
  }

  /** The HTTP client's toast of the failure that left a change not known, taken back once it is found held. */
  function retractFailureToast(failure: unknown) {
    if (failure === undefined || !app.toast.show) return
    if (app.toast.message === failureToast(failure).message) app.hideToast()
  }

  async function heldBy(kind: AnyKind, sent: unknown, record: unknown): Promise<ChangeResult> {
    const failure = pending.value?.failure
    clearUnsettled()
    retractFailureToast(failure)
    await followUp(() => kind.done(sent, { via: 'readBack', record }, chain))
    return 'done'
  }

  async function readBack(kind: AnyKind, sent: unknown): Promise<ChangeResult> {
    const open = pending.value
    // The same when sent again: sending it once more is how it is checked.
    if (!kind.readBack) return sendOnce(kind, sent, open?.mark)
    let holding: Holding<unknown> = NOT_KNOWN
    try {
      holding = await kind.readBack(sent, open?.mark?.value)
    } catch (failure) {
      logApiFailure(kind.label, failure)
    }
    if (holding.held === true) return heldBy(kind, sent, holding.record)
    // Not held yet is no verdict while the request may still land.
    const mayLand = open !== null && Date.now() < open.landBy
    if (holding.held === false && !mayLand) {
      clearUnsettled()
      await followUp(() => kind.notHeld?.(sent))
      return 'notHeld'
    }
    if (open && pending.value === open) {
      const found = holding.held === null && holding.candidates?.length ? holding.candidates : null
      pending.value = { ...open, candidates: found }
    }
    watchLanding()
    return 'unknown'
  }

  /**
   * Sends a change built from `snapshot` now, unless the lane is busy or its last change is not
   * known (then nothing is taken or sent).
   */
  async function run<S, B, R, M>(kind: ChangeKind<S, B, R, M>, snapshot: () => S): Promise<ChangeResult> {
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

  /** The person says which candidate is the change: it is held, and its follow-ups run once. */
  async function choose(index: number): Promise<ChangeResult> {
    const open = pending.value
    const picked = open?.candidates?.[index]
    if (!open || picked === undefined || sending.value) return 'busy'
    working.value = 'checking'
    try {
      return await heldBy(open.kind, open.sent, picked)
    } finally {
      working.value = 'idle'
    }
  }

  /** The person says none of the candidates is the change (confirmed by the screen): it is sent once more. */
  async function sendAgain(): Promise<ChangeResult> {
    const open = pending.value
    now.value = Date.now()
    if (!open || !canSendAgain.value) return 'busy'
    clearUnsettled()
    working.value = 'sending'
    try {
      return await execute(open.kind, open.sent)
    } finally {
      working.value = 'idle'
    }
  }

  /**
   * A change this screen left not known on an earlier visit (or before a reload, a restart or a
   * sign-out) is taken up again and read back; a kind it no longer knows is dropped.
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
    now.value = Date.now()
    pending.value = {
      kind,
      sent: snapshotOf(stored.sent),
      sentAt: stored.sentAt ?? 0,
      landBy: stored.landBy ?? 0,
      ...(stored.mark ? { mark: snapshotOf(stored.mark) } : {}),
      candidates: null,
    }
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
    settlingLeft,
    candidates,
    canSendAgain,
    /** The kind of the change not known, for the screen's words. */
    unsettledKind: computed(() => pending.value?.kind.name ?? null),
    working: readonly(working),
    run,
    checkAgain,
    choose,
    sendAgain,
    resume,
    hold,
  }
}

export type ChangeLane = ReturnType<typeof useChanges>
