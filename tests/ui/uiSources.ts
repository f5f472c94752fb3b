import { readdirSync, statSync } from 'node:fs'
import path from 'node:path'

export const UI_DIR = path.resolve(__dirname, '../../ui')

/** Every script and component of the interface (not its public files), as full paths. */
export function uiSources(dir = UI_DIR): string[] {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name)
    if (statSync(full).isDirectory()) return name === 'public' ? [] : uiSources(full)
    return /\.(vue|ts|js)$/.test(name) ? [full] : []
  })
}
