// The real program against page calls made to break it: it answers each with a text and goes on.
// The inputs are made in the page, so that only the answers cross the driver.
import { afterAll, beforeAll, describe, expect, test } from 'vitest'
import { startProgram, type Program } from './driver'

const TOO_LONG = 'invalid bridge message: longer than 4194304 bytes'
const TOO_DEEP = 'invalid bridge message: nested deeper than 128 levels'

describe('page calls that must not bring the program down', () => {
  let program: Program
  beforeAll(async () => {
    program = await startProgram()
  })
  afterAll(async () => {
    await program?.close()
  })

  // Posts the text `make` builds in the page to the script bridge, past the page's own invoke, and
  // returns the reply as the page reads it.
  const post = (make: string) =>
    program.executeAsync<{ ok: boolean; value?: unknown; error?: string }>(
      `const done = arguments[0]
       const text = ${make}
       window.webkit.messageHandlers.velmora.postMessage(text).then((reply) => done(JSON.parse(reply)), (e) => done({ ok: false, error: 'thrown ' + e }))`,
    )
  // The page's own invoke, with arguments `make` builds in the page.
  const invoke = (cmd: string, make: string) =>
    program.executeAsync<{ ok: boolean; value?: unknown; error?: string }>(
      `const done = arguments[1]
       window.__VELMORA_INTERNALS__.invoke(arguments[0], ${make})
         .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error }))`,
      cmd,
    )

  const deep = (cmd: string, levels: number) => `'{"cmd":"${cmd}","args":' + '['.repeat(${levels}) + ']'.repeat(${levels}) + '}'`
  const keyed = `'{"cmd":"get_app_version","args":{' + Array.from({ length: 100000 }, (_, i) => '"k' + i + '":0').join(',') + '}}'`
  const refused = (error: string) => ({ ok: false, error })

  test.each([
    ['a message nested 60,000 levels deep (x)', deep('x', 60_000), refused(TOO_DEEP)],
    ['a message nested 60,000 levels deep (print_receipt)', deep('print_receipt', 60_000), refused(TOO_DEEP)],
    ['a message nested 60,000 levels deep (get_app_version)', deep('get_app_version', 60_000), refused(TOO_DEEP)],
    ['16 MB nested 8 M levels deep', deep('get_app_version', 8 << 20), refused(TOO_LONG)],
    // Refused on its length alone, before it is converted.
    ['a 5 M character string', `'{"cmd":"get_app_version","args":"' + 'a'.repeat(5 << 20) + '"}'`, refused(TOO_LONG)],
    // Under the bound in characters, over it in UTF-8 bytes.
    ['2.5 M two-byte characters', `'{"cmd":"get_app_version","args":"' + 'Ж'.repeat(2.5 * (1 << 20)) + '"}'`, refused(TOO_LONG)],
    ['1 MB of 100,000 keys', keyed, { ok: true, value: '1.2.2' }],
  ])('%s: answered, and the next call too', async (_, make, answer) => {
    expect(await post(make)).toEqual(answer)
    expect(await program.invoke('get_app_version')).toEqual({ ok: true, value: '1.2.2' })
  })

  const args = (text: string, copies: number) => `{ options: { text: ${text}, copies: ${copies} } }`
  test.each([
    ['a receipt too long to render', args(`'\\n'.repeat(1 << 20)`, 1), refused('Failed to render receipt: the receipt is longer than 200000 dots')],
    ['4,000,000,000 copies', args(`'A'`, 4_000_000_000),
      refused('invalid args `options` for command `print_receipt`: invalid value: integer `4000000000`, expected at most 100 copies')],
    // Rendered and packed; no copy is asked for, so nothing reaches a printer.
    ['1.9 M combining marks under #BIG#', args(`'#BIG#' + '\\u0338'.repeat(1900000)`, 0), { ok: true, value: 'Receipt printed successfully' }],
    ['a 3 MB centred line', args(`'#C#' + 'W'.repeat(3 << 20)`, 0), { ok: true, value: 'Receipt printed successfully' }],
  ])('print_receipt with %s: answered, and the next call too', async (_, make, answer) => {
    expect(await invoke('print_receipt', make)).toEqual(answer)
    expect(await program.invoke('get_app_version')).toEqual({ ok: true, value: '1.2.2' })
  })
})
