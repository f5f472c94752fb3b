export interface FakeService {
  /** "http://127.0.0.1:PORT": what VELMORA_API_URL would be. */
  url: string
  port: number
  state: { db: Record<string, unknown>; requests: unknown[] }
  close: () => Promise<void>
}

export function startFakeService(options?: { port?: number; host?: string; log?: boolean }): Promise<FakeService>
