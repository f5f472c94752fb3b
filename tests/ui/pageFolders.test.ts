// A page area grows by folders that say what their files are, not by files side by side.
import path from 'node:path'
import { describe, expect, it } from 'vitest'
import { UI_DIR, uiSources } from './uiSources'

const MOST_FILES = 15

/** Each folder of ui/pages that holds more than the most files directly, with how many it holds. */
function crowdedFolders(files: string[]): string[] {
  const counts = new Map<string, number>()
  for (const file of files) counts.set(path.dirname(file), (counts.get(path.dirname(file)) ?? 0) + 1)
  return [...counts].filter(([, count]) => count > MOST_FILES).map(([folder, count]) => `${path.relative(UI_DIR, folder)}: ${count}`)
}

describe('page folders', () => {
  it('are crowded by files directly inside them, not by those of their subfolders', () => {
    const area = (folder: string, count: number) => Array.from({ length: count }, (_, i) => path.join(UI_DIR, 'pages', folder, `Piece${i}.vue`))
    expect(crowdedFolders([...area('sales', MOST_FILES), ...area('sales/counter', MOST_FILES), ...area('rooms', MOST_FILES + 1)])).toEqual([
      `${path.join('pages', 'rooms')}: ${MOST_FILES + 1}`,
    ])
  })

  it(`hold at most ${MOST_FILES} files each`, () => {
    expect(crowdedFolders(uiSources(path.join(UI_DIR, 'pages')))).toEqual([])
  })
})
