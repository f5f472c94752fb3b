// The create and edit form of a record: what an edit shows and allows before, after and without
// its record, and what each kind of form sends.
import { afterEach, describe, expect, it, vi } from 'vitest'
import { createApp, defineComponent } from 'vue'
import { createPinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import { AxiosError } from 'axios'
import { useRecordForm, type RecordFormOptions } from '@/composables/useRecordForm'
import type { RecordAnswer } from '@/core/api/client'
import { pagedList } from './records/pagedList'

type Thing = { id: number; name: string }
type ThingForm = { name: string }
type ThingBody = { name: string; was: string | null }
type Options = RecordFormOptions<ThingForm, ThingBody, Thing, 'thing'>

const Blank = defineComponent({ render: () => null })
const mounted: Array<() => void> = []
afterEach(() => {
  for (const unmount of mounted.splice(0)) unmount()
  vi.restoreAllMocks()
})

function deferred<T>() {
  let resolve!: (value: T) => void
  let reject!: (failure: unknown) => void
  const promise = new Promise<T>((yes, no) => ((resolve = yes), (reject = no)))
  return { promise, resolve, reject }
}

function options(overrides: Partial<Options> = {}): Options {
  return {
    kind: 'thing',
    listRoute: 'list',
    empty: () => ({ name: '' }),
    fetch: vi.fn(async (id: number) => ({ success: true, thing: { id, name: `Thing ${id}` } })),
    recordKey: 'thing',
    toForm: (thing) => ({ name: thing.name }),
    canSave: (form) => form.name.trim() !== '',
    // The body tells which stored record it was built against.
    body: (form, stored) => ({ name: form.name, was: stored?.name ?? null }),
    create: vi.fn(async () => ({ success: true })),
    update: vi.fn(async () => ({ success: true })),
    created: { mark: () => null, readPage: vi.fn(async () => ({ success: true, things: [] })), key: 'things', matches: (thing, body) => thing.name === body.name },
    loadLabel: 'Load thing error:',
    saveLabel: 'Save thing error:',
    ...overrides,
  }
}

/** Opens the form on the edit page, after a first page, as a person coming from the list would. */
async function open(given: Options) {
  const router = createRouter({
    history: createMemoryHistory(),
    routes: ['/', '/list', '/edit'].map((path) => ({ path, name: path.slice(1) || 'start', component: Blank })),
  })
  await router.push('/')
  await router.push('/edit')
  let form!: ReturnType<typeof useRecordForm<ThingForm, ThingBody, Thing, 'thing'>>
  const app = createApp(defineComponent({ setup: () => ((form = useRecordForm(given)), () => null) }))
  app.use(createPinia()).use(router)
  app.mount(document.createElement('div'))
  mounted.push(() => app.unmount())
  return { form, router }
}

const settled = () => new Promise((resolve) => setTimeout(resolve, 0))

describe('an edit form', () => {
  it('saves nothing until its record has arrived, then edits it and sends the whole record', async () => {
    const answer = deferred<RecordAnswer<'thing', Thing>>()
    const given = options({ id: 7, fetch: vi.fn(() => answer.promise) })
    const { form, router } = await open(given)
    expect(form.editing).toBe(true)
    expect(form.loading.value).toBe(true)
    form.form.name = 'Typed early'
    await form.save()
    expect(given.update).not.toHaveBeenCalled()

    answer.resolve({ success: true, thing: { id: 7, name: 'Stored' } })
    await vi.waitFor(() => expect(form.loading.value).toBe(false))
    expect(form.form).toEqual({ name: 'Stored' })
    form.form.name = 'Renamed'
    await form.save()
    expect(given.update).toHaveBeenCalledWith(7, { name: 'Renamed', was: 'Stored' })
    expect(given.create).not.toHaveBeenCalled()
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('list'))
  })

  it.each([
    ['refused', async () => ({ success: false, thing: { id: 3, name: 'Not this' } }), false],
    ['answered without the record', async () => ({ success: true, thing: null }), false],
    ['failed', async () => Promise.reject(new AxiosError('down', 'ERR_NETWORK')), true],
  ])('whose record is %s stays empty, ends its loading and sends nothing', async (_, fetch, logged) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const given = options({ id: 3, fetch: fetch as Options['fetch'] })
    const { form } = await open(given)
    await vi.waitFor(() => expect(form.loading.value).toBe(false))
    expect(form.form).toEqual({ name: '' })
    await form.save()
    expect(form.attempted.value).toBe(true)
    expect(given.update).not.toHaveBeenCalled()
    expect(error.mock.calls.some(([label]) => label === 'Load thing error:')).toBe(logged)
  })

  it('gives way to the list, without a history entry, for a record the viewer may not edit', async () => {
    const given = options({ id: 1, mayEdit: (thing) => thing.id !== 1 })
    const { form, router } = await open(given)
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('list'))
    expect(form.form).toEqual({ name: '' })
    router.back()
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('start'))
  })

  it('asks for the choices of its fields at once and hands their request to the fetch', async () => {
    const units = deferred<void>()
    const choices = vi.fn(() => units.promise)
    const fetch = vi.fn(async (id: number, waited: Promise<unknown>) => {
      await waited
      return { success: true, thing: { id, name: 'After units' } }
    })
    const { form } = await open(options({ id: 5, choices, fetch }))
    expect(choices).toHaveBeenCalledTimes(1)
    await settled()
    expect(form.loading.value).toBe(true)
    units.resolve()
    await vi.waitFor(() => expect(form.form).toEqual({ name: 'After units' }))
  })
})

describe('a create form', () => {
  it('fetches nothing, sends what was typed and returns to the list', async () => {
    const given = options()
    const { form, router } = await open(given)
    expect([form.editing, form.loading.value]).toEqual([false, false])
    expect(given.fetch).not.toHaveBeenCalled()
    form.form.name = 'New thing'
    await form.save()
    expect(given.create).toHaveBeenCalledWith({ name: 'New thing', was: null })
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('list'))
  })

  it('whose answer is lost finds its record by what it sent, above the newest read before, and is done', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const service: Thing[] = [{ id: 8, name: 'Lost answer' }]
    const list = pagedList(() => service, 'things')
    const create = vi.fn(async (body: ThingBody) => {
      service.push({ id: 9, name: body.name })
      throw new AxiosError('timeout', 'ECONNABORTED')
    })
    const created = { mark: () => ({ newest: 8, complete: true }), readPage: list.readPage, key: 'things', matches: (thing: Thing, body: ThingBody) => thing.name === body.name }
    const given = options({ create, created })
    const { form, router } = await open(given)
    form.form.name = 'Lost answer'
    await form.save()
    expect(create).toHaveBeenCalledTimes(1)
    expect(list.queries).toEqual([{ sort: '-id', per_page: 50, page: 1 }])
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('list'))
    expect(form.locked.value).toBe(false)
  })
})
