// The movement list's request and filters, how movements and totals are signed, and how a change
// that took money out of the box is found among the movements after its answer was lost.
import type { ListQuery } from '@/core/api/client'
import type { CashBalance, CashTransaction } from '@/core/types/debts'
import { readAmount, sumMoney } from '@/core/money'
import { dayRange } from '@/core/dayRange'
import { todayInTashkent } from '@/core/format'
import { sortParam, type SortEntry } from '@/core/listQuery'
import { NOT_HELD, NOT_KNOWN, heldWith, type Holding } from '@/core/changes/outcome'

export type { SortEntry }

export const CASHBOX_INCLUDE = 'user,sale,paymentType'
export const MOVEMENT_TYPES = ['income', 'expense', 'encashment'] as const

export interface CashboxFilters {
  page: number
  perPage: number
  sort: SortEntry[]
  type: string | null
  /** calendar days as YYYY-MM-DD, any order */
  days: string[]
}

export function cashboxListQuery(f: CashboxFilters): ListQuery {
  const range = dayRange(f.days)
  return {
    page: f.page,
    per_page: f.perPage,
    sort: sortParam(f.sort, '-id'),
    'filter[type]': f.type || undefined,
    'filter[date_from]': range?.from,
    'filter[date_to]': range?.to,
    include: CASHBOX_INCLUDE,
  }
}

export const cashboxFilterCount = (f: Pick<CashboxFilters, 'type' | 'days'>): number =>
  (f.days.length > 0 ? 1 : 0) + (f.type ? 1 : 0)

const TYPE_COLORS: Record<string, string> = { income: 'success', expense: 'error', encashment: 'warning' }

export const movementTypeColor = (type: string | null | undefined): string => TYPE_COLORS[type ?? ''] ?? 'grey'

/** Money in carries "+", money out "-", a movement of 0 no sign. */
export function movementSign(movement: Pick<CashTransaction, 'type' | 'amount'>): string {
  if (readAmount(movement.amount) === 0) return ''
  return movement.type === 'income' ? '+' : '-'
}

export interface TotalFigure {
  type: (typeof MOVEMENT_TYPES)[number]
  color: string
  sign: string
  value: number
}

/** Income, expense and collected, each signed only when not 0. */
export function balanceTotals(balance: CashBalance | null | undefined): TotalFigure[] {
  return MOVEMENT_TYPES.map((type) => {
    const value = readAmount(balance?.total?.[type])
    return { type, color: movementTypeColor(type), sign: value === 0 ? '' : type === 'income' ? '+' : '-', value }
  })
}

export const hasMoneyInBox = (balance: CashBalance | null | undefined): boolean =>
  (balance?.by_payment_type ?? []).some((entry) => readAmount(entry.balance) > 0)

/**
 * A change that takes money out of the box, as the read-back after a lost answer needs it: when it
 * was sent (epoch ms, the till's clock) and the movements the screen already knew then.
 */
export interface MovementSend {
  at: number
  known: number[]
}

/**
 * How far back of the send a movement still counts as made since: the service's clock may stand
 * behind the till's, and it may keep its times to the whole second.
 */
export const CLOCK_ALLOWANCE_MS = 60_000

const READ_BACK_PAGE = 100

/** The movements of one type made since the send, newest first (the send may fall on yesterday). */
export function readBackQuery(type: 'expense' | 'encashment', sent: Pick<MovementSend, 'at'>, now: Date = new Date()): ListQuery {
  return {
    page: 1,
    per_page: READ_BACK_PAGE,
    sort: '-id',
    'filter[type]': type,
    'filter[date_from]': todayInTashkent(new Date(sent.at - CLOCK_ALLOWANCE_MS)),
    'filter[date_to]': todayInTashkent(now),
    include: 'paymentType',
  }
}

/** Made since the send, and not a movement the screen knew then: yes, no, or its time cannot be read. */
export function madeSince(movement: Pick<CashTransaction, 'id' | 'created_at'>, sent: MovementSend): boolean | null {
  if (sent.known.some((id) => String(id) === String(movement.id))) return false
  const made = Date.parse(movement.created_at)
  if (!Number.isFinite(made)) return null
  return made >= sent.at - CLOCK_ALLOWANCE_MS
}

export const movementTypeId = (movement: Pick<CashTransaction, 'payment_type'> & { payment_type_id?: number | null }): number | null =>
  movement.payment_type?.id ?? movement.payment_type_id ?? null

/**
 * Whether the movements read back hold the collection that was sent: "the same" is any collection
 * (encashment) made since the send that the screen did not know. The service chose its amounts
 * (all the box held then), so they are not compared; what it collected is their sum.
 */
export function heldCollection(movements: CashTransaction[], sent: MovementSend): Holding<CashTransaction[]> {
  const collections = movements.filter((movement) => movement.type === 'encashment')
  const since = collections.map((movement) => madeSince(movement, sent))
  if (since.includes(null)) return NOT_KNOWN
  const ours = collections.filter((_, i) => since[i])
  return ours.length > 0 ? heldWith(ours) : NOT_HELD
}

export const collectedTotal = (movements: Pick<CashTransaction, 'amount'>[]): number => sumMoney(movements.map((m) => readAmount(m.amount)))
