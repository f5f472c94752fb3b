// Which products the sale grids offer and which of them a search keeps.
import type { Product } from '@/core/types/catalogue'

export const isSellable = (product: Product) => product.is_sale && product.is_active

/** What a name is matched by; worked out once per product, not once per key typed. */
export const searchKey = (text: string) => text.toLowerCase()

/** For each search key, whether it stays for the search text: it contains the text, case aside. */
export function shownByKeys(keys: readonly string[], search: string | null): boolean[] {
  const needle = searchKey(search ?? '')
  return keys.map((key) => key.includes(needle))
}

