// The query parameters each list route takes, as the service's query builder allows them; any
// other parameter is refused with 400. A route that takes none answers its whole list.
const PAGED = ['page', 'per_page', 'sort']

export const LIST_QUERIES = {
  '/v1/users': [...PAGED, 'filter[name]'],
  '/v1/roles': [...PAGED, 'filter[name]'],
  '/v1/roles/all': [],
  '/v1/permissions': [],
  '/v1/products': [...PAGED, 'filter[name]', 'filter[is_sale]', 'filter[is_active]'],
  '/v1/products/for-sale': [],
  '/v1/extras': [...PAGED, 'filter[is_active]'],
  '/v1/units': [],
  '/v1/payment-types': [],
  '/v1/sales': [
    ...PAGED,
    'filter[receipt_number]',
    'filter[status]',
    'filter[sale_type]',
    'filter[room_id]',
    'filter[date_from]',
    'filter[date_to]',
    'include',
  ],
  '/v1/rooms': [],
  '/v1/room-orders': [],
  // The one list with plain parameters, and no sort.
  '/v1/debts': ['page', 'per_page', 'status', 'search'],
  '/v1/clients': PAGED,
  '/v1/cashbox': [...PAGED, 'filter[type]', 'filter[date_from]', 'filter[date_to]', 'include'],
  '/v1/telegram/logs': [...PAGED, 'filter[endpoint]', 'filter[success]', 'include'],
}

/** The parameters of `query` that the list at `pattern` does not take; none for a route that is no list. */
export function refusedListParameters(pattern, query) {
  const allowed = LIST_QUERIES[pattern]
  if (!allowed) return []
  return [...new Set(query.keys())].filter((name) => !allowed.includes(name))
}

/** The refusal's text: what was refused, and what the list takes. */
export function listQueryRefusal(pattern, refused) {
  const allowed = LIST_QUERIES[pattern]
  const takes = allowed.length === 0 ? 'it takes no query parameters' : `it takes ${allowed.join(', ')}`
  return `Query parameter(s) ${refused.join(', ')} not allowed on ${pattern}: ${takes}.`
}
