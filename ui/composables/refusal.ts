import type { ApiResponse } from '@/core/api/client'

/** A 200 answer that says it did not succeed: the text to show, or null when it did succeed. */
export function refusalText(body: Partial<ApiResponse> | null | undefined, fallback: string): string | null {
  if (body?.success === true) return null
  return typeof body?.message === 'string' && body.message !== '' ? body.message : fallback
}
