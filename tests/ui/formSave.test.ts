import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { AxiosError, AxiosHeaders } from 'axios'
import { createPinia, setActivePinia } from 'pinia'
import { useFormSave } from '@/composables/useFormSave'
import { createdSince } from '@/composables/createdRecord'
import type { ReadMark } from '@/core/records/readMark'
import { pagedList } from './records/pagedList'
import { useAppStore } from '@/core/stores/app'
import { useChangesStore } from '@/core/stores/changes'
import { SETTLING_MS } from '@/composables/useChanges'

function refusal(status: number, data: unknown) {
  const config = { headers: new AxiosHeaders() }
  return new AxiosError('failed', 'ERR_BAD_RESPONSE', config, null, { status, statusText: '', headers: {}, config, data })
}

beforeEach(() => {
  setActivePinia(createPinia())
  sessionStorage.clear()
})
afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
})

describe('saving an administration form', () => {
  it('posts once although Enter and the button both ask while the first request runs', async () => {
    let answer!: (body: { success: boolean }) => void
    const submit = vi.fn(() => new Promise<{ success: boolean }>((yes) => (answer = yes)))
    const done = vi.fn(async () => undefined)
    const form = useFormSave({ canSave: () => true, waiting: () => false, submit, done, failureLabel: 'Save error:' })
    const first = form.save()
    await form.save()
    expect(form.saving.value).toBe(true)
    answer({ success: true })
    await first
    expect(submit).toHaveBeenCalledTimes(1)
    expect(done).toHaveBeenCalledTimes(1)
    expect(form.saving.value).toBe(false)
  })

  it.each([
    ['save not allowed', { canSave: false, waiting: false }],
    ['the record still being fetched', { canSave: true, waiting: true }],
  ])('sends nothing with %s', async (_, state) => {
    const submit = vi.fn(async () => ({ success: true }))
    const form = useFormSave({ canSave: () => state.canSave, waiting: () => state.waiting, submit, done: async () => undefined, failureLabel: 'x' })
    await form.save()
    expect(submit).not.toHaveBeenCalled()
  })

  it.each([
    ['field errors of a 422 answer', refusal(422, { message: 'Invalid', errors: { username: ['Taken'] } }), { username: ['Taken'] }, null],
    ['the message of any other refusal', refusal(500, { message: 'Server down' }), {}, 'Server down'],
  ])('keeps %s beside the form and stays on it', async (_, failure, fields, general) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const done = vi.fn(async () => undefined)
    const form = useFormSave({ canSave: () => true, waiting: () => false, submit: () => Promise.reject(failure), done, failureLabel: 'x' })
    form.setGeneralError('earlier')
    await form.save()
    expect(form.errors.value).toEqual(fields)
    expect(form.generalError.value).toBe(general)
    expect(done).not.toHaveBeenCalled()
    expect(form.saving.value).toBe(false)
  })

  it.each([
    [{ success: false, message: 'Пользователь заблокирован' }, 'Пользователь заблокирован'],
    [{ success: false }, 'Произошла ошибка'],
  ])('a refusal %o stays on the form and shows %s in its box and as a toast', async (answer, text) => {
    setActivePinia(createPinia())
    const done = vi.fn(async () => undefined)
    const form = useFormSave({ canSave: () => true, waiting: () => false, submit: async () => answer as never, done, failureLabel: 'x' })
    await form.save()
    expect(done).not.toHaveBeenCalled()
    expect(form.generalError.value).toBe(text)
    expect(useAppStore().toast).toMatchObject({ show: true, message: text, type: 'error' })
    expect(form.saving.value).toBe(false)
  })
})

type Thing = { id: number; name: string }

/**
 * A create whose service is a list of records; `answer` decides what reaches the form. The program
 * has read the list down to its newest record before the send, unless told it read nothing.
 */
function createForm(service: Thing[], answer: (body: { name: string }) => Promise<unknown>, readable = () => true, read = true) {
  const done = vi.fn(async () => undefined)
  const submit = vi.fn(answer)
  const list = pagedList(() => service, 'things', readable)
  const mark: ReadMark | null = read ? { newest: Math.max(0, ...service.map((thing) => thing.id)), complete: true } : null
  const form = useFormSave<{ name: string }, Thing>({
    key: 'thing:new',
    canSave: () => true,
    body: () => ({ name: 'Чай' }),
    submit: submit as never,
    created: {
      mark: () => mark,
      find: (body, before) => createdSince<Thing>(list.readPage, 'things', before, (record) => record.name === body.name),
    },
    done,
    failureLabel: 'Save thing error:',
  })
  return { form, done, submit, queries: list.queries }
}

const lostAfterWork = (service: Thing[]) => async (body: { name: string }) => {
  service.push({ id: service.length + 10, name: body.name })
  throw refusal(500, { message: 'Сбой' })
}

describe('a save whose answer was lost', () => {
  beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => undefined))

  it('an answer that cannot be read is not known: it is never taken for a refusal, nor sent again', async () => {
    const submit = vi.fn(async () => ({ message: 'Нет поля success' }) as never)
    const form = useFormSave({ canSave: () => true, submit, done: async () => undefined, failureLabel: 'x' })
    await form.save()
    // An edit is the same when sent again: its check is one more send.
    expect(submit).toHaveBeenCalledTimes(2)
    expect([form.lane.unsettled.value, form.lane.canCheck.value, form.locked.value]).toEqual([true, true, true])
    expect(form.generalError.value).toBeNull()
    await form.save()
    expect(submit).toHaveBeenCalledTimes(2)
  })

  it('a create is sent at once, with no read before it', async () => {
    const { form, submit, queries } = createForm([{ id: 1, name: 'Кофе' }], async () => ({ success: true }))
    await form.save()
    expect([submit.mock.calls.length, queries.length]).toEqual([1, 0])
  })

  it('a create the service made is found in its list, once, and never sent again', async () => {
    const service: Thing[] = [{ id: 1, name: 'Кофе' }]
    const { form, done, submit, queries } = createForm(service, lostAfterWork(service))
    await form.save()
    expect([submit.mock.calls.length, done.mock.calls.length, queries.length]).toEqual([1, 1, 1])
    expect(service.filter((record) => record.name === 'Чай')).toHaveLength(1)
    expect(form.lane.unsettled.value).toBe(false)
  })

  it('one of the same name made before the send is not taken for it: not made once it can no longer land, the form may send again', async () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    const service: Thing[] = [{ id: 1, name: 'Чай' }]
    const { form, done, submit } = createForm(service, async () => Promise.reject(refusal(503, { message: 'Занято' })))
    await form.save()
    // A gateway's 503 may stand before a request still on its way: no verdict, nothing sent again.
    expect([submit.mock.calls.length, done.mock.calls.length, form.lane.unsettled.value, form.locked.value]).toEqual([1, 0, true, true])
    await form.lane.checkAgain()
    expect([submit.mock.calls.length, form.lane.unsettled.value]).toEqual([1, true])
    vi.setSystemTime(Date.now() + SETTLING_MS)
    await form.lane.checkAgain()
    expect([submit.mock.calls.length, done.mock.calls.length]).toEqual([1, 0])
    expect([form.lane.unsettled.value, form.locked.value]).toEqual([false, false])
    expect(form.generalError.value).toBe('Занято')
    submit.mockImplementationOnce(async () => ({ success: true }))
    await form.save()
    expect([submit.mock.calls.length, done.mock.calls.length]).toEqual([2, 1])
  })

  it('stays not known while its list cannot be read, offers "check again", and is kept for the next visit', async () => {
    const service: Thing[] = []
    let readable = false
    const { form, done, submit } = createForm(service, lostAfterWork(service), () => readable)
    await form.save()
    expect([form.lane.unsettled.value, form.lane.canCheck.value, done.mock.calls.length]).toEqual([true, true, 0])
    expect(useChangesStore().unsettled['thing:new']).toMatchObject({ kind: 'create', sent: { body: { name: 'Чай' }, mark: { newest: 0, complete: true } } })
    await form.save()
    expect(submit).toHaveBeenCalledTimes(1)

    readable = true
    const again = createForm(service, async () => ({ success: true }))
    await vi.waitFor(() => expect(again.done).toHaveBeenCalledOnce())
    expect([submit.mock.calls.length, again.submit.mock.calls.length, service.length]).toEqual([1, 0, 1])
  })

  it('an unreadable answer to a create that was not made says so in the box once it is read back', async () => {
    const { form, done } = createForm([], async () => '<html>')
    await form.save()
    expect([done.mock.calls.length, form.lane.unsettled.value, form.generalError.value]).toEqual([0, false, 'Произошла ошибка'])
  })

  it('a create found above a mark that was not the newest stays not known: it may be an older record', async () => {
    const service: Thing[] = []
    const { form, done, submit } = createForm(service, lostAfterWork(service), () => true, false)
    await form.save()
    expect([submit.mock.calls.length, done.mock.calls.length, form.lane.unsettled.value]).toEqual([1, 0, true])
  })
})
