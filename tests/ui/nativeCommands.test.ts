// The native commands are named in the shell's enum and its name matcher, in the interface's
// list, in the page's inline devtools call and in the native tests' tables: all of them must
// name the same commands, so that a command added or renamed in one place fails here.
import { readFileSync } from 'node:fs'
import path from 'node:path'
import { describe, expect, it } from 'vitest'
import { NATIVE_COMMANDS } from '@/core/invoke'

const ROOT = path.resolve(__dirname, '../..')
const read = (file: string) => readFileSync(path.join(ROOT, file), 'utf8')

/** The text between `start` and the first `end` after it; the case fails when either is missing. */
function between(text: string, start: string, end: string): string {
  const from = text.indexOf(start)
  expect(from, start).toBeGreaterThanOrEqual(0)
  const to = text.indexOf(end, from + start.length)
  expect(to, end).toBeGreaterThan(from)
  return text.slice(from + start.length, to)
}

const all = (text: string, pattern: RegExp) => [...text.matchAll(pattern)].map((match) => match[1])
const sorted = (names: readonly string[]) => [...names].sort()

describe('the native command names', () => {
  const listed = sorted(NATIVE_COMMANDS)

  it('are listed once in the interface', () => {
    expect(new Set(NATIVE_COMMANDS).size).toBe(NATIVE_COMMANDS.length)
    expect(listed.length).toBeGreaterThan(0)
  })

  it.each([
    ['the shell enum', () => all(between(read('src/shell/command_dispatch.hpp'), 'enum class NativeCommand {', '};'), /(\w+),/g)],
    [
      'the shell name matcher',
      () => all(between(read('src/shell/command_dispatch.cpp'), 'find_native_command(std::string_view name) {', '\n}\n'), /name == "(\w+)"/g),
    ],
    [
      'the dispatch test table',
      () => all(read('tests/native/shell/command_dispatch_test.cpp'), /Case\{"(\w+)", NativeCommand::\w+\}/g),
    ],
    [
      'the framework commands test',
      () => all(between(read('tests/native/platform/framework_commands_test.cpp'), 'for (const char* native : {', '})'), /"(\w+)"/g),
    ],
  ])('are the same in %s', (_place, names) => {
    expect(sorted(names())).toEqual(listed)
  })

  it('include every command the interface calls by its bridge', () => {
    const page = all(read('ui/index.html'), /bridge\.invoke\('(\w+)'/g)
    expect(page.length).toBeGreaterThan(0)
    for (const name of page) expect(listed).toContain(name)
  })
})
