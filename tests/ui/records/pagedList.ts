// A list of the service as a strict one pages it: only `sort`, `per_page` and `page`, any other
// parameter refused; newest first on "-id", in the order made otherwise.
import type { ApiResponse, ListQuery } from '@/core/api/client'
import { failed } from './failed'

const TAKES = new Set(['sort', 'per_page', 'page'])

export function pagedList<R extends { id: number }>(records: () => readonly R[], key: string, readable: () => boolean = () => true) {
  const queries: ListQuery[] = []
  const readPage = async (query: ListQuery): Promise<ApiResponse> => {
    queries.push(query)
    if (!readable()) throw failed(502)
    const refused = Object.keys(query).filter((name) => !TAKES.has(name))
    if (refused.length > 0) throw failed(400, { message: `Not allowed: ${refused.join(', ')}` })
    const rows = [...records()].sort((a, b) => (query.sort === '-id' ? b.id - a.id : a.id - b.id))
    const perPage = Number(query.per_page ?? 15)
    const page = Number(query.page ?? 1)
    const lastPage = Math.max(1, Math.ceil(rows.length / perPage))
    return {
      success: true,
      [key]: rows.slice((page - 1) * perPage, page * perPage),
      meta: { pagination: { total: rows.length, per_page: perPage, current_page: page, last_page: lastPage } },
    }
  }
  return { readPage, queries }
}
