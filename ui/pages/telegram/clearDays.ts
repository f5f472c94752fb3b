// What the clearing dialog may send as its number of days.

/**
 * The days typed as a whole number of at least 1, or null. An empty field, 0, a negative
 * number, a fraction or text could be read by the service as "everything".
 */
export function clearDays(entered: unknown): number | null {
  const text = typeof entered === 'number' ? String(entered) : typeof entered === 'string' ? entered.trim() : ''
  if (!/^\d+$/.test(text)) return null
  const days = Number(text)
  return Number.isSafeInteger(days) && days >= 1 ? days : null
}
