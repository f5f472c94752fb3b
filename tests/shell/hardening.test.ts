// The real program against page calls made to break it: it answers each with a text and goes on.
import { afterAll, beforeAll, describe, expect, test } from 'vitest'
import { startProgram, type Program } from './driver'

describe('page calls that must not bring the program down', () => {
  let program: Program
  beforeAll(async () => {
    program = await startProgram()
  })
  afterAll(async () => {
    await program?.close()
  })

  // Posts a raw text to the script bridge, past the page's own invoke, and returns the reply.
  const post = (text: string) =>
    program.executeAsync<string>(
      `const done = arguments[1]
       window.webkit.messageHandlers.velmora.postMessage(arguments[0]).then(done, (e) => done('error ' + e))`,
      text,
    )

  test('a message nested 60,000 levels deep is refused, and the next call is answered', async () => {
    const deep = (cmd: string) => `{"cmd":"${cmd}","args":${'['.repeat(60_000)}${']'.repeat(60_000)}}`
    for (const cmd of ['x', 'print_receipt', 'get_app_version']) {
      expect(JSON.parse(await post(deep(cmd)))).toEqual({ ok: false, error: 'invalid bridge message: nested deeper than 128 levels' })
    }
    expect(await program.invoke('get_app_version')).toEqual({ ok: true, value: '1.2.2' })
  })

  test('a receipt too long to render is refused before anything is drawn', async () => {
    for (const cmd of ['print_receipt', 'print_kitchen']) {
      const answer = await program.executeAsync<{ ok: boolean; error?: string }>(
        `const done = arguments[1]
         window.__VELMORA_INTERNALS__.invoke(arguments[0], { options: { text: '\\n'.repeat(1 << 20) } })
           .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error }))`,
        cmd,
      )
      expect(answer).toEqual({ ok: false, error: 'Failed to render receipt: the receipt is longer than 200000 dots' })
    }
    expect(await program.invoke('get_app_version')).toEqual({ ok: true, value: '1.2.2' })
  })
})
