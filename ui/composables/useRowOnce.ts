import { reactive } from 'vue'

/**
 * A row's quick action (an activity switch) runs once at a time: the service flips the state,
 * so a second click sent before the first answer would flip it straight back.
 */
export function useRowOnce() {
  const running = reactive(new Set<number>())

  async function run(id: number, action: () => Promise<unknown>): Promise<void> {
    if (running.has(id)) return
    running.add(id)
    try {
      await action()
    } finally {
      running.delete(id)
    }
  }

  return { run, isRunning: (id: number) => running.has(id) }
}

