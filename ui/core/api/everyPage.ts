import type { ListAnswer, Pagination } from '@/core/api/client'
import { listOf } from '@/core/records/answers'

/**
 * A whole list, page after page: page 1 is asked for with the query as given, the following
 * pages while the records gathered fall short of the `total` of the answers' paging block.
 * Resolves with one answer holding every record under `key` (a record that a later page brings
 * again, as the list shifts meanwhile, counts once) and the last page's paging block; an answer
 * without `success` is passed on as it is, and a failure of any page fails the whole.
 */
export async function everyPage<K extends string, T extends { id: number | string }>(
  key: K,
  fetchPage: (page: number) => Promise<ListAnswer<K, T>>,
): Promise<ListAnswer<K, T>> {
  const first = await fetchPage(1)
  if (first?.success !== true) return first
  const records: T[] = [...(listOf(first[key]) ?? [])]
  const seen = new Set(records.map((record) => String(record.id)))
  let pagination: Pagination | undefined = first.meta?.pagination
  for (let page = 2; records.length < totalOf(pagination); page++) {
    const answer = await fetchPage(page)
    if (answer?.success !== true) return answer
    const fresh = (listOf(answer[key]) ?? []).filter((record) => !seen.has(String(record.id)))
    // A page that brings nothing new ends it: the service has no more, or pages no further.
    if (fresh.length === 0) break
    for (const record of fresh) seen.add(String(record.id))
    records.push(...fresh)
    pagination = answer.meta?.pagination ?? pagination
  }
  return { ...first, [key]: records, meta: { ...first.meta, pagination } } as ListAnswer<K, T>
}

const totalOf = (pagination: Pagination | undefined) => (typeof pagination?.total === 'number' ? pagination.total : 0)
