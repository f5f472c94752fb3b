// A till usually starts signed out: the start page asks for the sign-in page's module, its kit
// components and their style sheets together with the main script, instead of after the main
// script has run and the router has asked for them. The router still loads and runs the page.
import type { Plugin } from 'vite'
import type { OutputBundle, OutputChunk } from 'rollup'

/** Every chunk that `fileName` imports statically, itself included, dependencies first. */
function staticGraph(bundle: OutputBundle, fileName: string, seen = new Set<string>(), order: string[] = []): string[] {
  const chunk = bundle[fileName]
  if (seen.has(fileName) || chunk?.type !== 'chunk') return order
  seen.add(fileName)
  for (const imported of chunk.imports) staticGraph(bundle, imported, seen, order)
  order.push(fileName)
  return order
}

export function preloadPage(pageModule: string): Plugin {
  return {
    name: 'velmora-sign-in-preload',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, { bundle }) {
        const chunks = Object.values(bundle ?? {}).filter((file): file is OutputChunk => file.type === 'chunk')
        const page = chunks.find((chunk) => chunk.facadeModuleId?.endsWith(pageModule))
        if (!bundle || !page) throw new Error(`preload: no chunk for ${pageModule}`)
        const graph = staticGraph(bundle, page.fileName).map((name) => bundle[name] as OutputChunk).filter((chunk) => !chunk.isEntry)
        const styles = graph.flatMap((chunk) => [...(chunk.viteMetadata?.importedCss ?? [])])
        return [
          ...styles.map((href) => ({ tag: 'link', attrs: { rel: 'stylesheet', crossorigin: true, href: `/${href}` }, injectTo: 'head' as const })),
          ...graph.map((chunk) => ({ tag: 'link', attrs: { rel: 'modulepreload', crossorigin: true, href: `/${chunk.fileName}` }, injectTo: 'head' as const })),
        ]
      },
    },
  }
}
