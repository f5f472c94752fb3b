// The phases of the interface's start as the engine's own performance marks: the start-up bench
// reads them from the page beside the navigation's entries. A mark costs a few microseconds.
export type StartupPhase = 'modules-evaluated' | 'kit-created' | 'language-ready' | 'router-ready' | 'first-render'

export function markStartup(phase: StartupPhase): void {
  performance.mark(`startup:${phase}`)
}

