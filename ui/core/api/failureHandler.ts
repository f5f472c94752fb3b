// The one toast of every failed call, and the end of a sign-in the service no longer takes.
import type { AxiosInstance } from 'axios'
import { useAppStore } from '@/core/stores/app'
import { SIGN_IN_STORAGE_KEYS } from '@/core/storageKeys'
import { apiClient } from './client'
import { failureStatus, failureToast } from './failureTexts'

const RESTART_DELAY_MS = 1500

function endSignIn(): void {
  for (const key of SIGN_IN_STORAGE_KEYS) localStorage.removeItem(key)
  // A full load starts the interface afresh; the guard then finds no token.
  setTimeout(() => window.location.assign('/login'), RESTART_DELAY_MS)
}

let installed = false

/** Every failed call raises exactly one toast and still fails for its caller. */
export function installResponseInterceptor(client: AxiosInstance = apiClient): void {
  if (client === apiClient) {
    if (installed) return
    installed = true
  }
  client.interceptors.response.use(undefined, (failure: unknown) => {
    if (failureStatus(failure) === 401) endSignIn()
    const toast = failureToast(failure)
    useAppStore().showToast(toast.message, toast.type, toast.timeout)
    return Promise.reject(failure)
  })
}
