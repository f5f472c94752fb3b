// A list row's switch as a change: it shows the stored flag and moves only with the service's
// record. Two kinds of request: one that sets the flag to a value (a PUT of one key, the same when
// sent again) and one that flips whatever the service holds (a PATCH toggle), which is read back.
import { failureStatus } from '@/core/api/failureTexts'
import type { ApiResponse } from '@/core/api/client'
import { NOT_HELD, heldWith, type Holding } from '@/core/changes/outcome'
import type { ChangeKind } from '@/composables/useChanges'

/** The row and the state its switch is pressed towards. */
export interface SwitchSent {
  id: number
  to: boolean
}

/** The record read back holds the flag as pressed; one that is gone, or still holds the old state, does not. */
export function switchHolding<R>(record: R | null, sent: SwitchSent, flag: (record: R) => boolean): Holding<R> {
  return record !== null && flag(record) === sent.to ? heldWith(record) : NOT_HELD
}

interface SwitchOptions {
  /** Names the kind when it is kept not known. */
  name: string
  /** The console's label of a failure. */
  label: string
}

/** A switch whose request sends the new value: a check sends it again. */
export function setSwitch(options: SwitchOptions & { set: (id: number, to: boolean) => Promise<ApiResponse> }): ChangeKind<SwitchSent, ApiResponse> {
  return {
    name: options.name,
    label: options.label,
    send: (sent) => options.set(sent.id, sent.to),
    // The store puts the answer's record in its row.
    done: () => undefined,
  }
}

/** A switch whose request flips the stored flag: sent twice it would flip back, so it is read back. */
export function flipSwitch<R>(
  options: SwitchOptions & {
    flip: (id: number) => Promise<ApiResponse>
    /** The service's record now; null when it has none any more. Throws when it cannot be asked. */
    read: (id: number) => Promise<R | null>
    flag: (record: R) => boolean
    /** Puts a record read back in its row, so the switch shows what the service holds. */
    show: (record: R) => void
  },
): ChangeKind<SwitchSent, ApiResponse, R> {
  return {
    name: options.name,
    label: options.label,
    send: (sent) => options.flip(sent.id),
    async readBack(sent) {
      const record = await options.read(sent.id)
      if (record !== null) options.show(record)
      return switchHolding(record, sent, options.flag)
    },
    done: () => undefined,
  }
}

const NOT_FOUND = 404

/** One record read back by its id: null when the service has none (404); throws when it cannot tell. */
export async function recordReadBack<R>(call: () => Promise<ApiResponse>, key: string): Promise<R | null> {
  let answer: ApiResponse
  try {
    answer = await call()
  } catch (failure) {
    if (failureStatus(failure) === NOT_FOUND) return null
    throw failure
  }
  const record = answer?.success === true ? answer[key] : undefined
  if (record === null || typeof record !== 'object') throw new Error(`The ${key} read back is not a record`)
  return record as R
}
