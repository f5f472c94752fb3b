/** Copies a request body without the optional keys whose text is empty or blank. */
export function withoutEmpty<T extends object>(body: T, keys: Array<keyof T>): T {
  const copy = { ...body }
  for (const key of keys) {
    const value = copy[key]
    if (value === undefined || value === null || (typeof value === 'string' && value.trim() === '')) delete copy[key]
  }
  return copy
}
