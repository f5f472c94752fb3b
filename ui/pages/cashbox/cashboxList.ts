// The movement list's request and filters, how movements and totals are signed, and how a change
// that took money out of the box is found among the movements after its answer was lost.
import type { ListQuery } from '@/core/api/client'
import type { CashBalance, CashTransaction } from '@/core/types/debts'
import { readAmount, sumMoney } from '@/core/money'
import { dayRange } from '@/core/dayRange'
import { todayInTashkent } from '@/core/format'
import { sortParam, type SortEntry } from '@/core/listQuery'
import { NOT_HELD, askPerson, heldWith, type Holding } from '@/core/changes/outcome'
import type { PersonRef } from '@/core/types/common'
import { beforeMark, makerOf, makerOfAll, markOf, type Mark } from '@/core/records/marks'
import type { CandidateText } from '@/composables/useChanges'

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
    include: CASHBOX_INCLUDE,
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
 * Whether the movements read back hold the collection that was sent: the collections (encashment)
 * above the newest movement the box had just before the send (`mark`), or without one made since
 * the send that the screen did not know. The service chose their amounts (all the box held), so
 * they are not compared; another user's are not ours. Made by us, they are the collection; whose
 * they are cannot be told, or no mark was read: the person decides.
 */
export function heldCollection(
  movements: CashTransaction[],
  sent: MovementSend,
  mark: Mark | undefined,
  me: Partial<PersonRef> | null,
): Holding<CashTransaction[]> {
  const collections = movements
    .filter((movement) => movement.type === 'encashment')
    .filter((movement) => (mark ? !beforeMark(movement.id, mark) : madeSince(movement, sent) !== false))
    .filter((movement) => makerOf(movement.user, me) !== 'other')
  if (collections.length === 0) return NOT_HELD
  const maker = makerOfAll(collections.map((movement) => makerOf(movement.user, me)))
  return mark && maker === 'me' ? heldWith(collections) : askPerson([collections])
}

/** The newest movement of the box, as a mark (none yet: 0). */
export const NEWEST_MOVEMENT_QUERY: ListQuery = { page: 1, per_page: 1, sort: '-id' }

export const collectedTotal = (movements: Pick<CashTransaction, 'amount'>[]): number => sumMoney(movements.map((m) => readAmount(m.amount)))

/** The mark of a list of movements read newest first: its newest one (0 when the box has none). */
export function newestMovementMark(movements: CashTransaction[] | null): Mark {
  if (!movements) throw new Error('The cash box could not be read')
  return markOf(movements.map((movement) => movement.id))
}

/** How a candidate movement (or the movements made together) is shown to the person. */
export function describeMovements(movements: CashTransaction[]): CandidateText {
  const first = movements[0]
  const ids = movements.map((movement) => `#${movement.id}`).join(', ')
  return {
    record: first?.comment ? `${ids} · ${first.comment}` : ids,
    at: first?.created_at ?? null,
    maker: first?.user?.name ?? null,
    amount: sumMoney(movements.map((movement) => readAmount(movement.amount))),
  }
}
