import type { App } from 'vue'
import { logApiFailure } from '@/core/api/failureLog'

/**
 * An error that no page caught, thrown in a component or left in a promise, is written like a
 * page's failed call. Written as it is, a failed call would put its request's headers and body
 * (the bearer token, passwords) on the console.
 */
export function logEscapedErrors(app: App, page: Window = window): void {
  app.config.errorHandler = (failure) => logApiFailure('Uncaught component error:', failure)
  page.addEventListener('unhandledrejection', (event) => {
    // Keeps the browser from writing the failure itself.
    event.preventDefault()
    logApiFailure('Uncaught promise error:', event.reason)
  })
}
