// A sale read back by the counter and the sale view, to learn what became of a change whose answer
// was lost.
import { logApiFailure } from '@/core/api/failureLog'
import { recordOf } from '@/core/records/answers'
import { useSalesStore } from '@/core/stores/sales'
import type { Sale } from '@/core/types/sales'

/** The sale as the service holds it now (with `include`); null when it could not be read. */
export async function readSale(id: number, include?: string): Promise<Sale | null> {
  try {
    const answer = await useSalesStore().fetchSale(id, include)
    return answer.success === true ? recordOf(answer.sale) : null
  } catch (failure) {
    logApiFailure('Load sale error:', failure)
    return null
  }
}
