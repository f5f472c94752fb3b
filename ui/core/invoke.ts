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

/** The shell's native commands; tests/ui/nativeCommands.test.ts holds the shell's table to this list. */
export const NATIVE_COMMANDS = [
  'get_printers',
  'open_devtools',
  'print_receipt',
  'print_kitchen',
  'install_update',
  'get_app_version',
  'check_for_updates',
] as const

export type NativeCommand = (typeof NATIVE_COMMANDS)[number]

export async function invoke<T = unknown>(cmd: NativeCommand, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = window.__VELMORA_INTERNALS__
  if (!bridge) throw 'Not running inside the Velmora shell'
  return (await bridge.invoke(cmd, args)) as T
}
