import { defineStore } from 'pinia'
import { reactive, ref, watch } from 'vue'
import type { Sale } from '@/core/types/sales'
import { emptyCartForm, type Cart } from '@/core/types/cart'
import type { PanelState } from '@/core/money'
import { COUNTER_STORAGE_KEY, KITCHEN_SENT_STORAGE_KEY } from '@/core/storageKeys'
import { readKept as readStored, writeKept as writeStored } from '@/core/sessionKeep'

/**
 * A sale the service created and holds pending, still to be paid at the counter: the cart is the
 * one it was made from (priced as the service priced it), so the counter completes this sale and
 * never posts its cart again. `panel` is the payment panel as it was confirmed, shown again;
 * `confirmedTotal` is set when the service's total differs from the one the cashier confirmed.
 */
export type HeldSale = { sale: Sale; cart: Cart; panel: PanelState | null; confirmedTotal?: number }

/** What the session keeps for the signed-in user: the unfinished cart and the held sale. */
type Kept = { owner: number | null; draft: Cart; held: HeldSale | null }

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

function readHeld(value: unknown): HeldSale | null {
  if (!isObject(value) || !hasId(value.sale)) return null
  const cart = readCart(value.cart)
  if (!cart) return null
  const panel = isObject(value.panel) && Array.isArray(value.panel.rows) && isObject(value.panel.search) ? (value.panel as PanelState) : null
  const confirmed = typeof value.confirmedTotal === 'number' ? { confirmedTotal: value.confirmedTotal } : {}
  return { sale: value.sale as Sale, cart, panel, ...confirmed }
}

function readKept(): Kept {
  const stored = readStored(COUNTER_STORAGE_KEY)
  if (!isObject(stored)) return { owner: null, draft: emptyCart(), held: null }
  return {
    owner: typeof stored.owner === 'number' ? stored.owner : null,
    draft: readCart(stored.draft) ?? emptyCart(),
    held: readHeld(stored.held),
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
 * cart and the held sale (until a sale, an emptied cart or sign-out); and the newest sales this
 * till made, so that no kitchen ticket goes twice and a sale read back after a lost answer is never
 * taken for another one, across restarts too.
 */
export const useCounterStore = defineStore('counter', () => {
  const kept = readKept()
  const owner = ref<number | null>(kept.owner)
  const draft = reactive<Cart>(kept.draft)
  const held = ref<HeldSale | null>(kept.held)
  const made = ref<number[]>(readMade())
  /** Counts the sign-outs: an answer that arrives after one belongs to no one at this counter. */
  const signIn = ref(0)

  // Written as it changes, so a reload at any moment finds the cart as it was.
  watch(
    [owner, draft, held],
    () => writeStored(COUNTER_STORAGE_KEY, hasGoods(draft) || held.value ? { owner: owner.value, draft, held: held.value } : null),
    { deep: true, flush: 'sync' },
  )
  watch(made, writeMade, { deep: true, flush: 'sync' })

  function setDraft(cart: Cart) {
    draft.form = { ...cart.form }
    draft.lines = cart.lines.map((line) => ({ ...line }))
    draft.extras = cart.extras.map((entry) => ({ ...entry }))
  }

  /**
   * A visit of the counter by a user: what another user left is dropped (their held sale stays
   * pending on the service), and a cart left empty starts afresh.
   */
  function enter(userId: number | null) {
    if (userId !== null && owner.value !== null && owner.value !== userId) endSignIn()
    if (userId !== null) owner.value = userId
    if (!hasGoods(draft)) setDraft(emptyCart())
  }

  function hold(sale: HeldSale) {
    held.value = sale
  }

  function release() {
    held.value = null
  }

  /** The cart went into a sale: the next one starts afresh. */
  function clearDraft() {
    setDraft(emptyCart())
  }

  /** Sign-out: this screen lets go of its held sale and forgets the cart; the memory of sales made stays. */
  function endSignIn() {
    signIn.value++
    held.value = null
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

  return { owner, draft, held, made, signIn, enter, hold, release, setDraft, clearDraft, endSignIn, claimSale, knowsSale }
})
