// Typing into the program's fields as the system tests do, key by key, without their test runner.
import type { Program } from '../../tests/shell/driver'

const END = '\uE010'
const BACKSPACE = '\uE003'

/** Focuses the field `selector`, takes away what it held with Backspace, and types `text`. */
export async function retype(program: Program, selector: string, text: string) {
  await program.execute(`document.querySelector(arguments[0]).focus()`, selector)
  const held = await program.execute<number>(`return document.querySelector(arguments[0]).value.length`, selector)
  await program.pressKeys([END, ...Array<string>(held).fill(BACKSPACE), ...text])
}
