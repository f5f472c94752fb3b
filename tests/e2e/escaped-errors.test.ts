import { describe, expect, it } from 'vitest'
import { eventually, useStand } from './harness'

const stand = useStand({ page: 'file' })
const page = stand.page

const PASSWORD = 'Tashkent-Secret-2026'
const REFUSED = { path: '/v1/users', method: 'POST', status: 422, body: { message: 'Логин уже занят', errors: { username: ['Логин уже занят'] } } }

type Escape = 'component' | 'promise'

/** A new user the service refuses, sent through the users store; the failure is not caught. */
function escape(how: Escape): Promise<void> {
  return page.evaluate(
    async ({ how, password }) => {
      type Store = { createUser: (body: unknown) => Promise<unknown> }
      type Router = { addRoute: (route: unknown) => void; push: (to: string) => Promise<unknown> }
      const app = (document.querySelector('#app') as unknown as { __vue_app__: { config: { globalProperties: Record<string, unknown> } } }).__vue_app__
      const { $pinia, $router } = app.config.globalProperties as { $pinia: { _s: Map<string, Store> }; $router: Router }
      const users = $pinia._s.get('users')!
      const body = { name: 'Nodira', username: 'admin', password, password_confirmation: password, is_active: true, roles: [] }
      if (how === 'promise') {
        void users.createUser(body)
        return
      }
      const failure = await users.createUser(body).catch((caught: unknown) => caught)
      $router.addRoute({ path: '/escaped', component: { render: () => { throw failure } } })
      await $router.push('/escaped')
    },
    { how, password: PASSWORD },
  )
}

describe('an error that no page caught', () => {
  it.each<[Escape, string]>([
    ['component', 'Uncaught component error:'],
    ['promise', 'Uncaught promise error:'],
  ])('thrown from a %s with a failed call in hand is written as label, status and service text only', async (how, label) => {
    await page.goto(stand.url('/users/create'))
    await page.locator('[data-test="user-form"]').waitFor()
    const lines = stand.consoleErrors
    lines.length = 0
    await stand.failNext(REFUSED)
    await escape(how)
    const written = () => lines.filter((line) => !line.startsWith('Failed to load resource'))
    await eventually(written).toEqual([`${label} 422 Логин уже занят`])
    const token = await page.evaluate(() => localStorage.getItem('auth_token'))
    expect(token).toBeTruthy()
    expect(lines.filter((line) => line.includes(token!) || line.includes(PASSWORD) || /bearer|authorization/i.test(line))).toEqual([])
    expect(stand.pageErrors).toEqual([])
  })
})
