import { readFileSync } from 'node:fs'
import path from 'node:path'
import { describe, expect, it } from 'vitest'
import { UI_DIR, uiSources } from './uiSources'

// A failure object carries its request's headers and body (the bearer token, passwords): only
// the one logger may write failures, and it writes label, status and the service's text.
const LOGGER = path.join(UI_DIR, 'core/api/failureLog.ts')

describe('console lines of the interface', () => {
  it('are written only by the failure logger', () => {
    const writers = uiSources().filter((file) => file !== LOGGER && /\bconsole\s*\.\s*[a-z]+\s*\(/.test(readFileSync(file, 'utf8')))
    expect(writers.map((file) => path.relative(UI_DIR, file))).toEqual([])
  })
})
