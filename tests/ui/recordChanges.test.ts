// The record forms and list actions over the change pipeline: how a create is found again, how a
// switch is read back, and, whatever the service does with each send, a create that never makes
// two records, an edit that changes the record once, a switch that never flips twice and a
// deletion whose row ends as the service holds it.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fc, test } from '@fast-check/vitest'
import { createPinia, setActivePinia } from 'pinia'
import { createdAmong, createdSearchQuery, listedRecords, nameToSearch, sameIds } from '@/composables/createdRecord'
import { flipSwitch, recordReadBack, setSwitch, switchHolding } from '@/composables/rowSwitch'
import { useChanges } from '@/composables/useChanges'
import { useConfirmedDelete } from '@/composables/useConfirmedDelete'
import { useFormSave } from '@/composables/useFormSave'
import { failed } from './records/failed'

beforeEach(() => {
  setActivePinia(createPinia())
  sessionStorage.clear()
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => vi.restoreAllMocks())

type Thing = { id: number; name: string }
const named = (name: string) => (thing: Thing) => thing.name === name

describe('the record a create made', () => {
  it.each([
    ['none in the list', [], [], false],
    ['one, made since the send', [{ id: 4, name: 'Чай' }], [], true],
    ['two of that name, made since the send', [{ id: 5, name: 'Чай' }, { id: 4, name: 'Чай' }], [], null],
    ['one, but made before the send', [{ id: 2, name: 'Чай' }], [2], false],
    ['one made since beside one made before', [{ id: 6, name: 'Чай' }, { id: 2, name: 'Чай' }], [2], true],
    ['others whose names only contain it', [{ id: 7, name: 'Чай с лимоном' }, { id: 8, name: 'Зелёный чай' }], [], false],
  ])('%s: held %s', (_, records, before, held) => {
    const holding = createdAmong<Thing>(records, before, named('Чай'))
    expect(holding.held).toBe(held)
    if (held) expect(holding).toEqual({ held: true, record: records.find((r) => r.name === 'Чай' && !before.includes(r.id)) })
    // More than one could be anybody's: the person is shown each to say which.
    if (held === null) expect(holding).toEqual({ held: null, candidates: records })
  })

  it('ids of the service may come as texts', () => {
    expect(createdAmong([{ id: '3', name: 'Чай' }], [3], () => true).held).toBe(false)
  })

  it('is searched by the name in the language of the requests, newest first', () => {
    const names = { ru: 'Чай ', uz_latin: 'Choy', uz_cyrillic: '' }
    expect(nameToSearch(names, 'uz_latin')).toBe('Choy')
    // A role's translation may be empty: the service shows its Russian name then.
    expect(nameToSearch(names, 'uz_cyrillic')).toBe('Чай ')
    expect(nameToSearch(names, 'en')).toBe('Чай ')
    expect(createdSearchQuery(' Чай ')).toEqual({ 'filter[name]': 'Чай', sort: '-id', per_page: 50 })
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
  test.prop([answers, readBacks, presses, fc.boolean()])(
    'a create never makes two records, and leaves for the list once exactly when the service made it',
    async (answerScript, readScript, pressScript, twinBefore) => {
      setActivePinia(createPinia())
      const service: Thing[] = twinBefore ? [{ id: 1, name: 'Чай' }] : []
      let made = 0
      const answer = script(answerScript)
      const readable = script(readScript)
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
          search: async () => {
            if (!readable()) throw failed(502)
            return [...service]
          },
          matches: (thing, body) => thing.name === body.name,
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
