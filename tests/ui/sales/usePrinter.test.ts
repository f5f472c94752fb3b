import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h } from 'vue'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { i18n } from '@/core/i18n'
import { useAppStore } from '@/core/stores/app'
import { usePrinter } from '@/composables/usePrinter'

type Printer = ReturnType<typeof usePrinter>

function mountPrinter(): Printer {
  let printer!: Printer
  const Host = defineComponent({
    setup() {
      printer = usePrinter()
      return () => h('div')
    },
  })
  mount(Host, { global: { plugins: [i18n] } })
  return printer
}

describe('usePrinter', () => {
  const bridge = { invoke: vi.fn() }

  beforeEach(() => {
    setActivePinia(createPinia())
    i18n.global.locale.value = 'ru'
    bridge.invoke.mockReset()
  })
  afterEach(() => {
    delete window.__VELMORA_INTERNALS__
  })

  it.each([
    { options: undefined, copies: 1 },
    { options: { copies: 0 }, copies: 1 },
    { options: { copies: 3 }, copies: 3 },
  ])('sends the receipt with copies $copies for options $options', async ({ options, copies }) => {
    window.__VELMORA_INTERNALS__ = bridge
    bridge.invoke.mockResolvedValue('Receipt printed successfully')
    const printer = mountPrinter()
    await expect(printer.printReceipt('#B#A', options)).resolves.toBe(true)
    expect(bridge.invoke).toHaveBeenCalledWith('print_receipt', { options: { text: '#B#A', copies } })
    expect(useAppStore().toast).toMatchObject({ message: 'Чек успешно напечатан', type: 'success' })
    expect(printer.loading.value).toBe(false)
  })

  it('reports a native failure in a toast and in error, resolving false', async () => {
    window.__VELMORA_INTERNALS__ = bridge
    bridge.invoke.mockRejectedValue('Failed to open printer: VELMORA_CASHBOX')
    const log = vi.spyOn(console, 'error').mockImplementation(() => {})
    const printer = mountPrinter()
    await expect(printer.printReceipt('x')).resolves.toBe(false)
    expect(printer.error.value).toBe('Failed to open printer: VELMORA_CASHBOX')
    expect(useAppStore().toast).toMatchObject({ message: 'Ошибка печати: Failed to open printer: VELMORA_CASHBOX', type: 'error' })
    expect(log).toHaveBeenCalledWith('Print error:', 'Failed to open printer: VELMORA_CASHBOX')
    expect(printer.loading.value).toBe(false)
    log.mockRestore()
  })

  it('outside the shell: the receipt tells the user, the kitchen stays silent', async () => {
    const printer = mountPrinter()
    expect(printer.isNativeShell.value).toBe(false)
    await expect(printer.printReceipt('x')).resolves.toBe(false)
    expect(useAppStore().toast).toMatchObject({ message: 'Принтер доступен только в приложении', type: 'error' })
    useAppStore().hideToast()
    await expect(printer.printKitchen('x')).resolves.toBe(false)
    expect(useAppStore().toast.show).toBe(false)
  })

  it('sends the kitchen ticket to its own command; a ticket that did not print says so with the printer text', async () => {
    window.__VELMORA_INTERNALS__ = bridge
    const printer = mountPrinter()
    bridge.invoke.mockResolvedValueOnce('Kitchen order printed successfully')
    await expect(printer.printKitchen('k', { copies: 0 })).resolves.toBe(true)
    expect(bridge.invoke).toHaveBeenCalledWith('print_kitchen', { options: { text: 'k', copies: 1 } })
    const log = vi.spyOn(console, 'error').mockImplementation(() => {})
    bridge.invoke.mockRejectedValueOnce('Failed to open printer: VELMORA_KITCHEN')
    await expect(printer.printKitchen('k')).resolves.toBe(false)
    expect(log).toHaveBeenCalledWith('Kitchen print error:', 'Failed to open printer: VELMORA_KITCHEN')
    expect(useAppStore().toast).toMatchObject({ show: true, type: 'error', message: 'Чек на кухню не напечатан: Failed to open printer: VELMORA_KITCHEN' })
    // The receipt printer's state is not the kitchen's.
    expect(printer.error.value).toBeNull()
    log.mockRestore()
  })
})
