// The web view's session storage, kept across the language switch's reload and gone with the
// program. A web view may refuse it (disabled, full): what is kept then lives in memory only.

export function readKept(key: string): unknown {
  try {
    const text = sessionStorage.getItem(key)
    return text === null ? null : JSON.parse(text)
  } catch {
    return null
  }
}

export function writeKept(key: string, value: unknown): void {
  try {
    if (value === null) sessionStorage.removeItem(key)
    else sessionStorage.setItem(key, JSON.stringify(value))
  } catch {
    // Kept in memory for this load; a reload starts afresh.
  }
}
