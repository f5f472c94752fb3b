import { readdirSync, readFileSync, statSync } from 'node:fs'
import path from 'node:path'
import { describe, expect, it } from 'vitest'

// The release keeps only the glyphs of icons named in full in ui/ (ui/postcss.config.js);
// a name pieced together at run time would show as an empty box.
const ui = path.resolve(__dirname, '../../ui')

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name)
    if (statSync(full).isDirectory()) return name === 'public' ? [] : sources(full)
    return /\.(vue|ts|js)$/.test(name) ? [full] : []
  })
}

describe('icon names', () => {
  it('are written out in full everywhere in the interface', () => {
    const pieced = /(['"`]mdi-['"`]?\s*\+)|(`[^`]*mdi-[a-z0-9-]*\$\{)/
    const offenders = sources(ui).filter((file) => pieced.test(readFileSync(file, 'utf8')))
    expect(offenders.map((file) => path.relative(ui, file))).toEqual([])
  })
})
