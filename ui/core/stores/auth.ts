import { defineStore } from 'pinia'
import { computed, customRef, ref, type Ref } from 'vue'
import { authApi, type AuthUser, type Credentials, type LoginAnswer } from '@/core/api/auth'
import { failureStatus } from '@/core/api/client'
import { SUPER_ADMIN_ID, userHasPermission } from '@/core/permissions'
import { SIGN_IN_STORAGE_KEYS, USER_REREAD_STORAGE_KEY } from '@/core/storageKeys'
import { storeErrorText } from '@/core/stores/storeAction'
import { useCounterStore } from '@/core/stores/counter'

/** Set, readable as a date, and at or before now. */
export function isExpired(expiresAt: string | null, now: number = Date.now()): boolean {
  if (!expiresAt) return false
  const moment = Date.parse(expiresAt)
  return !Number.isNaN(moment) && moment <= now
}

/** The pages that signing in and out open by themselves. */
export type SignInPage = 'dashboard' | 'login'
/** Opens a page and settles once the navigation has ended. */
export type SignInNavigation = (page: SignInPage) => Promise<unknown>

// Handed over by the application when it is put together: the store knows no route table.
let navigate: SignInNavigation = (page) => Promise.reject(new Error(`No navigation to the page "${page}" was handed to the sign-in`))

export function handSignInNavigation(navigation: SignInNavigation): void {
  navigate = navigation
}

/** Worked out at each read: the clock is no reactive source, so a computed would keep its first answer. */
function readEachTime<T>(read: () => T): Readonly<Ref<T>> {
  return customRef(() => ({ get: read, set: () => undefined }))
}

function storeUser(user: AuthUser): void {
  localStorage.setItem('user', JSON.stringify(user))
}

export const useAuthStore = defineStore('auth', () => {
  const user = ref<AuthUser | null>(null)
  const token = ref<string | null>(localStorage.getItem('auth_token'))
  const tokenExpiresAt = ref<string | null>(localStorage.getItem('token_expires_at'))
  const loading = ref(false)
  const error = ref<string | null>(null)

  const isTokenExpired = readEachTime(() => isExpired(tokenExpiresAt.value))
  const isAuthenticated = readEachTime(() => Boolean(token.value && user.value) && !isExpired(tokenExpiresAt.value))
  const permissions = computed((): string[] => user.value?.permissions ?? [])
  const isSuperAdmin = computed(() => user.value?.id === SUPER_ADMIN_ID)

  function hasPermission(name: string): boolean {
    return userHasPermission(user.value, name)
  }

  async function login(credentials: Credentials): Promise<LoginAnswer> {
    loading.value = true
    error.value = null
    try {
      const body = await authApi.login(credentials)
      if (body.success === true) {
        token.value = body.token
        user.value = body.user
        tokenExpiresAt.value = body.expires_at
        localStorage.setItem('auth_token', body.token)
        storeUser(body.user)
        localStorage.setItem('token_expires_at', body.expires_at)
        await navigate('dashboard')
      }
      return body
    } catch (failure) {
      error.value = storeErrorText(failure)
      throw failure
    } finally {
      loading.value = false
    }
  }

  function clearAuth(): void {
    token.value = null
    user.value = null
    tokenExpiresAt.value = null
    for (const key of SIGN_IN_STORAGE_KEYS) localStorage.removeItem(key)
    // The counter's unfinished cart belongs to this sign-in; the next user starts
    // afresh. The changes not known yet stay on the device for their user, to be read back.
    useCounterStore().endSignIn()
  }

  async function logout(): Promise<void> {
    loading.value = true
    try {
      await authApi.logout()
    } catch {
      // Signed out all the same; the global handler has shown its toast.
    } finally {
      clearAuth()
      loading.value = false
      await navigate('login')
    }
  }

  async function fetchUser(): Promise<void> {
    if (!token.value) return
    loading.value = true
    try {
      const body = await authApi.me()
      if (body.success === true) {
        user.value = body.user
        storeUser(body.user)
      }
    } catch (failure) {
      if (failureStatus(failure) === 401) await logout()
    } finally {
      loading.value = false
    }
  }

  async function refreshUser(): Promise<boolean> {
    if (!token.value) return false
    try {
      const body = await authApi.me()
      if (body.success !== true) return false
      user.value = body.user
      storeUser(body.user)
      return true
    } catch (failure) {
      if (failureStatus(failure) === 401) await logout()
      return false
    }
  }

  async function refreshToken(): Promise<void> {
    if (!token.value) return
    try {
      const body = await authApi.refresh()
      if (body.success === true) {
        token.value = body.token
        localStorage.setItem('auth_token', body.token)
      }
    } catch {
      await logout()
    }
  }

  /** Before a reload that changes the language: the user restored after it is to be read again. */
  function rereadUserAfterReload(): void {
    try {
      sessionStorage.setItem(USER_REREAD_STORAGE_KEY, '1')
    } catch {
      // A refusing storage: the roles keep their old names until the next sign-in or refresh.
    }
  }

  /** Whether the user restored from storage is to be read again; answers true once. */
  function takeUserReread(): boolean {
    try {
      const due = sessionStorage.getItem(USER_REREAD_STORAGE_KEY) !== null
      sessionStorage.removeItem(USER_REREAD_STORAGE_KEY)
      return due
    } catch {
      return false
    }
  }

  function initializeFromStorage(): void {
    if (isExpired(tokenExpiresAt.value)) {
      clearAuth()
      return
    }
    const stored = localStorage.getItem('user')
    if (stored === null || !token.value) return
    try {
      const parsed: unknown = JSON.parse(stored)
      if (!parsed || typeof parsed !== 'object') throw new Error('stored user is no record')
      user.value = parsed as AuthUser
    } catch {
      localStorage.removeItem('user')
      user.value = null
    }
  }

  return {
    user,
    token,
    tokenExpiresAt,
    loading,
    error,
    isTokenExpired,
    isAuthenticated,
    permissions,
    isSuperAdmin,
    hasPermission,
    login,
    logout,
    clearAuth,
    fetchUser,
    refreshUser,
    refreshToken,
    initializeFromStorage,
    rereadUserAfterReload,
    takeUserReread,
  }
})
