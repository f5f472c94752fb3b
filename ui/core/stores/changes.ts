import { defineStore } from 'pinia'
import { computed, reactive, watch } from 'vue'
import { UNSETTLED_CHANGES_STORAGE_KEY } from '@/core/storageKeys'
import { useAuthStore } from '@/core/stores/auth'

/** A change sent by a screen whose outcome is not known yet: its kind and what was sent (plain data). */
export interface UnsettledChange {
  kind: string
  sent: unknown
  /** The user who sent it: another user's change is not theirs to read back. */
  owner: number | null
  /** When it was sent (epoch ms) and until when it may still land; 0 when it cannot. */
  sentAt?: number
  landBy?: number
  /** What was read just before the send, when it could be read: the read-back judges by it. */
  mark?: { value: unknown }
}

type Lanes = Record<string, UnsettledChange>

const ownerKey = (owner: number | null) => String(owner ?? 'none')
const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value)

function readChange(entry: unknown): UnsettledChange | null {
  const change = entry as Partial<UnsettledChange> | null
  if (!change || typeof change !== 'object' || typeof change.kind !== 'string' || !('sent' in change)) return null
  const mark = change.mark && typeof change.mark === 'object' && 'value' in change.mark ? { value: change.mark.value } : undefined
  return {
    kind: change.kind,
    sent: change.sent,
    owner: isNumber(change.owner) ? change.owner : null,
    ...(isNumber(change.sentAt) ? { sentAt: change.sentAt } : {}),
    ...(isNumber(change.landBy) ? { landBy: change.landBy } : {}),
    ...(mark ? { mark } : {}),
  }
}

// Local storage: a change not known outlives the program and the sign-out, for its user.
function readStored(): Record<string, Lanes> {
  let stored: unknown = null
  try {
    const text = localStorage.getItem(UNSETTLED_CHANGES_STORAGE_KEY)
    stored = text === null ? null : JSON.parse(text)
  } catch {
    stored = null
  }
  const all: Record<string, Lanes> = {}
  if (stored === null || typeof stored !== 'object' || Array.isArray(stored)) return all
  for (const [owner, lanes] of Object.entries(stored as Record<string, unknown>)) {
    if (!lanes || typeof lanes !== 'object' || Array.isArray(lanes)) continue
    for (const [lane, entry] of Object.entries(lanes as Record<string, unknown>)) {
      const change = readChange(entry)
      if (change && ownerKey(change.owner) === owner) (all[owner] ??= {})[lane] = change
    }
  }
  return all
}

function writeStored(all: Record<string, Lanes>) {
  const kept = Object.fromEntries(Object.entries(all).filter(([, lanes]) => Object.keys(lanes).length > 0))
  try {
    if (Object.keys(kept).length === 0) localStorage.removeItem(UNSETTLED_CHANGES_STORAGE_KEY)
    else localStorage.setItem(UNSETTLED_CHANGES_STORAGE_KEY, JSON.stringify(kept))
  } catch {
    // A refusing storage keeps them for this load only.
  }
}

/**
 * The changes whose outcome is not known, by their user and the screen (lane) that sent them: a
 * screen entered again reads its change back before it offers to send anything. Kept on the
 * device until settled, across reloads, restarts and sign-outs; each user sees only their own.
 */
export const useChangesStore = defineStore('changes', () => {
  const auth = useAuthStore()
  const all = reactive<Record<string, Lanes>>(readStored())

  watch(all, (now) => writeStored(now), { deep: true, flush: 'sync' })

  /** The signed-in user's changes not known, by lane. */
  const unsettled = computed<Readonly<Lanes>>(() => all[ownerKey(auth.user?.id ?? null)] ?? {})

  function keep(lane: string, change: UnsettledChange) {
    const owner = ownerKey(change.owner)
    if (!all[owner]) all[owner] = {}
    // Through the reactive object, so the storage follows.
    all[owner][lane] = change
  }

  function settle(lane: string, owner: number | null = auth.user?.id ?? null) {
    const lanes = all[ownerKey(owner)]
    if (lanes) delete lanes[lane]
  }

  return { unsettled, keep, settle }
})
