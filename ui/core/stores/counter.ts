import { defineStore } from 'pinia'
import { reactive, ref, watch } from 'vue'
import { emptyCartForm, type Cart } from '@/core/types/cart'
import { COUNTER_STORAGE_KEY, KITCHEN_SENT_STORAGE_KEY } from '@/core/storageKeys'
import { readKept as readStored, writeKept as writeStored } from '@/core/sessionKeep'

/** What the session keeps for the signed-in user: the unfinished cart. */
type Kept = { owner: number | null; draft: Cart }

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null
const hasId = (value: unknown) => isObject(value) && typeof value.id === 'number'
const isCount = (value: unknown) => typeof value === 'number' && Number.isFinite(value) && value > 0

export const emptyCart = (): Cart => ({ form: emptyCartForm(), lines: [], extras: [] })

/** A cart read back from storage, with whatever does not look like a line or an extra left out. */
export function readCart(value: unknown): Cart | null {
  if (!isObject(value) || !isObject(value.form) || !Array.isArray(value.lines) || !Array.isArray(value.extras)) return null
  const form = { ...emptyCartForm() }
  const stored = value.form
  if (stored.sale_type === 'delivery') form.sale_type = 'delivery'
  if (typeof stored.discount === 'number' || typeof stored.discount === 'string') form.discount = stored.discount
  for (const key of ['notes', 'deliveryAddress', 'deliveryPhone'] as const) {
    if (typeof stored[key] === 'string') form[key] = stored[key]
  }
  const lines = value.lines.filter((line) => isObject(line) && hasId(line.product) && isCount(line.quantity)) as Cart['lines']
  const extras = value.extras.filter((entry) => isObject(entry) && hasId(entry.extra) && isCount(entry.price)) as Cart['extras']
  return { form, lines, extras }
}

function readKept(): Kept {
  const stored = readStored(COUNTER_STORAGE_KEY)
  if (!isObject(stored)) return { owner: null, draft: emptyCart() }
  return {
    owner: typeof stored.owner === 'number' ? stored.owner : null,
    draft: readCart(stored.draft) ?? emptyCart(),
  }
}

/**
 * How many of the newest sales made here are remembered: far more than a till makes while a create
 * of it can still be not known, and the memory stays small.
 */
export const MADE_REMEMBERED = 500

// Local storage, unlike the cart: the memory of what was cooked outlives the program.
function readMade(): number[] {
  let stored: unknown = null
  try {
    const text = localStorage.getItem(KITCHEN_SENT_STORAGE_KEY)
    stored = text === null ? null : JSON.parse(text)
  } catch {
    stored = null
  }
  return Array.isArray(stored) ? stored.filter((id): id is number => typeof id === 'number') : []
}

function writeMade(ids: number[]) {
  try {
    localStorage.setItem(KITCHEN_SENT_STORAGE_KEY, JSON.stringify(ids.slice(-MADE_REMEMBERED)))
  } catch {
    // A refusing storage remembers them for this load only.
  }
}

export const hasGoods = (cart: Cart) => cart.lines.length > 0 || cart.extras.length > 0

/**
 * What the counter keeps between visits, and across the language switch's reload: the unfinished
 * cart (until a sale, an emptied cart or sign-out); and the newest sales this
 * till made, so that no kitchen ticket goes twice and a sale read back after a lost answer is never
 * taken for another one, across restarts too.
 */
export const useCounterStore = defineStore('counter', () => {
  const kept = readKept()
  const owner = ref<number | null>(kept.owner)
  const draft = reactive<Cart>(kept.draft)
  const made = ref<number[]>(readMade())
  /** Counts the sign-outs: an answer that arrives after one belongs to no one at this counter. */
  const signIn = ref(0)

  // Written as it changes, so a reload at any moment finds the cart as it was.
  watch(
    [owner, draft],
    () => writeStored(COUNTER_STORAGE_KEY, hasGoods(draft) ? { owner: owner.value, draft } : null),
    { deep: true, flush: 'sync' },
  )
  watch(made, writeMade, { deep: true, flush: 'sync' })

  function setDraft(cart: Cart) {
    draft.form = { ...cart.form }
    draft.lines = cart.lines.map((line) => ({ ...line }))
    draft.extras = cart.extras.map((entry) => ({ ...entry }))
  }

  /**
   * A visit of the counter by a user: what another user left is dropped, and a cart left empty
   * starts afresh.
   */
  function enter(userId: number | null) {
    if (userId !== null && owner.value !== null && owner.value !== userId) endSignIn()
    if (userId !== null) owner.value = userId
    if (!hasGoods(draft)) setDraft(emptyCart())
  }

  /** The cart went into a sale: the next one starts afresh. */
  function clearDraft() {
    setDraft(emptyCart())
  }

  /** Sign-out: this screen forgets the cart; the memory of sales made stays. */
  function endSignIn() {
    signIn.value++
    setDraft(emptyCart())
    owner.value = null
  }

  /**
   * True the first time the till learns that it made this sale (its answer, or a read-back after
   * the answer was lost), false ever after: what follows a new sale, its kitchen ticket, runs once.
   */
  function claimSale(saleId: number): boolean {
    if (made.value.includes(saleId)) return false
    made.value.push(saleId)
    if (made.value.length > MADE_REMEMBERED) made.value.splice(0, made.value.length - MADE_REMEMBERED)
    return true
  }

  /** Whether this till made the sale. */
  const knowsSale = (saleId: number) => made.value.includes(saleId)

  return { owner, draft, made, signIn, enter, setDraft, clearDraft, endSignIn, claimSale, knowsSale }
})
