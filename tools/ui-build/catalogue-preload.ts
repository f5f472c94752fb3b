// The stored language's catalogue is asked for by the main script only once it has run; the start
// page asks for it at once, beside the main script, by a small script of its own that reads the
// stored choice (a code without a catalogue, or none, takes the fallback's, as the interface does).
// The script stands first in the head, right after the character set: a script after the style
// sheets would wait for them.
import type { Plugin } from 'vite'
import type { OutputChunk } from 'rollup'

export interface CataloguePreload {
  /** The folder of the catalogue modules, from the project's root: "/ui/locales/". */
  folder: string
  /** The local storage key of the language choice. */
  storageKey: string
  /** The language whose catalogue a code without one takes. */
  fallback: string
}

/** The start page's script: the catalogue file of the stored code, preloaded as a module. */
export function preloadScript(files: Record<string, string>, storageKey: string, fallback: string): string {
  return `(function () {
  var files = ${JSON.stringify(files)};
  var code = null;
  try { code = localStorage.getItem(${JSON.stringify(storageKey)}); } catch (e) {}
  var file = Object.prototype.hasOwnProperty.call(files, code) ? files[code] : files[${JSON.stringify(fallback)}];
  var link = document.createElement('link');
  link.rel = 'modulepreload';
  link.crossOrigin = '';
  link.href = file;
  document.head.appendChild(link);
})()`
}

export function preloadCatalogue({ folder, storageKey, fallback }: CataloguePreload): Plugin {
  const catalogue = new RegExp(`${folder.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}([A-Za-z_]+)\\.ts$`)
  return {
    name: 'velmora-catalogue-preload',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(html, { bundle }) {
        const files: Record<string, string> = {}
        for (const file of Object.values(bundle ?? {})) {
          const code = file.type === 'chunk' && (file as OutputChunk).isDynamicEntry ? catalogue.exec(file.facadeModuleId ?? '')?.[1] : undefined
          if (code) files[code] = `/${file.fileName}`
        }
        if (!files[fallback]) throw new Error(`catalogue preload: no chunk for ${folder}${fallback}.ts`)
        const script = `<script>${preloadScript(files, storageKey, fallback)}</script>`
        const charset = /<meta charset="[^"]*"\s*\/?>/i.exec(html)
        if (!charset) throw new Error('catalogue preload: the start page has no character set')
        const at = charset.index + charset[0].length
        return `${html.slice(0, at)}\n    ${script}${html.slice(at)}`
      },
    },
  }
}
