// The real program under Xvfb: embedded start page, page origin, bridge, grant and window.
import { afterAll, beforeAll, describe, expect, test } from 'vitest'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { startProgram, type Program } from './driver'

describe('one running program', () => {
  let program: Program
  beforeAll(async () => {
    program = await startProgram()
  })
  afterAll(async () => {
    await program?.close()
  })

  test('the start page comes from the embedded table at the page origin', async () => {
    const page = await program.execute<{ origin: string; title: string; lang: string; app: boolean; loader: boolean }>(
      `return { origin: location.protocol + '//' + location.host, title: document.title, lang: document.documentElement.lang,
                app: !!document.getElementById('app'), loader: !!document.getElementById('app-loader') }`)
    // The interface's router may already have moved on to its sign-in route.
    expect(page).toMatchObject({ origin: 'velmora://localhost', title: 'Velmora', lang: 'ru', app: true })

    const answers = await program.executeAsync<Record<string, { type: string | null; size: number; same: boolean }>>(
      `const done = arguments[0]
       const start = await (await fetch('/')).text()
       const script = document.querySelector('script[type=module]').getAttribute('src')
       const out = {}
       for (const path of ['/logo.png', '/lo%67o.png', '/login', '/sales/42', '/INDEX.HTML', '/..%2f..%2fetc/passwd', script]) {
         const r = await fetch(path)
         const body = await r.arrayBuffer()
         out[path === script ? 'script' : path] = { type: r.headers.get('content-type'), size: body.byteLength,
           same: new TextDecoder().decode(body) === start }
       }
       done(out)`)
    expect(answers['/logo.png'].type).toBe('image/png')
    expect(answers['/lo%67o.png']).toEqual(answers['/logo.png'])
    expect(answers.script.type).toBe('text/javascript')
    for (const route of ['/login', '/sales/42', '/INDEX.HTML', '/..%2f..%2fetc/passwd'])
      expect(answers[route], route).toMatchObject({ type: 'text/html', same: true })
  })

  test('route addresses load the start page', async () => {
    for (const path of ['/login', '/sales/42']) {
      await program.navigate(`velmora://localhost${path}`)
      const page = await program.execute<{ path: string; title: string; app: boolean }>(
        `return { path: location.pathname, title: document.title, app: !!document.getElementById('app') }`)
      // Signed out, the interface's guard sends a protected route on to the sign-in page.
      expect(page).toMatchObject({ title: 'Velmora', app: true })
      expect([path, '/login']).toContain(page.path)
    }
    await program.navigate('velmora://localhost/')
  })

  test('a fresh start page takes typing into the username field without a click', async () => {
    await program.navigate('velmora://localhost/')
    await program.waitFor(`return document.activeElement?.matches('[data-test="login-username"] input')`, 30_000)
    await program.pressKeys(['a', 'd', 'm', 'x', '\uE003'])
    expect(await program.execute(`return document.querySelector('[data-test="login-username"] input').value`)).toBe('adm')
  })

  test('native commands answer by exact name, refusals are plain texts', async () => {
    expect(await program.invoke('get_app_version')).toEqual({ ok: true, value: '1.2.2' })
    for (const name of ['get_App_version', 'get_app_version '])
      expect(await program.invoke(name)).toEqual({ ok: false, error: `Command ${name} not found`, errorType: 'string' })
    expect(await program.invoke('print_receipt', {})).toEqual({
      ok: false,
      errorType: 'string',
      error: 'invalid args `options` for command `print_receipt`: command print_receipt missing required key options',
    })
    expect(await program.invoke('open_devtools', { webview: 'somewhere' })).toEqual({ ok: true, value: null })
  })

  test('the grant lets the page read the window and refuses everything else', async () => {
    expect(await program.invoke('window:title')).toEqual({ ok: true, value: 'Velmora' })
    expect(await program.invoke('app:version')).toEqual({ ok: true, value: '1.2.2' })
    const size = await program.invoke('window:inner_size')
    expect(size).toMatchObject({ ok: true })
    const refused = (name: string) => ({ ok: false, error: `Command ${name} not allowed by ACL`, errorType: 'string' })
    for (const name of ['window:close', 'window:set_title', 'window:set_size', 'updater:check', 'log:log', 'nothing:here'])
      expect(await program.invoke(name), name).toEqual(refused(name))
    // The page's own updater and logging clients go the same way.
    const clients = await program.executeAsync<string[]>(
      `const done = arguments[0]
       const out = []
       for (const call of [() => window.__VELMORA__.updater.check(), () => window.__VELMORA__.log.info('x')])
         await call().then(() => out.push('resolved'), (e) => out.push(typeof e + ':' + e))
       done(out)`)
    expect(clients).toEqual(['string:Command updater:check not allowed by ACL', 'string:Command log:log not allowed by ACL'])
    // The window is still there after the refused close.
    expect(await program.invoke('window:title')).toEqual({ ok: true, value: 'Velmora' })
    expect(await program.execute('return document.title')).toBe('Velmora')
  })

  test('the bridge exists before the first script of a page; other origins cannot call', async () => {
    await program.navigate(
      'data:text/html,<script>document.title = [typeof window.__VELMORA_INTERNALS__, typeof window.__VELMORA__, typeof window.__VELMORA_IPC__].join()</script>')
    expect(await program.execute('return document.title')).toBe('object,object,object')
    expect(await program.invoke('get_app_version')).toEqual({
      ok: false, error: 'Command get_app_version not allowed by ACL', errorType: 'string' })
    expect(await program.invoke('window:title')).toMatchObject({ ok: false })
    await program.navigate('velmora://localhost/')
    expect(await program.invoke('get_app_version')).toEqual({ ok: true, value: '1.2.2' })
  })

  test('the window opens centred at 1280 x 800 and stops at 1024 x 600', async () => {
    const screen = await program.execute<{ w: number; h: number }>('return { w: screen.width, h: screen.height }')
    const rect = await program.windowRect()
    expect(rect).toEqual({ width: 1280, height: 800, x: (screen.w - 1280) / 2, y: (screen.h - 800) / 2 })
    const shrunk = await program.setWindowRect({ width: 800, height: 500 })
    expect(shrunk.width).toBe(1024)
    expect(shrunk.height).toBe(600)
    const grown = await program.setWindowRect({ width: 1500, height: 1000 })
    expect([grown.width, grown.height]).toEqual([1500, 1000])
  })
})

// Its own program: an inspector opened by an earlier call would leave nothing to see.
test('the sign-in page renders from the embedded files and F12 opens the web inspector', async () => {
  const program = await startProgram({})
  try {
    await program.navigate('velmora://localhost/')
    const before = await program.waitFor<number>(
      `return location.pathname === '/login' && !!document.querySelector('[data-test="login-submit"]') && innerHeight`,
      20_000,
    )
    await program.pressKeys(['\uE03C'])
    // The inspector docks inside the window and takes part of the page's height.
    const after = await program.waitFor<number>(`return innerHeight < ${before} && innerHeight`, 20_000)
    expect(after).toBeLessThan(before)
  } finally {
    await program.close()
  }
})

test('localStorage survives a restart of the program', async () => {
  const home = mkdtempSync(join(tmpdir(), 'velmora-storage-'))
  try {
    const first = await startProgram({ dataHome: home })
    try {
      await first.execute("localStorage.setItem('locale', 'uz_latin')")
    } finally {
      await first.close()
    }
    const second = await startProgram({ dataHome: home })
    try {
      expect(await second.execute("return localStorage.getItem('locale')")).toBe('uz_latin')
    } finally {
      await second.close()
    }
  } finally {
    rmSync(home, { recursive: true, force: true })
  }
})
