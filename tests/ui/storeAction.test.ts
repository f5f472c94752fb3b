import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, defineStore, setActivePinia } from 'pinia'
import { AxiosError } from 'axios'
import type { ApiResponse, ListAnswer, RecordAnswer } from '@/core/api/client'
import { i18n } from '@/core/i18n'
import { prependRecord, removeRecord, replaceRecord } from '@/core/stores/recordLists'
import { storeAction, supersedeCalls } from '@/core/stores/storeAction'

interface Thing {
  id: number
  name: string
}

function failure(status: number, data: unknown): AxiosError {
  return new AxiosError('failed', 'ERR_BAD_RESPONSE', undefined, null, { status, data, statusText: '', headers: {}, config: {} as never })
}

// A resource store written the way the project's stores are.
const useThings = defineStore('things', {
  state: () => ({ things: [] as Thing[], currentThing: null as Thing | null, pagination: null as unknown, loading: false, error: null as string | null }),
  actions: {
    fetchThings(call: () => Promise<ListAnswer<'things', Thing>>) {
      return storeAction(this, call, (body) => {
        this.things = body.things
        this.pagination = body.meta?.pagination ?? null
      })
    },
    createThing(call: () => Promise<RecordAnswer<'thing', Thing>>) {
      return storeAction(this, call, (body) => prependRecord(this.things, body.thing))
    },
    updateThing(call: () => Promise<RecordAnswer<'thing', Thing>>) {
      return storeAction(this, call, (body) => {
        this.currentThing = replaceRecord(this.things, body.thing, this.currentThing)
      })
    },
    deleteThing(id: number | string, call: () => Promise<ApiResponse>) {
      return storeAction(this, call, () => {
        this.currentThing = removeRecord(this.things, id, this.currentThing)
      })
    },
    openThing(call: () => Promise<RecordAnswer<'thing', Thing>>) {
      return storeAction(this, call, (body) => {
        this.currentThing = body.thing
      }, { newestOf: 'thing' })
    },
    putThingAway() {
      supersedeCalls(this, 'thing')
      this.currentThing = null
    },
    toggleThing(call: () => Promise<ApiResponse>) {
      return storeAction(this, call, undefined, { trackLoading: false })
    },
  },
})

beforeEach(() => {
  setActivePinia(createPinia())
  i18n.global.locale.value = 'ru'
})

describe('store action convention', () => {
  it('holds loading while the call runs, applies a successful answer and resolves with the body', async () => {
    const store = useThings()
    store.error = 'old'
    let release!: (body: ListAnswer<'things', Thing>) => void
    const pending = store.fetchThings(() => new Promise((resolve) => (release = resolve)))
    expect(store.loading).toBe(true)
    expect(store.error).toBeNull()
    const body = { success: true, things: [{ id: 1, name: 'a' }], meta: { pagination: { total: 7 } } }
    release(body)
    await expect(pending).resolves.toBe(body)
    expect(store.things).toEqual([{ id: 1, name: 'a' }])
    expect(store.pagination).toEqual({ total: 7 })
    expect(store.loading).toBe(false)
  })

  it('changes nothing when success is not true, yet resolves with the body', async () => {
    const store = useThings()
    store.things = [{ id: 1, name: 'a' }]
    const body = { success: false, things: [] as Thing[], message: 'no' }
    await expect(store.fetchThings(async () => body)).resolves.toBe(body)
    expect(store.things).toEqual([{ id: 1, name: 'a' }])
  })

  it.each([
    ['the service message', failure(422, { message: 'Name taken' }), 'Name taken'],
    ['errors.general without one', failure(500, {}), 'Произошла ошибка'],
    ['errors.general for an empty one', failure(500, { message: '' }), 'Произошла ошибка'],
    ['errors.general without an answer', new AxiosError('down', 'ERR_NETWORK'), 'Произошла ошибка'],
  ])('on failure sets error to %s and rethrows', async (_name, error, text) => {
    const store = useThings()
    store.things = [{ id: 1, name: 'a' }]
    await expect(store.fetchThings(() => Promise.reject(error))).rejects.toBe(error)
    expect(store.error).toBe(text)
    expect(store.loading).toBe(false)
    expect(store.things).toEqual([{ id: 1, name: 'a' }])
  })

  it('puts a created record first, replaces an updated one and removes a deleted one', async () => {
    const store = useThings()
    store.things = [{ id: 1, name: 'a' }, { id: 2, name: 'b' }]
    store.currentThing = { id: 2, name: 'b' }
    await store.createThing(async () => ({ success: true, thing: { id: 3, name: 'c' } }))
    expect(store.things.map((t) => t.id)).toEqual([3, 1, 2])
    await store.updateThing(async () => ({ success: true, thing: { id: 2, name: 'B' } }))
    expect(store.things[2]).toEqual({ id: 2, name: 'B' })
    expect(store.currentThing).toEqual({ id: 2, name: 'B' })
    await store.updateThing(async () => ({ success: true, thing: { id: 1, name: 'A' } }))
    expect(store.currentThing).toEqual({ id: 2, name: 'B' })
    await store.deleteThing('2', async () => ({ success: true }))
    expect(store.things.map((t) => t.id)).toEqual([3, 1])
    expect(store.currentThing).toBeNull()
  })

  it('a success answer whose change cannot be applied is still a success', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const store = useThings()
    store.things = [{ id: 1, name: 'a' }]
    const body = { success: true, thing: { id: 2, name: 'b' } }
    const broken = storeAction(store, async () => body, () => {
      throw new TypeError('not iterable')
    })
    await expect(broken).resolves.toBe(body)
    expect([store.error, store.loading]).toEqual([null, false])
    expect(log).toHaveBeenCalledWith('Apply answer error:', 'not iterable')
    log.mockRestore()
  })

  it.each([
    ['no record', { success: true }],
    ['a list for the record', { success: true, thing: [{ id: 9, name: 'x' }] }],
    ['a record without an id', { success: true, thing: { name: 'x' } }],
  ])('a created or updated record answered with %s leaves the list and the current record alone', async (_, body) => {
    const store = useThings()
    store.things = [{ id: 1, name: 'a' }]
    store.currentThing = store.things[0]
    await store.createThing(async () => body as never)
    await store.updateThing(async () => body as never)
    expect(store.things).toEqual([{ id: 1, name: 'a' }])
    expect(store.currentThing).toEqual({ id: 1, name: 'a' })
  })

  it('leaves loading alone for quick switches but still records a failure', async () => {
    const store = useThings()
    store.loading = true
    store.error = 'earlier'
    await store.toggleThing(async () => ({ success: true }))
    expect(store.loading).toBe(true)
    expect(store.error).toBe('earlier')
    store.loading = false
    await expect(store.toggleThing(() => Promise.reject(failure(403, { message: 'Forbidden' })))).rejects.toBeInstanceOf(AxiosError)
    expect(store.error).toBe('Forbidden')
    expect(store.loading).toBe(false)
  })

  it('lets only the newest call of a kind apply its answer, and putting the record away outdates the calls still due', async () => {
    const store = useThings()
    const releases: Array<(body: RecordAnswer<'thing', Thing>) => void> = []
    const open = () => store.openThing(() => new Promise((resolve) => releases.push(resolve)))
    const thing = (id: number) => ({ success: true as const, thing: { id, name: `n${id}` } })

    const first = open()
    const second = open()
    releases[1](thing(2))
    releases[0](thing(1))
    await Promise.all([first, second])
    expect(store.currentThing).toEqual({ id: 2, name: 'n2' })

    const third = open()
    store.putThingAway()
    releases[2](thing(3))
    await expect(third).resolves.toEqual(thing(3))
    expect(store.currentThing).toBeNull()

    // Another store's calls of the same kind are its own.
    setActivePinia(createPinia())
    const other = useThings()
    await other.openThing(async () => thing(4))
    expect(other.currentThing).toEqual({ id: 4, name: 'n4' })
  })
})
