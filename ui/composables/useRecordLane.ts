// A change lane per record that a screen is opened for: a change left not known belongs to its
// record (a repayment to its debt, an edit to its sale), and is read back as soon as that record
// is at hand again.
import { effectScope, getCurrentScope, onScopeDispose, shallowRef, watch, type EffectScope, type ShallowRef } from 'vue'
import { useChanges, type ChangeKind, type ChangeLane } from '@/composables/useChanges'

// Kinds of any shape share one lane, as in useChanges.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
type AnyKind = ChangeKind<any, any, any, any>

/**
 * The lane of the record `key` names (none while it is null). A change of that record left not
 * known on an earlier visit is read back at once; `stillNotKnown` is told when that read-back
 * cannot settle it, so the screen can show where it stands. With `follow` "sync" the lane changes
 * the moment the key does, for a screen that sends as soon as it has named its record.
 */
export function useRecordLane(
  key: () => string | null,
  kinds: AnyKind[],
  stillNotKnown: () => void = () => undefined,
  follow: 'pre' | 'sync' = 'pre',
): ShallowRef<ChangeLane> {
  let scope: EffectScope | undefined

  function laneFor(name: string | null): ChangeLane {
    scope?.stop()
    scope = effectScope()
    return scope.run(() => useChanges(name ?? undefined))!
  }

  const lane = shallowRef(laneFor(key()))

  function resume() {
    const current = lane.value
    void current.resume(kinds).then((result) => {
      if (result === 'unknown' && lane.value === current) stillNotKnown()
    })
  }

  watch(
    key,
    (name) => {
      lane.value = laneFor(name)
      resume()
    },
    { flush: follow },
  )
  resume()
  // Outside a component (or another scope) the lane lives as long as its caller keeps it.
  if (getCurrentScope()) onScopeDispose(() => scope?.stop())
  return lane
}
