// The record forms and list actions over the change pipeline: how a create is found again, how a
// switch is read back, and, whatever the service does with each send, a create that never makes
// two records, an edit that changes the record once, a switch that never flips twice and a
// deletion whose row ends as the service holds it.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { createPinia, setActivePinia } from 'pinia'
import { READ_BACK_PAGE_SIZE, READ_BACK_PAGES, createdSince, listedRecords, sameIds } from '@/composables/createdRecord'
import { flipSwitch, recordReadBack, setSwitch, switchHolding } from '@/composables/rowSwitch'
import { useChanges } from '@/composables/useChanges'
import { useConfirmedDelete } from '@/composables/useConfirmedDelete'
import { useFormSave } from '@/composables/useFormSave'
import type { ReadMark } from '@/core/records/readMark'
import { failed } from './records/failed'
import { pagedList } from './records/pagedList'

beforeEach(() => {
  setActivePinia(createPinia())
  sessionStorage.clear()
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => vi.restoreAllMocks())

type Thing = { id: number; name: string }
const named = (name: string) => (thing: Thing) => thing.name === name

describe('the record a create made', () => {
  const thru = (newest: number): ReadMark => ({ newest, complete: true })
  const upTo = (newest: number): ReadMark => ({ newest, complete: false })
  it.each<[string, Thing[], ReadMark | null, boolean | null]>([
    ['none in the list', [{ id: 1, name: 'Кофе' }], thru(1), false],
    ['one above the newest read, which was the newest then', [{ id: 1, name: 'Кофе' }, { id: 4, name: 'Чай' }], thru(1), true],
    ['one above a mark that may not have been the newest', [{ id: 1, name: 'Кофе' }, { id: 4, name: 'Чай' }], upTo(1), null],
    ['one, with nothing read before the send', [{ id: 4, name: 'Чай' }], null, null],
    ['two of that name above the mark', [{ id: 4, name: 'Чай' }, { id: 5, name: 'Чай' }], thru(1), null],
    ['one at the mark: there before the send', [{ id: 2, name: 'Чай' }], upTo(2), false],
    ['one above the mark beside one below it', [{ id: 2, name: 'Чай' }, { id: 6, name: 'Чай' }], thru(3), true],
    ['others whose names only contain it', [{ id: 7, name: 'Чай с лимоном' }, { id: 8, name: 'Зелёный чай' }], thru(3), false],
  ])('%s: held %s', async (_, records, mark, held) => {
    const list = pagedList(() => records, 'things')
    const holding = await createdSince<Thing>(list.readPage, 'things', mark, named('Чай'))
    expect(holding.held).toBe(held)
    if (held) expect(holding).toEqual({ held: true, record: records.find((r) => r.name === 'Чай' && r.id > (mark?.newest ?? 0)) })
    // One it cannot tell from a record it never read, or more than one: the person says which.
    if (held === null) {
      const made = records.filter((r) => r.name === 'Чай' && r.id > (mark?.newest ?? 0))
      expect(holding).toEqual({ held: null, candidates: expect.arrayContaining(made) })
      expect((holding as { candidates: Thing[] }).candidates).toHaveLength(made.length)
    }
  })

  it('ids of the service may come as texts', async () => {
    const readPage = async () => ({ success: true, things: [{ id: '4', name: 'Чай' }, { id: '3', name: 'Чай' }] })
    expect((await createdSince(readPage, 'things', { newest: 3, complete: true }, named('Чай'))).held).toBe(true)
    expect((await createdSince(readPage, 'things', { newest: 4, complete: true }, named('Чай'))).held).toBe(false)
  })

  it('reads newest first with the paging parameters alone, and no further than the mark', async () => {
    const records = Array.from({ length: 130 }, (_, i) => ({ id: i + 1, name: i === 129 ? 'Чай' : `Блюдо ${i}` }))
    const list = pagedList(() => records, 'things')
    expect((await createdSince<Thing>(list.readPage, 'things', { newest: 75, complete: true }, named('Чай'))).held).toBe(true)
    // Page 2 reaches id 75: nothing below it is asked for.
    expect(list.queries).toEqual([1, 2].map((page) => ({ sort: '-id', per_page: READ_BACK_PAGE_SIZE, page })))
  })

  it('reads a list to its end when nothing was read before, and a list longer than it reads stays not known', async () => {
    const short = pagedList(() => Array.from({ length: 120 }, (_, i) => ({ id: i + 1, name: 'Кофе' })), 'things')
    expect((await createdSince<Thing>(short.readPage, 'things', null, named('Чай'))).held).toBe(false)
    expect(short.queries).toHaveLength(3)
    const long = pagedList(() => Array.from({ length: READ_BACK_PAGE_SIZE * READ_BACK_PAGES + 1 }, (_, i) => ({ id: i + 1, name: 'Кофе' })), 'things')
    expect((await createdSince<Thing>(long.readPage, 'things', null, named('Чай'))).held).toBeNull()
    expect(long.queries).toHaveLength(READ_BACK_PAGES)
  })

  it('a page that fails fails the read-back', async () => {
    const list = pagedList(() => [{ id: 1, name: 'Чай' }], 'things', () => false)
    await expect(createdSince<Thing>(list.readPage, 'things', null, named('Чай'))).rejects.toBeDefined()
  })

  it.each([
    [{ success: true, things: [{ id: 1 }] }, [{ id: 1 }]],
    [{ success: true, things: [] }, []],
  ])('reads the list of %j', (answer, records) => {
    expect(listedRecords(answer, 'things')).toEqual(records)
  })

  it.each([[{ success: false, things: [] }], [{ success: true }], [{ success: true, things: {} }]])('cannot tell from %j', (answer) => {
    expect(() => listedRecords(answer, 'things')).toThrow()
  })

  it('compares ids as sets', () => {
    expect(sameIds([3, 1, 2], [1, 2, 3])).toBe(true)
    expect(sameIds(['1'], [1])).toBe(true)
    expect(sameIds([1, 2], [1])).toBe(false)
  })
})

describe('a switch read back', () => {
  const sent = { id: 3, to: false }
  it.each([
    ['holding the state pressed towards', { id: 3, on: false }, true],
    ['holding the old state', { id: 3, on: true }, false],
    ['gone', null, false],
  ])('%s: held %s', (_, record, held) => {
    expect(switchHolding(record, sent, (r) => r.on).held).toBe(held)
  })

  it.each([
    ['the record', async () => ({ success: true, user: { id: 3 } }), { id: 3 }],
    ['none when the service has none', async () => Promise.reject(failed(404)), null],
  ])('gives %s', async (_, call, record) => {
    expect(await recordReadBack(call, 'user')).toEqual(record)
  })

  it.each([
    ['no answer', async () => Promise.reject(failed())],
    ['a 500', async () => Promise.reject(failed(500))],
    ['an answer without the record', async () => ({ success: true })],
    ['a refusal', async () => ({ success: false, user: { id: 3 } })],
  ])('cannot tell after %s', async (_, call) => {
    await expect(recordReadBack(call, 'user')).rejects.toBeDefined()
  })
})

// How the service takes one send: whether the work is done, and what reaches the screen.
const ANSWERS = {
  done: { works: true, answer: () => Promise.resolve({ success: true }) },
  refusedAnswer: { works: false, answer: () => Promise.resolve({ success: false, message: 'Нет' }) },
  refused422: { works: false, answer: () => Promise.reject(failed(422, { message: 'Нет', errors: { name: ['Нет'] } })) },
  lostBefore: { works: false, answer: () => Promise.reject(failed()) },
  lostAfter: { works: true, answer: () => Promise.reject(failed()) },
  brokeBefore: { works: false, answer: () => Promise.reject(failed(500)) },
  brokeAfter: { works: true, answer: () => Promise.reject(failed(503)) },
  timedOut: { works: true, answer: () => Promise.reject(failed(408)) },
  unreadable: { works: true, answer: () => Promise.resolve('<html>') },
} as const
type Behaviour = keyof typeof ANSWERS

const REFUSALS: readonly Behaviour[] = ['refusedAnswer', 'refused422']

/**
 * A service that took a request takes the same again: a refusal drawn for a change it already
 * holds is its answer to another request, not to this one.
 */
const consistent = (behaviour: Behaviour, holds: boolean) => ANSWERS[holds && REFUSALS.includes(behaviour) ? 'done' : behaviour]

const answers = fc.array(fc.constantFrom(...(Object.keys(ANSWERS) as Behaviour[])), { minLength: 1, maxLength: 12 })
const readBacks = fc.array(fc.boolean(), { minLength: 1, maxLength: 12 })
const presses = fc.array(fc.constantFrom('press' as const, 'check' as const), { minLength: 1, maxLength: 20 })

/** Cycles through a script. */
function script<T>(items: readonly T[]) {
  let next = 0
  return () => items[next++ % items.length]
}

describe('whatever the service does with each send', () => {
  test.prop([answers, readBacks, presses, fc.boolean(), fc.constantFrom('none', 'some', 'newest')])(
    'a create never makes two records, and leaves for the list once exactly when the service made it',
    async (answerScript, readScript, pressScript, twinBefore, known) => {
      setActivePinia(createPinia())
      const service: Thing[] = twinBefore ? [{ id: 1, name: 'Чай' }] : []
      // What the program read before the send: nothing, a record, or the newest the service had.
      const mark: ReadMark | null = known === 'none' ? null : { newest: service.length, complete: known === 'newest' }
      let made = 0
      const answer = script(answerScript)
      const readable = script(readScript)
      const list = pagedList(() => service, 'things', readable)
      const done = vi.fn(async () => undefined)
      const form = useFormSave<{ name: string }, Thing>({
        canSave: () => true,
        body: () => ({ name: 'Чай' }),
        submit: (body) => {
          const behaviour = ANSWERS[answer()]
          if (behaviour.works) {
            made++
            service.push({ id: service.length + 1, name: body.name })
          }
          return behaviour.answer() as never
        },
        created: {
          mark: () => mark,
          find: (body, before) => createdSince<Thing>(list.readPage, 'things', before, (thing) => thing.name === body.name),
        },
        done,
        failureLabel: 'Save thing error:',
      })
      for (const press of pressScript) {
        // Save while the form is free, "check again" while its outcome is not known.
        expect(!form.locked.value || form.lane.canCheck.value).toBe(true)
        if (done.mock.calls.length > 0) break
        if (press === 'press' || !form.lane.unsettled.value) await form.save()
        else await form.lane.checkAgain()
        expect(made).toBeLessThanOrEqual(1)
        expect(done.mock.calls.length).toBeLessThanOrEqual(made)
      }
      if (!form.lane.unsettled.value) expect(done.mock.calls.length).toBe(made)
    },
  )

  test.prop([answers, presses])('an edit sent again changes the record once, and is taken as saved only once it holds', async (answerScript, pressScript) => {
    setActivePinia(createPinia())
    const service = { name: 'Чай' }
    let changes = 0
    const answer = script(answerScript)
    const done = vi.fn(async () => {
      expect(service.name).toBe('Кофе')
    })
    const form = useFormSave<{ id: number; name: string }>({
      canSave: () => true,
      body: () => ({ id: 1, name: 'Кофе' }),
      submit: (sent) => {
        const behaviour = consistent(answer(), service.name === sent.name)
        if (behaviour.works && service.name !== sent.name) {
          changes++
          service.name = sent.name
        }
        return behaviour.answer() as never
      },
      done,
      failureLabel: 'Save thing error:',
    })
    for (const press of pressScript) {
      expect(!form.locked.value || form.lane.canCheck.value).toBe(true)
      if (done.mock.calls.length > 0) break
      if (press === 'press' || !form.lane.unsettled.value) await form.save()
      else await form.lane.checkAgain()
    }
    expect(changes).toBeLessThanOrEqual(1)
    expect(done.mock.calls.length).toBeLessThanOrEqual(1)
  })

  test.prop([fc.constantFrom('flip' as const, 'set' as const), answers, readBacks, presses])(
    'a switch pressed once never flips twice, and shows what the service holds once settled',
    async (how, answerScript, readScript, pressScript) => {
      setActivePinia(createPinia())
      const service = { id: 3, on: true }
      const row = { id: 3, on: true }
      let flips = 0
      const answer = script(answerScript)
      const readable = script(readScript)
      // The store's action: the row takes the answer's record when it says success.
      const send = async (work: () => void, holds = false) => {
        const behaviour = consistent(answer(), holds)
        if (behaviour.works) work()
        const body = await behaviour.answer()
        if ((body as { success?: boolean }).success === true) row.on = service.on
        return body as never
      }
      const flipTo = (on: boolean) => {
        if (service.on !== on) flips++
        service.on = on
      }
      const lane = useChanges()
      const flipping = flipSwitch<typeof service>({
        name: 'on',
        label: 'Toggle error:',
        flip: () => send(() => flipTo(!service.on)),
        read: async () => {
          if (!readable()) throw failed()
          return { ...service }
        },
        flag: (record) => record.on,
        show: (record) => void (row.on = record.on),
      })
      const setting = setSwitch({ name: 'on', label: 'Toggle error:', set: (_id, to) => send(() => flipTo(to), service.on === to) })
      const pressed = () => ({ id: row.id, to: !row.on })
      for (const press of pressScript) {
        expect(!lane.locked.value || lane.canCheck.value).toBe(true)
        // Pressed until it shows the new state.
        if (!row.on) break
        if (press === 'press' || !lane.unsettled.value) await (how === 'flip' ? lane.run(flipping, pressed) : lane.run(setting, pressed))
        else await lane.checkAgain()
        expect(flips).toBeLessThanOrEqual(1)
      }
      if (!lane.unsettled.value) expect(row.on).toBe(service.on)
    },
  )

  test.prop([answers, presses])('a deletion ends with its row shown exactly when the service still holds it', async (answerScript, pressScript) => {
    setActivePinia(createPinia())
    const thing = { id: 7, name: 'Чай' }
    let held = true
    let shown = true
    const answer = script(answerScript)
    const afterDelete = vi.fn(async () => undefined)
    const deletion = useConfirmedDelete<typeof thing>({
      remove: async () => {
        const drawn = answer()
        const behaviour = ANSWERS[drawn]
        // The service holds no such record any more: a send that reaches it says so.
        if (!held && (behaviour.works || REFUSALS.includes(drawn))) return Promise.reject(failed(404))
        if (behaviour.works) held = false
        const body = await behaviour.answer()
        if ((body as { success?: boolean }).success === true) shown = false
        return body as never
      },
      busy: () => false,
      gone: () => void (shown = false),
      afterDelete,
      failureLabel: 'Delete thing error:',
    })
    for (const press of pressScript) {
      expect(!deletion.lane.locked.value || deletion.lane.canCheck.value).toBe(true)
      if (!shown) break
      if (!deletion.open.value) deletion.ask(thing)
      if (press === 'press' || !deletion.lane.unsettled.value) await deletion.confirm()
      else await deletion.lane.checkAgain()
      expect(afterDelete.mock.calls.length).toBeLessThanOrEqual(1)
      // A row taken out is one the service no longer holds.
      if (!shown) expect(held).toBe(false)
    }
    if (!deletion.lane.unsettled.value) {
      expect(shown).toBe(held)
      expect(afterDelete.mock.calls.length).toBe(held ? 0 : 1)
    }
  })
})
