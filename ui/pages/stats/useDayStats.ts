import { ref, watch, type Ref } from 'vue'
import { salesApi } from '@/core/api/sales'
import { logApiFailure } from '@/core/api/failureLog'
import type { ProductSalesStat } from '@/core/types/catalogue'

type LoadStats = typeof salesApi.getProductStats

/** The day's rows, loaded now and on every change of the day. */
export function useDayStats(date: Ref<string>, loadStats: LoadStats = salesApi.getProductStats) {
  const loading = ref(false)
  const rows = ref<ProductSalesStat[]>([])
  // Only the answer for the day last asked for is shown: a slow earlier one must not replace it.
  let latest = 0

  async function load() {
    const ticket = ++latest
    loading.value = true
    try {
      const answer = await loadStats(date.value)
      if (ticket === latest && answer.success) rows.value = answer.products ?? []
    } catch (failure) {
      logApiFailure('Load product stats error:', failure)
      if (ticket === latest) rows.value = []
    } finally {
      if (ticket === latest) loading.value = false
    }
  }

  watch(date, () => void load(), { immediate: true })
  return { loading, rows }
}
