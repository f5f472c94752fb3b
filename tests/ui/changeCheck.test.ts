// What a person sees of a change not known, and what they can press: the countdown while it may
// still land (nothing that sends it again), the candidates with "This is it" and, once it can no
// longer land, "It is not there: send again" behind a confirmation that sends it once.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, nextTick } from 'vue'
import { mount, flushPromises } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { createVuetify } from 'vuetify'
import * as components from 'vuetify/components'
import { i18n } from '@/core/i18n'
import ChangeCheck from '@/components/ChangeCheck.vue'
import { HELD, NOT_HELD, askPerson, type Holding } from '@/core/changes/outcome'
import { RECHECK_MS, SETTLING_MS, useChanges, type ChangeKind, type ChangeLane } from '@/composables/useChanges'
import { failed } from './records/failed'
import './kitShims'

type Sent = { amount: number }
type Made = { id: number; receipt: string; at: string; by: string; total: number }

const MADE: Made[] = [
  { id: 7, receipt: 'R-0007', at: '2026-03-14T19:30:00', by: 'Кассир', total: 45000 },
  { id: 9, receipt: 'R-0009', at: '2026-03-14T19:31:00', by: 'Менеджер', total: 45000 },
]

let pinia: ReturnType<typeof createPinia>
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] })
  vi.setSystemTime(new Date(2026, 2, 14, 19, 35))
  pinia = createPinia()
  setActivePinia(pinia)
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  document.body.innerHTML = ''
  vi.useRealTimers()
  vi.restoreAllMocks()
})

function kindWith(readBack: (sent: Sent) => Promise<Holding<Made>>, send = vi.fn(async (_sent: Sent): Promise<unknown> => Promise.reject(failed()))) {
  return {
    name: 'pay',
    label: 'Pay error:',
    send,
    readBack: vi.fn(readBack),
    describe: (made: Made) => ({ record: made.receipt, at: made.at, maker: made.by, amount: made.total }),
    done: vi.fn(),
    notHeld: vi.fn(),
  } satisfies ChangeKind<Sent, unknown, Made>
}

/** A screen with one lane and its ChangeCheck, as the pages hold them. */
function screen() {
  let lane!: ChangeLane
  const Host = defineComponent({
    setup() {
      lane = useChanges()
      return () => h(ChangeCheck, { lane })
    },
  })
  const wrapper = mount(Host, { global: { plugins: [createVuetify({ components }), i18n, pinia] }, attachTo: document.body })
  return { wrapper, lane: () => lane }
}

const shown = (name: string) => document.querySelectorAll(`[data-test="${name}"]`)
const text = () => document.querySelector('[data-test="change-unsettled-text"]')?.textContent ?? null
const press = async (name: string, index = 0) => {
  ;(shown(name)[index] as HTMLElement).click()
  await flushPromises()
}

describe('a change that may still land', () => {
  it('counts down, offers only a read, reads back on its own and settles at once when found', async () => {
    let landed = false
    const kind = kindWith(async () => (landed ? HELD : NOT_HELD))
    const { wrapper, lane } = screen()
    await lane().run(kind, () => ({ amount: 45000 }))
    await nextTick()
    expect(text()).toContain(`осталось ${SETTLING_MS / 1000} с`)
    expect([shown('change-not-there').length, shown('change-this-is-it').length]).toEqual([0, 0])
    // "Check again" reads the service, and sends nothing.
    await press('change-check-again')
    expect([kind.readBack.mock.calls.length, kind.send.mock.calls.length, lane().unsettled.value]).toEqual([2, 1, true])

    await vi.advanceTimersByTimeAsync(RECHECK_MS)
    await flushPromises()
    expect(kind.readBack).toHaveBeenCalledTimes(3)
    expect(text()).toContain(`осталось ${(SETTLING_MS - RECHECK_MS) / 1000} с`)

    landed = true
    await vi.advanceTimersByTimeAsync(RECHECK_MS)
    await flushPromises()
    expect([shown('change-unsettled').length, kind.done.mock.calls.length, kind.send.mock.calls.length, kind.notHeld.mock.calls.length]).toEqual([0, 1, 1, 0])
    wrapper.unmount()
  })

  it('is called not held only at its deadline, when "check again" comes back', async () => {
    const kind = kindWith(async () => NOT_HELD)
    const { wrapper, lane } = screen()
    await lane().run(kind, () => ({ amount: 45000 }))
    await vi.advanceTimersByTimeAsync(SETTLING_MS - 1000)
    await flushPromises()
    expect([lane().unsettled.value, kind.notHeld.mock.calls.length]).toEqual([true, 0])
    await vi.advanceTimersByTimeAsync(1000)
    await flushPromises()
    expect([lane().unsettled.value, kind.notHeld.mock.calls.length, kind.send.mock.calls.length]).toEqual([false, 1, 1])
    wrapper.unmount()
  })

  it('whose read-back fails past the deadline stays told, with "check again", and stops reading on its own', async () => {
    const kind = kindWith(async () => Promise.reject(failed()))
    const { wrapper, lane } = screen()
    await lane().run(kind, () => ({ amount: 45000 }))
    await vi.advanceTimersByTimeAsync(SETTLING_MS + 3 * RECHECK_MS)
    await flushPromises()
    const reads = kind.readBack.mock.calls.length
    expect([text(), shown('change-check-again').length]).toEqual(['Не удалось узнать, записал ли сервис изменение', 1])
    await vi.advanceTimersByTimeAsync(10 * RECHECK_MS)
    expect(kind.readBack).toHaveBeenCalledTimes(reads)
    wrapper.unmount()
  })
})

describe('candidates only the person can tell apart', () => {
  it('are listed with their receipt, time, maker and amount; "This is it" settles it held with that record', async () => {
    const kind = kindWith(async () => askPerson(MADE))
    const { wrapper, lane } = screen()
    await lane().run(kind, () => ({ amount: 45000 }))
    await nextTick()
    const rows = [...shown('change-candidate')].map((row) => row.textContent!.replace(/\s+/g, ' ').trim())
    expect(rows).toEqual([
      expect.stringMatching(/R-0007.*14\.03\.2026, 19:30.*Кто: Кассир.*45 000 сум.*Это она/),
      expect.stringMatching(/R-0009.*14\.03\.2026, 19:31.*Кто: Менеджер.*45 000 сум.*Это она/),
    ])
    // It may still land: the person may say which it is, never send it again yet.
    expect(shown('change-not-there')).toHaveLength(0)
    await press('change-this-is-it', 1)
    expect(kind.done.mock.calls).toEqual([[{ amount: 45000 }, { via: 'readBack', record: MADE[1] }, expect.any(Function)]])
    expect([shown('change-unsettled').length, kind.send.mock.calls.length]).toEqual([0, 1])
    wrapper.unmount()
  })

  it('"It is not there: send again" comes at the deadline, asks first, and sends once however often it is pressed', async () => {
    const send = vi.fn<(sent: Sent) => Promise<unknown>>().mockRejectedValueOnce(failed()).mockResolvedValue({ success: true })
    const kind = kindWith(async () => askPerson(MADE), send)
    const { wrapper, lane } = screen()
    await lane().run(kind, () => ({ amount: 45000 }))
    await vi.advanceTimersByTimeAsync(SETTLING_MS)
    await flushPromises()
    expect(shown('change-not-there')).toHaveLength(1)

    // Asked and cancelled: nothing sent.
    await press('change-not-there')
    await press('confirm-cancel')
    expect(send).toHaveBeenCalledTimes(1)

    await press('change-not-there')
    const ok = shown('confirm-ok')[0] as HTMLElement
    ok.click()
    ok.click()
    await flushPromises()
    expect([send.mock.calls.length, kind.done.mock.calls.length, lane().unsettled.value]).toEqual([2, 1, false])
    expect(kind.done.mock.calls[0][1]).toEqual({ via: 'answer', answer: { success: true } })
    wrapper.unmount()
  })
})
