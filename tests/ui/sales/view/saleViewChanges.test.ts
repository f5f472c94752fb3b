// The sale view's completion and cancellation against the service in memory: each call answered,
// refused, or lost before or after the work (no answer, a 5xx, an answer that cannot be read), each
// read-back answered or lost, the view left and entered again, or reloaded, meanwhile.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useAppStore } from '@/core/stores/app'
import { SETTLING_MS } from '@/composables/useChanges'

type Fate = 'given' | 'refused' | 'invalid' | 'lostBefore' | 'lostAfter' | 'brokeBefore' | 'brokeAfter' | 'unreadable'

const service = vi.hoisted(() => {
  const state = {
    status: 'pending',
    fates: [] as string[],
    reads: [] as boolean[],
    /** completions and cancellations that did the work */
    done: { complete: 0, cancel: 0 },
    /** a change sent again after one of ours had done it: the screen took a change it had made for one it had not */
    resent: 0,
  }
  const failure = (status?: number, message?: string) =>
    Object.assign(new Error(status ? String(status) : 'Network Error'), { isAxiosError: true, ...(status ? { response: { status, data: { message } } } : {}) })
  const record = () => ({
    id: 1, receipt_number: 'R-1', sale_type: 'takeaway', status: state.status, items: [], extras: [], payments: [],
    items_subtotal: 45000, extras_total: 0, subtotal: 45000, service_fee_percent: 0, service_fee: 0, discount: 0, total: 45000, debt_remaining: 0, created_at: '',
  })
  async function change(kind: 'complete' | 'cancel', to: string) {
    const fate = state.fates.shift() ?? 'given'
    if (state.done[kind] > 0) state.resent++
    if (fate === 'lostBefore') throw failure()
    if (fate === 'brokeBefore') throw failure(500)
    if (fate === 'refused') return { success: false, message: 'Refused' }
    if (fate === 'invalid') throw failure(422, 'Invalid')
    if (state.status !== 'pending') throw failure(422, 'Only a pending sale can be changed.')
    state.status = to
    state.done[kind]++
    if (fate === 'lostAfter') throw failure()
    if (fate === 'brokeAfter') throw failure(503)
    if (fate === 'unreadable') return '<html>'
    return { success: true, sale: record() }
  }
  const salesApi = {
    getById: async () => {
      if (state.reads.shift() === false) throw failure()
      return { success: true, sale: record() }
    },
    completePending: () => change('complete', 'completed'),
    cancel: () => change('cancel', 'cancelled'),
  }
  return { state, salesApi }
})

vi.mock('@/core/api/sales', () => ({ salesApi: service.salesApi }))

const { useSaleChanges } = await import('@/pages/sales/view/useSaleChanges')

let toasts: string[]
let consoleError: ReturnType<typeof vi.spyOn>

beforeEach(() => {
  // The lanes' own read-backs run only when a test moves the clock: no run depends on how fast it goes.
  vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] })
  sessionStorage.clear()
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  vi.useRealTimers()
  consoleError.mockRestore()
})
/** A minute and more goes by: what got no answer can no longer land. */
const waitOut = () => vi.setSystemTime(Date.now() + SETTLING_MS)

/** The sale view of sale 1 as it opens: a fresh program state unless only the page is entered again. */
function view(reload: boolean) {
  if (reload) setActivePinia(createPinia())
  const app = useAppStore()
  vi.spyOn(app, 'showToast').mockImplementation((message) => void toasts.push(message))
  const shown = { completion: true, reloads: 0 }
  const changes = useSaleChanges({
    saleId: () => 1,
    printKitchen: () => undefined,
    reload: () => void shown.reloads++,
    closeEdit: () => undefined,
    closeCompletion: () => (shown.completion = false),
  })
  changes.enter(1)
  return { changes, shown }
}

const settled = async (changes: ReturnType<typeof useSaleChanges>) => {
  for (let i = 0; i < 3; i++) await new Promise((resolve) => setTimeout(resolve, 0))
  await vi.waitFor(() => expect(changes.lane.value.sending.value).toBe(false))
}

const COMPLETION = { id: 1, body: { payments: [{ payment_type_id: 1, amount: 45000 }], discount: 0 }, debtMode: false }
const FATES: Fate[] = ['given', 'refused', 'invalid', 'lostBefore', 'lostAfter', 'brokeBefore', 'brokeAfter', 'unreadable']

function resetService(fates: Fate[] = [], reads: boolean[] = []) {
  Object.assign(service.state, { status: 'pending', fates: [...fates], reads: [...reads], done: { complete: 0, cancel: 0 }, resent: 0 })
  toasts = []
}

describe('a completion or cancellation whose answer was lost', () => {
  it.each<[string, Fate, 'complete' | 'cancel', string]>([
    ['completed, no answer', 'lostAfter', 'complete', 'Продажа завершена'],
    ['completed, a 503', 'brokeAfter', 'complete', 'Продажа завершена'],
    ['cancelled, an answer that cannot be read', 'unreadable', 'cancel', 'Продажа отменена'],
  ])('%s: read back, told once, the view reloaded, the dialog closed', async (_, fate, kind, toast) => {
    setActivePinia(createPinia())
    resetService([fate])
    const { changes, shown } = view(false)
    expect(await (kind === 'complete' ? changes.completeSale(COMPLETION) : changes.cancelSale())).toBe('done')
    expect([toasts, shown.reloads, changes.lane.value.unsettled.value]).toEqual([[toast], 1, false])
    if (kind === 'complete') expect(shown.completion).toBe(false)
  })

  it('a read-back that fails keeps it not known on the sale, across leaving the view; nothing is sent again', async () => {
    setActivePinia(createPinia())
    resetService(['lostAfter'], [false])
    const first = view(false)
    expect(await first.changes.completeSale(COMPLETION)).toBe('unknown')
    expect([first.shown.completion, first.changes.lane.value.canCheck.value]).toEqual([true, true])
    expect(await first.changes.completeSale(COMPLETION)).toBe('busy')
    expect(await first.changes.cancelSale()).toBe('busy')
    const again = view(true)
    expect(again.changes.lane.value.unsettled.value).toBe(true)
    await settled(again.changes)
    expect([service.state.done.complete, service.state.resent, toasts]).toEqual([1, 0, ['Продажа завершена']])
  })

  it('cancelled elsewhere meanwhile: the completion is not held and its dialog closes', async () => {
    setActivePinia(createPinia())
    resetService(['lostBefore'])
    const { changes, shown } = view(false)
    const completing = changes.completeSale(COMPLETION)
    service.state.status = 'cancelled'
    // No answer: it may still land, so not held is no verdict yet; the dialog of a sale gone closes at once.
    expect(await completing).toBe('unknown')
    expect([shown.completion, changes.lane.value.unsettled.value, await changes.completeSale(COMPLETION)]).toEqual([false, true, 'busy'])
    waitOut()
    expect(await changes.lane.value.checkAgain()).toBe('notHeld')
    expect([shown.completion, toasts]).toEqual([false, []])
  })
})

describe('a cashier who wants the sale completed or cancelled, whatever the service does', () => {
  type Press = 'complete' | 'cancel' | 'check' | 'enter' | 'reload' | 'wait'
  test.prop([
    fc.array(fc.constantFrom(...FATES), { maxLength: 12 }),
    fc.array(fc.boolean(), { maxLength: 12 }),
    fc.array(fc.constantFrom<Press>('complete', 'complete', 'cancel', 'check', 'check', 'enter', 'reload', 'wait'), { minLength: 1, maxLength: 12 }),
  ])('never sends again what the service did; tells it once, only when done; something can always be pressed', async (fates, reads, presses) => {
    setActivePinia(createPinia())
    sessionStorage.clear()
    resetService(fates, reads)
    let current = view(false)
    for (const press of presses) {
      await settled(current.changes)
      const lane = current.changes.lane.value
      // At rest: the view's buttons while free, "check again" while not known.
      expect(!lane.locked.value || lane.canCheck.value).toBe(true)
      if (service.state.status !== 'pending' && !lane.unsettled.value) break
      if (press === 'complete') await current.changes.completeSale(COMPLETION)
      else if (press === 'cancel') await current.changes.cancelSale()
      else if (press === 'check') await lane.checkAgain()
      else if (press === 'wait') waitOut()
      else current = view(press === 'reload')
      expect(service.state.resent).toBe(0)
    }
    await settled(current.changes)
    const told = { complete: toasts.filter((text) => text === 'Продажа завершена').length, cancel: toasts.filter((text) => text === 'Продажа отменена').length }
    expect(told.complete).toBeLessThanOrEqual(service.state.done.complete)
    expect(told.cancel).toBeLessThanOrEqual(service.state.done.cancel)
    // Settled, the view and the service agree.
    if (!current.changes.lane.value.unsettled.value) expect(told).toEqual(service.state.done)
  })
})
