import { describe, expect, it, vi } from 'vitest'
import { queryOf, useService } from '../records/service'
import { telegramApi } from '@/core/api/telegram'
import { useTelegramStore } from '@/core/stores/telegram'
import type { TelegramLog } from '@/core/types/telegram'

const service = useService()

const LOGS = '/v1/telegram/logs'
const CLEAR = '/v1/telegram/logs/clear'

describe('telegram store: the list', () => {
  it('always asks with include "user", replacing one given, and keeps the paging block', async () => {
    const store = useTelegramStore()
    await store.fetchLogs({ page: 2, per_page: 5, sort: 'duration', include: 'something' })
    const [request] = await service.requests(LOGS, 'GET')
    expect(queryOf(request)).toEqual({ page: '2', per_page: '5', sort: 'duration', include: 'user' })
    expect(store.logs).toHaveLength(5)
    expect(store.logs.map((l) => l.duration)).toEqual([...store.logs.map((l) => l.duration)].sort((a, b) => (a ?? -1) - (b ?? -1)))
    expect(store.pagination).toMatchObject({ total: 22, current_page: 2 })
    await store.fetchLogs()
    expect(new Set(store.logs.map((l) => l.user?.name ?? null))).toEqual(new Set(['Kamola Karimova', 'Rustam Mirzaev', 'Admin Adminov', null]))
  })

  it('narrows by endpoint text and result', async () => {
    const store = useTelegramStore()
    await store.fetchLogs({ 'filter[endpoint]': 'senddoc', 'filter[success]': 1 })
    expect(store.logs.map((l) => [l.endpoint, l.success])).toEqual([['sendDocument', true], ['sendDocument', true]])
    await store.fetchLogs({ 'filter[success]': 0 })
    expect(store.logs.every((l) => !l.success && l.error_message)).toBe(true)
  })

  it('an answer without paging leaves the pagination empty', async () => {
    const store = useTelegramStore()
    await store.fetchLogs()
    await service.failNext({ path: LOGS, method: 'GET', status: 200, body: { success: true, logs: [] } })
    await store.fetchLogs()
    expect([store.logs, store.pagination]).toEqual([[], null])
  })

  it.each([
    { name: 'the service\'s text', body: { message: 'Журнал недоступен' }, error: 'Журнал недоступен' },
    { name: 'the general text', body: {}, error: 'Произошла ошибка' },
  ])('a failed load keeps the rows, sets $name as the error and passes the failure on', async ({ body, error }) => {
    const store = useTelegramStore()
    await store.fetchLogs()
    const rows = store.logs
    await service.failNext({ path: LOGS, method: 'GET', status: 500, body })
    const failure = await store.fetchLogs({ page: 2 }).catch((e) => e)
    expect(failure.response.status).toBe(500)
    expect([store.logs, store.error, store.loading]).toEqual([rows, error, false])
  })

  it('an answer that arrives after a newer one is dropped', async () => {
    const store = useTelegramStore()
    const answers: Array<(body: any) => void> = []
    vi.spyOn(telegramApi, 'getLogs').mockImplementation(() => new Promise((resolve) => answers.push(resolve)))
    const older = store.fetchLogs({ page: 1 })
    const newer = store.fetchLogs({ page: 2 })
    const page = (id: number, total: number) => ({ success: true, logs: [{ id } as TelegramLog], meta: { pagination: { total } } })
    answers[1](page(2, 40))
    await newer
    answers[0](page(1, 39))
    await older
    expect([store.logs.map((l) => l.id), store.pagination?.total]).toEqual([[2], 40])
    vi.restoreAllMocks()
  })
})

describe('telegram store: one entry', () => {
  it('holds the entry with its request and answer data', async () => {
    const store = useTelegramStore()
    await store.fetchLogById(3)
    expect(store.currentLog).toMatchObject({ id: 3, success: false, status_code: 429, payload: { chat_id: -1001234567890 } })
    const [request] = await service.requests(`${LOGS}/3`, 'GET')
    expect(request.query).toBe('')
  })

  it.each([
    { name: 'a missing entry', fail: { status: 404, body: { message: 'Record not found.' } } },
    { name: 'no answer at all', fail: { noAnswer: true } },
  ])('after $name the entry held before stays', async ({ fail }) => {
    const store = useTelegramStore()
    await store.fetchLogById(1)
    await service.failNext({ path: `${LOGS}/2`, method: 'GET', ...fail })
    await expect(store.fetchLogById(2)).rejects.toThrow()
    expect(store.currentLog?.id).toBe(1)
    expect(store.error).not.toBeNull()
  })

  it('an answer with success false changes nothing', async () => {
    const store = useTelegramStore()
    await store.fetchLogById(1)
    await service.failNext({ path: `${LOGS}/2`, method: 'GET', status: 200, body: { success: false, log: { id: 2 } } })
    await store.fetchLogById(2)
    expect(store.currentLog?.id).toBe(1)
  })
})

describe('telegram store: clearing', () => {
  it('sends the days in the address and reloads with the service\'s defaults', async () => {
    const store = useTelegramStore()
    await store.fetchLogs({ page: 2, per_page: 5, 'filter[success]': 0 })
    const answer = await store.clearOldLogs()
    expect(answer).toMatchObject({ success: true, message: 'Deleted 4 log entries older than 30 days' })
    const [clear] = await service.requests(CLEAR, 'POST')
    expect([clear.query, clear.body]).toEqual(['?days=30', null])
    const reload = (await service.requests(LOGS, 'GET')).at(-1)!
    expect(queryOf(reload)).toEqual({ include: 'user' })
    expect([store.pagination?.total, store.loading]).toEqual([18, false])
  })

  it('reloads with the query it is given, and holds loading until that reload is in', async () => {
    const store = useTelegramStore()
    const pending = store.clearOldLogs(7, { page: 1, per_page: 10, 'filter[success]': 1 })
    expect(store.loading).toBe(true)
    await pending
    expect(store.loading).toBe(false)
    expect((await service.requests(CLEAR, 'POST'))[0].query).toBe('?days=7')
    const reload = (await service.requests(LOGS, 'GET')).at(-1)!
    expect(queryOf(reload)).toEqual({ page: '1', per_page: '10', 'filter[success]': '1', include: 'user' })
    expect(store.logs.every((l) => l.success)).toBe(true)
  })

  it('a days text that is not a plain number cannot add parameters to the address', async () => {
    await expect(useTelegramStore().clearOldLogs('1&days=0')).rejects.toThrow()
    expect((await service.requests(CLEAR, 'POST'))[0].query).toBe('?days=1%26days%3D0')
    expect((await service.call('GET', LOGS)).meta.pagination.total).toBe(22)
  })

  it('a clearing whose reload fails still resolves with the clearing, the reload failure kept apart', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const store = useTelegramStore()
    await store.fetchLogs()
    const rows = JSON.stringify(store.logs)
    await service.failNext({ path: LOGS, method: 'GET', status: 503, body: { message: 'busy' } })
    await expect(store.clearOldLogs(30)).resolves.toMatchObject({ success: true, message: 'Deleted 4 log entries older than 30 days' })
    expect([store.error, store.loading, JSON.stringify(store.logs)]).toEqual(['busy', false, rows])
    expect(log).toHaveBeenCalledWith('Reload telegram logs error:', 503, 'busy')
    log.mockRestore()
  })

  it('a refused clearing reloads nothing', async () => {
    const store = useTelegramStore()
    await store.fetchLogs()
    const before = (await service.requests(LOGS, 'GET')).length
    await service.failNext({ path: CLEAR, method: 'POST', status: 200, body: { success: false, message: 'busy' } })
    expect(await store.clearOldLogs(30)).toMatchObject({ success: false })
    expect(await service.requests(LOGS, 'GET')).toHaveLength(before)
  })

  it('a failed clearing sets the error, passes the failure on and ends loading', async () => {
    const store = useTelegramStore()
    await service.failNext({ path: CLEAR, method: 'POST', status: 403, body: { message: 'This action is unauthorized.' } })
    const failure = await store.clearOldLogs(30).catch((e) => e)
    expect(failure.response.status).toBe(403)
    expect([store.error, store.loading]).toEqual(['This action is unauthorized.', false])
    expect(await service.requests(LOGS, 'GET')).toHaveLength(0)
  })
})
