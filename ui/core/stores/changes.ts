import { defineStore } from 'pinia'
import { reactive, watch } from 'vue'
import { UNSETTLED_CHANGES_STORAGE_KEY } from '@/core/storageKeys'
import { readKept, writeKept } from '@/core/sessionKeep'

/** A change sent by a screen whose outcome is not known yet: its kind and what was sent (plain data). */
export interface UnsettledChange {
  kind: string
  sent: unknown
  /** The user who sent it: another user's change is not theirs to read back. */
  owner: number | null
}

function readUnsettled(): Record<string, UnsettledChange> {
  const stored = readKept(UNSETTLED_CHANGES_STORAGE_KEY)
  if (stored === null || typeof stored !== 'object' || Array.isArray(stored)) return {}
  const kept: Record<string, UnsettledChange> = {}
  for (const [lane, entry] of Object.entries(stored as Record<string, unknown>)) {
    const change = entry as Partial<UnsettledChange> | null
    if (!change || typeof change.kind !== 'string' || !('sent' in change)) continue
    kept[lane] = { kind: change.kind, sent: change.sent, owner: typeof change.owner === 'number' ? change.owner : null }
  }
  return kept
}

/**
 * The changes whose outcome is not known, by the screen (lane) that sent them: a screen entered
 * again reads its change back before it offers to send anything. Kept across the language
 * switch's reload; a sign-out drops them with the rest of the sign-in.
 */
export const useChangesStore = defineStore('changes', () => {
  const unsettled = reactive<Record<string, UnsettledChange>>(readUnsettled())

  watch(unsettled, (now) => writeKept(UNSETTLED_CHANGES_STORAGE_KEY, Object.keys(now).length ? now : null), {
    deep: true,
    flush: 'sync',
  })

  function keep(lane: string, change: UnsettledChange) {
    unsettled[lane] = change
  }

  function settle(lane: string) {
    delete unsettled[lane]
  }

  function endSignIn() {
    for (const lane of Object.keys(unsettled)) delete unsettled[lane]
  }

  return { unsettled, keep, settle, endSignIn }
})
