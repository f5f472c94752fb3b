// The real program against page calls made to break it: it answers each with a text and goes on.
// The inputs are made in the page, so that only the answers cross the driver.
import { execFileSync } from 'node:child_process'
import { afterAll, beforeAll, describe, expect, test } from 'vitest'
import { startProgram, type Program } from './driver'

const TOO_LONG = 'invalid bridge message: longer than 4194304 bytes'
const TOO_DEEP = 'invalid bridge message: nested deeper than 128 levels'

// A message whose argument object holds 120,000 keys of one std::hash value (4 MB), made by the
// native test tree's helper.
const collidingKeys = (cmd: string) =>
  execFileSync('build/tests/native/platform/colliding_message', [cmd, '120000'], { maxBuffer: 8 << 20 }).toString('latin1')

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
  // Posts a text made here, as it is.
  const postText = (text: string) =>
    program.executeAsync<{ ok: boolean; value?: unknown; error?: string }>(
      `const done = arguments[1]
       window.webkit.messageHandlers.velmora.postMessage(arguments[0]).then((reply) => done(JSON.parse(reply)), (e) => done({ ok: false, error: 'thrown ' + e }))`,
      text,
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
    // Under the bound in characters, over it in UTF-8 bytes: counted, not converted.
    ['2.5 M two-byte characters', `'{"cmd":"get_app_version","args":"' + 'Ж'.repeat(2.5 * (1 << 20)) + '"}'`, refused(TOO_LONG)],
    ['1.4 M three-byte characters (4.2 MB)', `'{"cmd":"get_app_version","args":"' + '中'.repeat(1.4e6) + '"}'`, refused(TOO_LONG)],
    ['1.3 M three-byte characters (3.9 MB)', `'{"cmd":"get_app_version","args":"' + '中'.repeat(1.3e6) + '"}'`, { ok: true, value: '1.2.2' }],
    ['1 MB of 100,000 keys', keyed, { ok: true, value: '1.2.2' }],
    // A name no command has is declined before its arguments are read.
    ['a name no command has, with 1 MB of keys', keyed.replace('get_app_version', 'get_app_versions'),
      refused('Command get_app_versions not found')],
  ])('%s: answered, and the next call too', async (_, make, answer) => {
    expect(await post(make)).toEqual(answer)
    expect(await program.invoke('get_app_version')).toEqual({ ok: true, value: '1.2.2' })
  })

  // Keys chosen so that a table placed by the library's fixed-seed hash scans every earlier key
  // for each: read in time linear in the message, the window free for the next call.
  test.each([
    ['get_app_version', { ok: true, value: '1.2.2' }],
    ['no_such_command', refused('Command no_such_command not found')],
  ])('4 MB of 120,000 keys of one hash value under %s: answered, and the next call too', async (cmd, answer) => {
    expect(await postText(collidingKeys(cmd))).toEqual(answer)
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
    // The costliest glyph (852 outline points), 60 a line, the pens of each line shifted.
    ['5,882 lines of snowmen at ever new pens', args(
      `Array.from({ length: 5882 }, (_, i) => '#J#' + '.'.repeat(i % 37) + '\\u2603'.repeat(30) + '\\t' + '\\u2603'.repeat(30)).join('\\n')`, 0),
      { ok: true, value: 'Receipt printed successfully' }],
    // The page's JSON.stringify writes a lone surrogate as "\ud83d": it prints as U+FFFD.
    ['a lone surrogate', args(`'Jami: \\ud83d 12 000'`, 0), { ok: true, value: 'Receipt printed successfully' }],
    // No printer is set up here: a call that tried to spool would fail to open the queue.
    ['100 copies of a receipt at the canvas bound', args(`'#J#Osh\\t12 000\\n'.repeat(5882)`, 100),
      refused('Failed to print: 100 copies of a 14399546-byte job are more than the 67108864 bytes one call may send')],
    ['1.4 M empty strings (4 MB)', `{ options: Array(1398000).fill('') }`,
      refused('invalid args `options` for command `print_receipt`: invalid type: string "", expected u32')],
  ])('print_receipt with %s: answered, and the next call too', async (_, make, answer) => {
    expect(await invoke('print_receipt', make)).toEqual(answer)
    expect(await program.invoke('get_app_version')).toEqual({ ok: true, value: '1.2.2' })
  })
})
