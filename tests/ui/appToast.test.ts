import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import App from '@/App.vue'
import { createKit } from '@/core/vuetify'
import { useAppStore } from '@/core/stores/app'
import './kitShims'

beforeEach(() => {
  vi.useFakeTimers()
  setActivePinia(createPinia())
})
afterEach(() => {
  vi.useRealTimers()
})

function mountApp() {
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/', component: { render: () => null } }] })
  return mount(App, { global: { plugins: [router, createKit('ru')] }, attachTo: document.body })
}

describe('the one toast', () => {
  it('closes after its own timeout, and a toast that replaces it in place gets its whole time anew', async () => {
    const app = useAppStore()
    const root = mountApp()
    app.showToast('Сохранено', 'success', 4000)
    await vi.advanceTimersByTimeAsync(3000)
    expect(app.toast.show).toBe(true)
    app.showToast('Отправлено на кухню', 'success', 4000)
    await vi.advanceTimersByTimeAsync(3000)
    expect([app.toast.show, app.toast.message]).toEqual([true, 'Отправлено на кухню'])
    await vi.advanceTimersByTimeAsync(1000)
    expect(app.toast.show).toBe(false)

    // Closed by hand before its time: the old timer must not close the next one early.
    app.showToast('a', 'info', 4000)
    app.hideToast()
    await vi.advanceTimersByTimeAsync(2000)
    app.showToast('b', 'info', 4000)
    await vi.advanceTimersByTimeAsync(3000)
    expect(app.toast.show).toBe(true)
    await vi.advanceTimersByTimeAsync(1000)
    expect(app.toast.show).toBe(false)
    root.unmount()
  })
})
