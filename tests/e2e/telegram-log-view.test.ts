import { describe, expect, it } from 'vitest'
import { useStand } from './harness'

// The machine is shared: give the page time to answer.
const soon = { timeout: 10_000 }

const stand = useStand({ page: 'file' })
const page = stand.page

const field = (name: string) => page.locator(`[data-test="telegram-view-${name}"]`)
const text = async (name: string) => (await field(name).innerText()).trim()
const toast = () => page.locator('[data-test="toast"]')

async function open(id: number | string) {
  await page.goto(stand.url(`/telegram/logs/${id}`))
  await page.locator('[data-test="telegram-view-title"], [data-test="telegram-not-found"]').first().waitFor(soon)
  await page.locator('[data-test="telegram-view-loading"]').waitFor({ state: 'hidden', ...soon })
}

async function entryOf(id: number) {
  const token = (await page.evaluate(() => localStorage.getItem('auth_token')))!
  return (await stand.callService('GET', `/v1/telegram/logs/${id}`, undefined, { token })).log
}

describe('telegram log entry', () => {
  it('shows a failed call with its error, its request and Telegram\'s answer as indented JSON', async () => {
    await open(3)
    const entry = await entryOf(3)
    expect(await text('title')).toBe('Подробности запроса #3')
    expect(await text('result')).toBe('С ошибкой')
    expect(await text('endpoint')).toBe('sendMessage')
    expect(await text('chat')).toBe('-1001234567890')
    expect(await text('status')).toBe('429')
    expect(await field('status-avatar').getAttribute('class')).toContain('text-error')
    expect(await text('duration')).toBe('120ms')
    expect(await text('user')).toBe('K\nKamola Karimova')
    expect(await text('topic')).toBe('sale')
    expect(await text('created')).toMatch(/^\d{2}\.\d{2}\.\d{4}, \d{2}:\d{2}:\d{2}$/)
    expect(await text('error')).toContain('Too Many Requests: retry after 5')
    expect(await field('payload').innerText()).toBe(JSON.stringify(entry.payload, null, 2))
    expect(await field('response').innerText()).toBe(JSON.stringify(entry.response, null, 2))
  })

  it.each([
    { name: 'a good call has no error box', id: 1, expected: { result: 'Успешные', status: '200', duration: '250ms', avatar: 'text-success', errorBox: 0 } },
    { name: 'a call without an answer shows no status, in the error colour', id: 6, expected: { result: 'С ошибкой', status: '-', duration: '-', avatar: 'text-error', errorBox: 1 } },
    { name: 'a status of 0 shows no status either', id: 13, expected: { result: 'С ошибкой', status: '-', duration: '10ms', avatar: 'text-error', errorBox: 1 } },
  ])('$name', async ({ id, expected }) => {
    await open(id)
    expect({
      result: await text('result'),
      status: await text('status'),
      duration: await text('duration'),
      avatar: (await field('status-avatar').getAttribute('class'))?.match(/text-(success|error)/)?.[0],
      errorBox: await field('error').count(),
    }).toEqual(expected)
  })

  it('a call of the system itself shows the system with the letter S; missing values show "-"', async () => {
    await open(7)
    expect(await text('user')).toBe('S\nСистема')
    expect(await text('chat')).toBe('-')
    expect(await text('topic')).toBe('-')
    expect(await field('payload').innerText()).toBe('null')
  })

  it('shows the spinner until the entry is in', async () => {
    let release!: () => void
    const held = new Promise<void>((resolve) => (release = resolve))
    await page.route('**/api/v1/telegram/logs/2', async (route) => {
      await held
      await route.fallback()
    })
    await page.goto(stand.url('/telegram/logs/2'))
    await field('loading').waitFor(soon)
    expect(await page.locator('[data-test="telegram-not-found"]').count()).toBe(0)
    release()
    await page.locator('[data-test="telegram-view-title"]', { hasText: '#2' }).waitFor(soon)
    expect(await field('loading').count()).toBe(0)
    await page.unroute('**/api/v1/telegram/logs/2')
  })

  it('an entry that does not exist shows the not-found card; its back button opens the list', async () => {
    await open(999)
    await expect.poll(() => toast().innerText(), soon).toBe('Record not found.')
    expect(await page.locator('[data-test="telegram-not-found"]').innerText()).toContain('Не найдено')
    expect(await field('result').count()).toBe(0)
    await page.locator('[data-test="telegram-not-found-back"]').click()
    await page.waitForURL(stand.url('/telegram/logs'), soon)
    await page.locator('[data-test="telegram-table"] tbody tr').first().waitFor(soon)
  })

  it('after a failed load the entry opened before is not passed off as the one asked for', async () => {
    await open(1)
    await stand.failNext({ path: '/v1/telegram/logs/2', method: 'GET', status: 500, body: {} })
    await open(2)
    await expect.poll(() => toast().innerText(), soon).toBe('Внутренняя ошибка сервера')
    await page.locator('[data-test="telegram-not-found"]').waitFor(soon)
    expect(await text('title')).toBe('Подробности запроса')
  })
})
