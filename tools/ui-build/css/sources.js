// The interface's own source files, which decide what of the kit's and the icon set's style
// sheets the release keeps.
import { readdirSync, readFileSync, statSync } from 'node:fs'
import path from 'node:path'
import { fileURLToPath } from 'node:url'

export const interfaceDir = fileURLToPath(new URL('../../../ui', import.meta.url))

function sourceFiles(dir) {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name)
    if (statSync(full).isDirectory()) return name === 'public' ? [] : sourceFiles(full)
    return /\.(vue|ts|js|html)$/.test(name) ? [full] : []
  })
}

/** The text of every interface source, and of the given extra files. */
export function sourceTexts(extraFiles = []) {
  return readTexts([...sourceFiles(interfaceDir), ...extraFiles])
}

export function readTexts(files) {
  return files.map((file) => readFileSync(file, 'utf8'))
}

/** Every lower-case word (letters, digits, hyphens) that the texts hold. */
export function wordsIn(texts) {
  return new Set(texts.flatMap((text) => text.match(/[a-z0-9][a-z0-9-]*/g) ?? []))
}
