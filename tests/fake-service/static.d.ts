export interface StaticServer {
  origin: string
  close: () => Promise<void>
}

export function serveDist(dir: string, options?: { port?: number; host?: string }): Promise<StaticServer>
