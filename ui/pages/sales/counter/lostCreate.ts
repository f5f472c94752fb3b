// Finding the sale that a create whose answer was lost made: the mark read just before the send,
// where to look for it in the sale list, and which sale read back is it.
import type { Sale, SaleCreateBody } from '@/core/types/sales'
import { NOT_KNOWN, askPerson, heldWith, type Holding } from '@/core/changes/outcome'
import { todayInTashkent } from '@/core/format'
import type { ListQuery } from '@/core/api/client'
import type { CandidateText } from '@/composables/useChanges'
import { holdsLines, holdsPayments } from './counterSale'

const sameNotes = (held: string | null | undefined, sent: string | null | undefined) => (held ?? '').trim() === (sent ?? '').trim()

/**
 * How far the service's clock may run behind the till's. A sale stamped up to this long before the
 * till sent its create still counts as made after it: a till whose clock runs ahead must not take
 * its own sale for one that was never made (and sell the cart twice).
 */
export const CLOCK_SLACK_MS = 10 * 60_000

/** What the read-back of a lost create needs to know of it: plain data, kept across a reload. */
export type CreateSent = {
  body: SaleCreateBody
  /** the signed-in user who sent it */
  userId: number | null
  /** the till's clock when it was sent, epoch milliseconds */
  sentAt: number
}

/** The newest sale on the service just before the send (0: none): every sale at or below it was there before. */
export type SaleMark = { newest: number }

/** The newest sale on the service, whoever made it. */
export const NEWEST_SALE_QUERY: ListQuery = { page: 1, per_page: 1, sort: '-id' }

export function saleMarkOf(rows: Pick<Sale, 'id'>[]): SaleMark {
  return { newest: rows.reduce((newest, sale) => Math.max(newest, Number(sale.id) || 0), 0) }
}

/** The earliest moment, on the service's clock, at which the sale sent can have been stamped. */
export const windowStart = (sent: Pick<CreateSent, 'sentAt'>) => sent.sentAt - CLOCK_SLACK_MS

/** Today's sales of the type sent, newest first: where a lost create is looked for. */
export function createdSalesQuery(sent: CreateSent, page: number): ListQuery {
  return {
    page,
    per_page: 50,
    sort: '-id',
    include: 'user,payments.paymentType',
    'filter[sale_type]': sent.body.sale_type,
    'filter[date_from]': todayInTashkent(new Date(windowStart(sent))),
  }
}

/** The sales read back, and whether they reach back past the send (false: older pages may hold more). */
export type SalesRead = { sales: Sale[]; reachesBack: boolean }

/**
 * Whether a page of the list (newest first) reaches back before the send: to the mark when there
 * is one, else before the window; nothing older can count.
 */
export function reachesBack(sales: Sale[], sent: Pick<CreateSent, 'sentAt'>, lastPage: boolean, mark?: SaleMark): boolean {
  if (lastPage) return true
  const oldest = sales.at(-1)
  if (!oldest) return false
  if (mark && Number(oldest.id) <= mark.newest) return true
  const stamp = new Date(oldest.created_at).getTime()
  return Number.isFinite(stamp) && stamp < windowStart(sent)
}

/** Whether a sale holds what the create sent: type, lines, extras, discount, notes and payments. */
export function holdsCreate(sale: Sale, body: SaleCreateBody): boolean {
  return sale.sale_type === body.sale_type && holdsLines(sale, body) && holdsPayments(sale, body) && sameNotes(sale.notes, body.notes)
}

/**
 * Finds the sale a create whose answer was lost made, in the sales read back: one made after the
 * mark, holding what was sent, by the signed-in user (another user's is never ours), and not one
 * this till already knows. With the mark, exactly one such sale by a maker the list names is held
 * and none is not held; more than one, or one whose maker the list does not name, goes to the
 * person. Without the mark, a sale from before cannot be told from ours: every match goes to the
 * person. A list that may hold more is not known.
 */
export function findCreatedSale(read: SalesRead, sent: CreateSent, knows: (saleId: number) => boolean, mark?: SaleMark): Holding<Sale> {
  if (!read.reachesBack) return NOT_KNOWN
  // In the list's order, newest first, as the person is shown them.
  const found: Sale[] = []
  let sure = 0
  for (const sale of read.sales) {
    if ((mark && Number(sale.id) <= mark.newest) || knows(Number(sale.id)) || !holdsCreate(sale, sent.body)) continue
    const stamp = new Date(sale.created_at).getTime()
    if (Number.isFinite(stamp) && stamp < windowStart(sent)) continue
    const maker = sale.user?.id
    const named = maker !== undefined && maker !== null && sent.userId !== null
    if (named && String(maker) !== String(sent.userId)) continue
    found.push(sale)
    if (named && mark) sure++
  }
  if (found.length === 1 && sure === 1) return heldWith(found[0])
  return askPerson(found)
}

/** A sale as the person is shown it when choosing: receipt number, time, maker, amount. */
export const describeSale = (sale: Sale): CandidateText => ({
  record: sale.receipt_number || `#${sale.id}`,
  at: sale.created_at,
  maker: sale.user?.name ?? null,
  amount: sale.total,
})
