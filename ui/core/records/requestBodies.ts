const blank = (value: unknown): boolean =>
  value === undefined || value === null || (typeof value === 'string' && value.trim() === '')

/** Copies a request body without the optional keys whose text is empty or blank. */
export function withoutEmpty<T extends object>(body: T, keys: Array<keyof T>): T {
  const copy = { ...body }
  for (const key of keys) if (blank(copy[key])) delete copy[key]
  return copy
}

/**
 * The optional texts of an edit form. A filled one goes as typed. One emptied whose record held
 * a value goes as "": the service keeps every key it is not sent, so leaving it out would keep
 * the old text. One that was never filled is left out.
 */
export function optionalEdits<K extends string>(
  form: Record<K, string>,
  stored: Partial<Record<K, unknown>> | null | undefined,
  keys: readonly K[],
): Partial<Record<K, string>> {
  const body: Partial<Record<K, string>> = {}
  for (const key of keys) {
    if (!blank(form[key])) body[key] = form[key]
    else if (!blank(stored?.[key])) body[key] = ''
  }
  return body
}
