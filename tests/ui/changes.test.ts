// The change pipeline: what an answer tells, one change at a time, and an outcome not known settled
// by reading back, never by sending again.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useAppStore } from '@/core/stores/app'
import { useAuthStore } from '@/core/stores/auth'
import { HELD, NOT_HELD, NOT_KNOWN, askPerson, heldWith, outcomeOfAnswer, outcomeOfFailure, type Holding } from '@/core/changes/outcome'
import { SETTLING_MS, useChanges, type ChangeKind } from '@/composables/useChanges'
import { failed } from './records/failed'

beforeEach(() => {
  setActivePinia(createPinia())
  sessionStorage.clear()
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
})

describe('what an answer tells', () => {
  it.each([
    [{ success: true, sale: { id: 1 } }, 'done'],
    [{ success: true }, 'done'],
    [{ success: false, message: 'Касса закрыта' }, 'refused'],
    [{ success: false }, 'refused'],
    [{ sale: { id: 1 } }, 'unknown'],
    ['<html>Bad gateway</html>', 'unknown'],
    [null, 'unknown'],
    [{ success: 'true' }, 'unknown'],
  ])('the answer %j is %s', (answer, kind) => {
    expect(outcomeOfAnswer(answer).kind).toBe(kind)
  })

  it.each([
    [{ success: true, sale: { id: 1 } }, 'done'],
    [{ success: true }, 'unknown'],
    [{ success: true, sale: null }, 'unknown'],
    [{ success: false }, 'refused'],
  ])('to a kind that needs its record, the answer %j is %s', (answer, kind) => {
    const whole = (body: unknown) => {
      const sale = (body as { sale?: unknown }).sale
      return typeof sale === 'object' && sale !== null
    }
    expect(outcomeOfAnswer(answer, whole).kind).toBe(kind)
  })

  it('a refusal in an answer says the service text, else the general one', () => {
    expect(outcomeOfAnswer({ success: false, message: 'Касса закрыта' })).toMatchObject({ text: 'Касса закрыта' })
    expect(outcomeOfAnswer({ success: false, message: '' })).toMatchObject({ text: 'Произошла ошибка' })
  })

  it.each([
    [undefined, 'unknown'],
    [408, 'unknown'],
    [500, 'unknown'],
    [502, 'unknown'],
    [503, 'unknown'],
    [504, 'unknown'],
    [400, 'refused'],
    [401, 'refused'],
    [403, 'refused'],
    [404, 'refused'],
    [409, 'refused'],
    [422, 'refused'],
    [429, 'refused'],
  ])('a failure with status %s is %s', (status, kind) => {
    expect(outcomeOfFailure(failed(status)).kind).toBe(kind)
  })

  it('a failure of our own code before any answer may have sent the change: not known', () => {
    expect(outcomeOfFailure(new TypeError('x is undefined')).kind).toBe('unknown')
  })

  it('a refused call carries the service text', () => {
    expect(outcomeOfFailure(failed(422, { message: 'Недостаточно средств' }))).toMatchObject({ kind: 'refused', text: 'Недостаточно средств' })
  })
})

type Sent = { amount: number }

/** A change kind whose calls are spies; each answer is given by the test. */
function kindWith<O extends Partial<ChangeKind<Sent, unknown, unknown>>>(overrides: O = {} as O) {
  const base = {
    name: 'pay',
    label: 'Pay error:',
    send: vi.fn(async (_sent: Sent): Promise<unknown> => ({ success: true })),
    readBack: vi.fn(async (_sent: Sent): Promise<Holding<unknown>> => NOT_HELD),
    done: vi.fn(),
    refused: vi.fn(),
    notHeld: vi.fn(),
  }
  return { ...base, ...overrides } as Omit<typeof base, keyof O> & O
}

describe('one change at a time', () => {
  it('sends the snapshot taken at confirmation, once, however often it is pressed while on its way', async () => {
    const lane = useChanges()
    let answer!: (body: unknown) => void
    const kind = kindWith({ send: vi.fn(() => new Promise((resolve) => (answer = resolve))) })
    const form = { amount: 1000 }
    const first = lane.run(kind, () => form)
    form.amount = 2000
    expect(await lane.run(kind, () => form)).toBe('busy')
    expect([lane.sending.value, lane.locked.value]).toEqual([true, true])
    answer({ success: true })
    expect(await first).toBe('done')
    expect(kind.send).toHaveBeenCalledTimes(1)
    expect(kind.send).toHaveBeenCalledWith({ amount: 1000 })
    expect(kind.done).toHaveBeenCalledWith({ amount: 1000 }, { via: 'answer', answer: { success: true } }, expect.any(Function))
    expect(lane.locked.value).toBe(false)
  })

  it('what was sent cannot be changed by what follows the answer', async () => {
    const lane = useChanges()
    const kind = kindWith({
      done: vi.fn((sent: Sent) => {
        ;(sent as { amount: number }).amount = 5
      }),
    })
    await lane.run(kind, () => ({ amount: 1 }))
    // The follow-up threw on the frozen snapshot; the change stays done.
    expect(console.error).toHaveBeenCalledWith('Apply answer error:', expect.stringContaining('read only'))
  })

  it.each([
    ['an answer with success false', async () => ({ success: false, message: 'Нет' }), true],
    ['a 422', async () => Promise.reject(failed(422, { message: 'Нет' })), false],
  ])('%s is a refusal: the screen is free again and nothing is read back', async (_name, send, ownToast) => {
    const lane = useChanges()
    const kind = kindWith({ send: vi.fn(send) })
    expect(await lane.run(kind, () => ({ amount: 1 }))).toBe('refused')
    expect(kind.refused).toHaveBeenCalledWith({ amount: 1 }, expect.objectContaining({ text: 'Нет' }))
    expect(kind.readBack).not.toHaveBeenCalled()
    expect(kind.done).not.toHaveBeenCalled()
    expect(lane.locked.value).toBe(false)
    // The HTTP client has shown a failed call's toast already; a refusing answer gets its own.
    expect(useAppStore().toast.show).toBe(ownToast)
  })
})

describe('an outcome not known', () => {
  it.each([
    ['no answer', () => Promise.reject(failed())],
    ['a 503', () => Promise.reject(failed(503))],
    ['an answer that cannot be read', () => Promise.resolve('<html>')],
  ])('after %s is read back at once; held, its follow-ups run once from the record found', async (_name, send) => {
    const lane = useChanges()
    const kind = kindWith({ send: vi.fn(send), readBack: vi.fn(async () => heldWith({ id: 7 })) })
    expect(await lane.run(kind, () => ({ amount: 1 }))).toBe('done')
    expect(kind.send).toHaveBeenCalledTimes(1)
    expect(kind.done).toHaveBeenCalledOnce()
    expect(kind.done.mock.calls[0][1]).toEqual({ via: 'readBack', record: { id: 7 } })
    expect(lane.unsettled.value).toBe(false)
  })

  it('a done answer without what the kind needs is read back; the answer given whole is handed on as it came', async () => {
    const lane = useChanges()
    const whole = (answer: unknown) => (answer as { sale?: unknown }).sale !== undefined
    const kind = { ...kindWith({ send: vi.fn(async () => ({ success: true })), readBack: vi.fn(async () => heldWith({ id: 7 })) }), whole }
    expect(await lane.run(kind, () => ({ amount: 1 }))).toBe('done')
    expect(kind.done.mock.calls[0][1]).toEqual({ via: 'readBack', record: { id: 7 } })
    const answer = { success: true, sale: { id: 8 }, message: 'Продажа создана' }
    kind.send.mockResolvedValueOnce(answer)
    expect(await lane.run(kind, () => ({ amount: 1 }))).toBe('done')
    expect(kind.readBack).toHaveBeenCalledOnce()
    expect(kind.done.mock.calls[1][1]).toEqual({ via: 'answer', answer })
  })

  it('stays locked while the read-back fails, offers only "check again", and never sends again', async () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    const lane = useChanges()
    const readBack = vi.fn<(sent: Sent) => Promise<Holding<unknown>>>().mockRejectedValueOnce(failed()).mockRejectedValueOnce(failed(500))
    const kind = kindWith({ send: vi.fn(async (_sent: Sent): Promise<unknown> => Promise.reject(failed())), readBack })
    expect(await lane.run(kind, () => ({ amount: 1 }))).toBe('unknown')
    expect([lane.unsettled.value, lane.locked.value, lane.canCheck.value]).toEqual([true, true, true])
    expect(await lane.run(kind, () => ({ amount: 1 }))).toBe('busy')
    expect(await lane.checkAgain()).toBe('unknown')
    vi.setSystemTime(Date.now() + SETTLING_MS)
    readBack.mockResolvedValueOnce(NOT_HELD)
    expect(await lane.checkAgain()).toBe('notHeld')
    expect([kind.send.mock.calls.length, kind.done.mock.calls.length, kind.notHeld.mock.calls.length]).toEqual([1, 0, 1])
    // Not held: the person may send it again.
    kind.send.mockResolvedValueOnce({ success: true })
    expect(await lane.run(kind, () => ({ amount: 1 }))).toBe('done')
  })

  it.each([
    ['found held by its read-back', kindWith({ readBack: vi.fn(async () => HELD) })],
    ['done when sent again', kindWith({ readBack: undefined })],
  ])('the failure toast of a change %s is taken back; another toast stays', async (_name, kind) => {
    const app = useAppStore()
    const lane = useChanges()
    const lost = failed(500)
    app.showToast('Внутренняя ошибка сервера', 'error')
    kind.send.mockRejectedValueOnce(lost)
    await lane.run(kind, () => ({ amount: 1 }))
    expect(app.toast.show).toBe(false)
    app.showToast('Чек успешно напечатан', 'success')
    kind.send.mockRejectedValueOnce(lost)
    await lane.run(kind, () => ({ amount: 1 }))
    expect(app.toast).toMatchObject({ show: true, message: 'Чек успешно напечатан' })
  })

  it('says it is checking while the read-back is on its way', async () => {
    const lane = useChanges()
    let found!: (holding: Holding<unknown>) => void
    const kind = kindWith({ send: vi.fn(() => Promise.reject(failed(502))), readBack: vi.fn(() => new Promise<Holding<unknown>>((resolve) => (found = resolve))) })
    const running = lane.run(kind, () => ({ amount: 1 }))
    await vi.waitFor(() => expect(kind.readBack).toHaveBeenCalled())
    expect([lane.checking.value, lane.unsettled.value, lane.canCheck.value]).toEqual([true, true, false])
    found(HELD)
    expect(await running).toBe('done')
  })

  it('a change that is the same when sent again (no read-back) is checked by sending it once more', async () => {
    const lane = useChanges()
    const send = vi.fn<(sent: Sent) => Promise<unknown>>().mockRejectedValueOnce(failed()).mockRejectedValueOnce(failed(500))
    const kind = kindWith({ send, readBack: undefined })
    expect(await lane.run(kind, () => ({ amount: 1 }))).toBe('unknown')
    expect(send).toHaveBeenCalledTimes(2)
    send.mockResolvedValueOnce({ success: true })
    expect(await lane.checkAgain()).toBe('done')
    expect(kind.done).toHaveBeenCalledOnce()
  })

  it('is kept on the device for its user, read back on the screen\'s next visit, and outlives a sign-out', async () => {
    const auth = useAuthStore()
    auth.user = { id: 3, name: 'Кассир', permissions: [], roles: [] }
    const first = useChanges('debt:4')
    const kind = kindWith({ send: vi.fn(() => Promise.reject(failed(500))), readBack: vi.fn(() => Promise.reject(failed())) })
    await first.run(kind, () => ({ amount: 1 }))
    expect(JSON.parse(localStorage.getItem('unsettled_changes')!)).toEqual({
      3: { 'debt:4': { kind: 'pay', sent: { amount: 1 }, owner: 3, sentAt: expect.any(Number), landBy: 0 } },
    })

    // Signed out, another user signs in: not theirs to see or read back.
    auth.clearAuth()
    auth.user = { id: 8, name: 'Другой', permissions: [], roles: [] }
    const later = kindWith({ readBack: vi.fn(async () => HELD) })
    expect(await useChanges('debt:4').resume([later])).toBeNull()
    expect(later.readBack).not.toHaveBeenCalled()

    // Its own user, after a restart: read back before anything, its follow-ups once, never sent again.
    setActivePinia(createPinia())
    useAuthStore().user = { id: 3, name: 'Кассир', permissions: [], roles: [] }
    const again = useChanges('debt:4')
    expect(await again.resume([later])).toBe('done')
    expect(later.done).toHaveBeenCalledWith({ amount: 1 }, { via: 'readBack', record: undefined }, expect.any(Function))
    expect(later.send).not.toHaveBeenCalled()
    expect(localStorage.getItem('unsettled_changes')).toBeNull()
  })

  it('a follow-up may run a further change under the same lock; its own outcome is settled the same way', async () => {
    const lane = useChanges()
    const complete = kindWith({
      name: 'complete',
      send: vi.fn(() => Promise.reject(failed(500))),
      readBack: vi.fn(async (_sent: Sent): Promise<Holding<unknown>> => Promise.reject(failed())),
    })
    const create = kindWith({ done: vi.fn((_sent, _result, chain) => chain(complete, () => ({ amount: 3 }))) })
    expect(await lane.run(create, () => ({ amount: 3 }))).toBe('done')
    expect([lane.unsettled.value, lane.unsettledKind.value]).toEqual([true, 'complete'])
    complete.readBack.mockResolvedValueOnce(HELD)
    expect(await lane.checkAgain()).toBe('done')
    expect([create.send.mock.calls.length, complete.send.mock.calls.length, complete.done.mock.calls.length]).toEqual([1, 1, 1])
  })
})

// How the service answers one send: whether it does the work, and what reaches the screen.
const ANSWERS = {
  done: { works: true, answer: () => Promise.resolve({ success: true }) },
  refusedAnswer: { works: false, answer: () => Promise.resolve({ success: false }) },
  refused422: { works: false, answer: () => Promise.reject(failed(422)) },
  lostBefore: { works: false, answer: () => Promise.reject(failed()) },
  lostAfter: { works: true, answer: () => Promise.reject(failed()) },
  brokeBefore: { works: false, answer: () => Promise.reject(failed(500)) },
  brokeAfter: { works: true, answer: () => Promise.reject(failed(503)) },
  timedOut: { works: true, answer: () => Promise.reject(failed(408)) },
  unreadable: { works: true, answer: () => Promise.resolve('<html>') },
} as const

describe('a person who wants the change made, whatever the service does', () => {
  test.prop([
    fc.array(fc.constantFrom(...(Object.keys(ANSWERS) as (keyof typeof ANSWERS)[])), { minLength: 1, maxLength: 12 }),
    fc.array(fc.boolean(), { minLength: 1, maxLength: 12 }),
    fc.array(fc.constantFrom('confirm' as const, 'check' as const), { minLength: 1, maxLength: 20 }),
  ])('the service never holds it twice, its follow-ups run once when it does, and something can always be pressed', async (answers, readBacks, presses) => {
    setActivePinia(createPinia())
    let held = 0
    let sends = 0
    let reads = 0
    const lane = useChanges()
    const followUps = vi.fn()
    const kind: ChangeKind<Sent, unknown, unknown> = {
      name: 'pay',
      label: 'Pay error:',
      send: () => {
        const behaviour = ANSWERS[answers[sends++ % answers.length]]
        if (behaviour.works) held++
        return behaviour.answer()
      },
      readBack: async () => {
        if (!readBacks[reads++ % readBacks.length]) throw failed()
        return held > 0 ? HELD : NOT_HELD
      },
      done: followUps,
    }
    for (const press of presses) {
      // What the screen offers: confirm while free, "check again" while the outcome is not known.
      expect(!lane.locked.value || lane.canCheck.value).toBe(true)
      if (followUps.mock.calls.length > 0) break
      if (press === 'confirm' || !lane.unsettled.value) await lane.run(kind, () => ({ amount: 1 }))
      else await lane.checkAgain()
      expect(held).toBeLessThanOrEqual(1)
      expect(followUps.mock.calls.length).toBeLessThanOrEqual(held)
    }
    // Settled, the screen and the service agree: follow-ups ran exactly when the change is held.
    if (!lane.unsettled.value) expect(followUps.mock.calls.length).toBe(held)
  })
})

describe('a mark from before, and what only the person can tell', () => {
  it('reads the mark just before the send and hands it to the read-back; a mark that cannot be read sends all the same', async () => {
    const order: string[] = []
    const readBack = vi.fn(async (_sent: Sent, mark: unknown): Promise<Holding<unknown>> => (mark === 41 ? HELD : NOT_KNOWN))
    const send = vi.fn(async (_sent: Sent): Promise<unknown> => (order.push('send'), Promise.reject(failed(500))))
    const kind = {
      ...kindWith({ send, readBack }),
      mark: vi.fn(async () => (order.push('mark'), 41)),
    }
    expect(await useChanges().run(kind, () => ({ amount: 1 }))).toBe('done')
    expect([order, readBack.mock.calls[0][1]]).toEqual([['mark', 'send'], 41])

    const blind = { ...kind, mark: vi.fn(() => Promise.reject(failed())) }
    const lane = useChanges()
    expect(await lane.run(blind, () => ({ amount: 1 }))).toBe('unknown')
    expect([send.mock.calls.length, readBack.mock.calls[1][1]]).toEqual([2, undefined])
  })

  it('shows the candidates; "This is it" settles it held once, with the record chosen', async () => {
    const lane = useChanges()
    const kind = {
      ...kindWith({ send: vi.fn(() => Promise.reject(failed(500))), readBack: vi.fn(async () => askPerson([{ id: 5 }, { id: 6 }])) }),
      describe: (record: unknown) => ({ record: `#${(record as { id: number }).id}`, amount: 100 }),
    }
    expect(await lane.run(kind, () => ({ amount: 1 }))).toBe('unknown')
    expect(lane.candidates.value.map((c) => c.text.record)).toEqual(['#5', '#6'])
    expect(await lane.choose(1)).toBe('done')
    expect(kind.done.mock.calls).toEqual([[{ amount: 1 }, { via: 'readBack', record: { id: 6 } }, expect.any(Function)]])
    expect([lane.unsettled.value, await lane.choose(0), kind.send.mock.calls.length]).toEqual([false, 'busy', 1])
  })

  it('"It is not there: send again" sends once more, with a fresh mark, and only while candidates are shown', async () => {
    const lane = useChanges()
    const kind = {
      ...kindWith({
        send: vi.fn<(sent: Sent) => Promise<unknown>>().mockRejectedValueOnce(failed(500)).mockResolvedValueOnce({ success: true }),
        readBack: vi.fn(async () => askPerson([{ id: 5 }])),
      }),
      mark: vi.fn(async () => 1),
    }
    expect(await lane.run(kind, () => ({ amount: 1 }))).toBe('unknown')
    expect(lane.canSendAgain.value).toBe(true)
    expect(await lane.sendAgain()).toBe('done')
    expect([kind.send.mock.calls.length, kind.mark.mock.calls.length, kind.done.mock.calls.length]).toEqual([2, 2, 1])
    expect(await lane.sendAgain()).toBe('busy')
  })

  it('no candidates at all is plainly not held', () => {
    expect(askPerson([])).toEqual(NOT_HELD)
  })
})

describe('a request that may still land', () => {
  it.each([
    [undefined, true],
    [408, true],
    [502, true],
    [503, true],
    [504, true],
    [500, false],
    [501, false],
  ])('a failure with status %s may land later: %s', (status, mayLand) => {
    expect(outcomeOfFailure(failed(status))).toMatchObject({ kind: 'unknown', mayLand })
  })
})
