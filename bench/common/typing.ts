// Typing into the program's fields for the benches, without the system tests' runner.
import type { Program } from '../../tests/shell/driver'

const END = '\uE010'
const BACKSPACE = '\uE003'

/** Focuses the field `selector`, takes away what it held with Backspace, and types `text`. */
export async function retype(program: Program, selector: string, text: string) {
  await program.execute(`document.querySelector(arguments[0]).focus()`, selector)
  const held = await program.execute<number>(`return document.querySelector(arguments[0]).value.length`, selector)
  await program.pressKeys([END, ...Array<string>(held).fill(BACKSPACE), ...text])
}

/** A field's value set at once, for a driver that sends no keys (the shift bench's inspector). */
export const FILL = `
  const [selector, value] = arguments
  const input = document.querySelector(selector)
  input.focus()
  input.value = value
  input.dispatchEvent(new Event('input', { bubbles: true }))
`
