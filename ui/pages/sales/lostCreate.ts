// Finding the sale that a create whose answer was lost made: where to look for it in the sale
// list, and which sale read back is it.
import type { Sale, SaleCreateBody } from '@/core/types/sales'
import { NOT_HELD, NOT_KNOWN, heldWith, type Holding } from '@/core/changes/outcome'
import { todayInTashkent } from '@/core/format'
import type { ListQuery } from '@/core/api/client'
import { holdsLines, holdsPayments } from './counterSale'

const sameNotes = (held: string | null | undefined, sent: string | null | undefined) => (held ?? '').trim() === (sent ?? '').trim()

/**
 * How far the service's clock may run behind the till's. A sale stamped up to this long before the
 * till sent its create still counts as made after it: a till whose clock runs ahead must not take
 * its own sale for one that was never made (and sell the cart twice). Within that margin the
 * other rules tell sales apart: a sale numbered at or below the newest one this till knew when it
 * sent was made before, and a sale this till made is never taken for another.
 */
export const CLOCK_SLACK_MS = 10 * 60_000

/** What the read-back of a lost create needs to know of it: plain data, kept across a reload. */
export type CreateSent = {
  body: SaleCreateBody
  /** the signed-in user who sent it */
  userId: number | null
  /** the till's clock when it was sent, epoch milliseconds */
  sentAt: number
  /** the newest sale this till knew of then (0: none) */
  after: number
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

/** The sales read back, and whether they reach back past the window (false: older pages may hold more). */
export type SalesRead = { sales: Sale[]; reachesBack: boolean }

/** Whether a page of the list (newest first) reaches back before the window: nothing older can count. */
export function reachesBack(sales: Sale[], sent: Pick<CreateSent, 'sentAt'>, lastPage: boolean): boolean {
  if (lastPage) return true
  const oldest = sales.at(-1)
  const stamp = oldest ? new Date(oldest.created_at).getTime() : Number.NaN
  return Number.isFinite(stamp) && stamp < windowStart(sent)
}

/**
 * Finds the sale a create whose answer was lost made, in the sales read back: one made by the
 * signed-in user after the send, with the same sale type, lines, extras, discount, notes and
 * payments (completed or still pending), and not one this till already knows. Exactly one is held; none is not held; more than one, a
 * candidate whose maker or time cannot be read, or a list that may hold more, is not known.
 */
export function findCreatedSale(read: SalesRead, sent: CreateSent, knows: (saleId: number) => boolean): Holding<Sale> {
  const found: Sale[] = []
  let unsure = !read.reachesBack
  for (const sale of read.sales) {
    if (Number(sale.id) <= sent.after || knows(Number(sale.id))) continue
    if (sale.sale_type !== sent.body.sale_type || !holdsLines(sale, sent.body) || !holdsPayments(sale, sent.body) || !sameNotes(sale.notes, sent.body.notes)) continue
    const stamp = new Date(sale.created_at).getTime()
    const maker = sale.user?.id
    if (Number.isFinite(stamp) && stamp < windowStart(sent)) continue
    if (maker !== undefined && maker !== null && sent.userId !== null && String(maker) !== String(sent.userId)) continue
    if (!Number.isFinite(stamp) || maker === undefined || maker === null || sent.userId === null) unsure = true
    else found.push(sale)
  }
  if (unsure || found.length > 1) return NOT_KNOWN
  return found.length === 1 ? heldWith(found[0]) : NOT_HELD
}

