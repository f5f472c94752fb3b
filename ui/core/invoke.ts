// The one way the interface calls the native side: the shell's internal bridge object.
// A rejection always carries the plain text the command gave.
type InternalBridge = { invoke: (cmd: string, args?: Record<string, unknown>) => Promise<unknown> }

declare global {
  interface Window {
    __VELMORA_INTERNALS__?: InternalBridge
    __VELMORA__?: unknown
    __VELMORA_IPC__?: unknown
  }
}

export async function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = window.__VELMORA_INTERNALS__
  if (!bridge) throw 'Not running inside the Velmora shell'
  return (await bridge.invoke(cmd, args)) as T
}
