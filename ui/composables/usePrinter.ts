import { onMounted, ref } from 'vue'
import { useI18n } from 'vue-i18n'
import { useAppStore } from '@/core/stores/app'
import { isNativeShell as inNativeShell } from '@/core/format'
import { logApiFailure } from '@/core/api/failureLog'

export { buildRoomReceipt, buildSaleReceipt, buildKitchenTicket } from '@/core/receipt'

export type PrintOptions = { copies?: number }

// The bridge module is only needed inside the shell; load it the first time something prints.
const loadInvoke = () => import('@/core/invoke').then((m) => m.invoke)

// Never send 0 copies or leave the count out: the native side would print nothing yet report success.
const copiesOf = (options?: PrintOptions) => (options?.copies ? options.copies : 1)

export function usePrinter() {
  const { t } = useI18n()
  const app = useAppStore()
  const isNativeShell = ref(inNativeShell())
  const loading = ref(false)
  const error = ref<string | null>(null)

  onMounted(() => {
    isNativeShell.value = inNativeShell()
  })

  async function printReceipt(text: string, options?: PrintOptions): Promise<boolean> {
    if (!isNativeShell.value) {
      app.showToast(t('printer.notAvailable'), 'error')
      return false
    }
    loading.value = true
    error.value = null
    try {
      const invoke = await loadInvoke()
      await invoke('print_receipt', { options: { text, copies: copiesOf(options) } })
      app.showToast(t('printer.success'), 'success')
      return true
    } catch (failure) {
      const message = String(failure)
      error.value = message
      logApiFailure('Print error:', failure)
      app.showToast(t('printer.error') + ': ' + message, 'error')
      return false
    } finally {
      loading.value = false
    }
  }

  /**
   * True once the kitchen's printer took the ticket. A ticket that did not print says so, with the
   * printer's own text: the kitchen would never cook it, and nobody would know. Outside the
   * program there is no kitchen printer to fail: false, and nothing shown.
   */
  async function printKitchen(text: string, options?: PrintOptions): Promise<boolean> {
    if (!isNativeShell.value) return false
    try {
      const invoke = await loadInvoke()
      await invoke('print_kitchen', { options: { text, copies: copiesOf(options) } })
      return true
    } catch (failure) {
      logApiFailure('Kitchen print error:', failure)
      app.showToast(t('printer.kitchenError', { error: String(failure) }), 'error', 8000)
      return false
    }
  }

  return { isNativeShell, loading, error, printReceipt, printKitchen }
}
