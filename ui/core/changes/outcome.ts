// What the answer to a change tells: done, refused, or not known. One place decides it, so every
// screen reads a lost answer, a time-out and a 5xx the same way: the service may have done the work.
import { answerMessage, failureStatus, type ApiResponse } from '@/core/api/client'
import { storeErrorText } from '@/core/stores/storeAction'
import { t } from '@/core/i18n'

/** A clear refusal: the text shown for it, and the failure (a 4xx) or the answer (`success` false) it came from. */
export interface Refusal<B = unknown> {
  text: string
  failure?: unknown
  answer?: B
}

export type Outcome<B> =
  | { kind: 'done'; answer: B }
  | ({ kind: 'refused' } & Refusal<B>)
  | { kind: 'unknown'; failure?: unknown; mayLand?: boolean }

/**
 * An answer body: `success` true is done, `success` false a refusal, anything else cannot be read;
 * nor can a `success` true that is not `whole` (a create's answer without the record it made).
 */
export function outcomeOfAnswer<B>(answer: B, whole: (answer: B) => boolean = () => true): Outcome<B> {
  const success = answer !== null && typeof answer === 'object' ? (answer as Partial<ApiResponse>).success : undefined
  if (success === true) return whole(answer) ? { kind: 'done', answer } : { kind: 'unknown' }
  if (success === false) return { kind: 'refused', text: answerMessage(answer) ?? t('errors.general'), answer }
  return { kind: 'unknown' }
}

const REQUEST_TIMEOUT = 408
/** Answered by something in front of the service (a gateway, a proxy): the request may still be on its way. */
const IN_FRONT = new Set([REQUEST_TIMEOUT, 502, 503, 504])

/**
 * A failed call: no answer (the network, a time-out) and a 5xx are not known, since the service may
 * have done the work before the answer was lost; any other 4xx is the service saying no. Without
 * an answer from the service itself (no answer, a time-out, a gateway's 502, 503 or 504) the request
 * may still land later: it `mayLand`. The service's own 500 means it handled the request.
 */
export function outcomeOfFailure(failure: unknown): Outcome<never> {
  const status = failureStatus(failure)
  if (status === undefined || IN_FRONT.has(status)) return { kind: 'unknown', failure, mayLand: true }
  if (status >= 500) return { kind: 'unknown', failure, mayLand: false }
  return { kind: 'refused', text: storeErrorText(failure), failure }
}

/**
 * What a read-back found: the service holds the change (with the record that shows it, when the
 * read-back has one), does not hold it, or could not tell: it could not be asked, or it found
 * `candidates`, records that may each be the change, which only the person can tell apart.
 */
export type Holding<R = unknown> = { held: true; record?: R } | { held: false } | { held: null; candidates?: R[] }

export const HELD = { held: true } as const
export const NOT_HELD = { held: false } as const
export const NOT_KNOWN = { held: null } as const

export const heldWith = <R>(record: R): Holding<R> => ({ held: true, record })

/** Records that may each be the change: the person decides. None is plainly not held. */
export const askPerson = <R>(candidates: R[]): Holding<R> => (candidates.length === 0 ? NOT_HELD : { held: null, candidates })
