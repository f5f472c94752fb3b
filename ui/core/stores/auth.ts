import { defineStore } from 'pinia'
import { toRaw } from 'vue'
import { authApi, type AuthUser, type Credentials, type LoginAnswer } from '@/core/api/auth'
import { failureStatus } from '@/core/api/client'
import { SUPER_ADMIN_ID, userHasPermission } from '@/core/permissions'
import { router } from '@/core/router/instance'
import { SIGN_IN_STORAGE_KEYS } from '@/core/storageKeys'
import { storeErrorText } from '@/core/stores/storeAction'

/** Set, readable as a date, and at or before now. */
export function isExpired(expiresAt: string | null, now: number = Date.now()): boolean {
  if (!expiresAt) return false
  const moment = Date.parse(expiresAt)
  return !Number.isNaN(moment) && moment <= now
}

function storeUser(user: AuthUser): void {
  localStorage.setItem('user', JSON.stringify(user))
}

const useAuthState = defineStore('auth', {
  state: () => ({
    user: null as AuthUser | null,
    token: localStorage.getItem('auth_token') as string | null,
    tokenExpiresAt: localStorage.getItem('token_expires_at') as string | null,
    loading: false,
    error: null as string | null,
  }),
  getters: {
    permissions: (state): string[] => state.user?.permissions ?? [],
    isSuperAdmin: (state) => state.user?.id === SUPER_ADMIN_ID,
  },
  actions: {
    hasPermission(name: string): boolean {
      return userHasPermission(this.user, name)
    },

    async login(credentials: Credentials): Promise<LoginAnswer> {
      this.loading = true
      this.error = null
      try {
        const body = await authApi.login(credentials)
        if (body.success === true) {
          this.token = body.token
          this.user = body.user
          this.tokenExpiresAt = body.expires_at
          localStorage.setItem('auth_token', body.token)
          storeUser(body.user)
          localStorage.setItem('token_expires_at', body.expires_at)
          await router.push({ name: 'dashboard' })
        }
        return body
      } catch (failure) {
        this.error = storeErrorText(failure)
        throw failure
      } finally {
        this.loading = false
      }
    },

    async logout(): Promise<void> {
      this.loading = true
      try {
        await authApi.logout()
      } catch {
        // Signed out all the same; the global handler has shown its toast.
      } finally {
        this.clearAuth()
        this.loading = false
        await router.push({ name: 'login' })
      }
    },

    clearAuth(): void {
      this.token = null
      this.user = null
      this.tokenExpiresAt = null
      for (const key of SIGN_IN_STORAGE_KEYS) localStorage.removeItem(key)
    },

    async fetchUser(): Promise<void> {
      if (!this.token) return
      this.loading = true
      try {
        const body = await authApi.me()
        if (body.success === true) {
          this.user = body.user
          storeUser(body.user)
        }
      } catch (failure) {
        if (failureStatus(failure) === 401) await this.logout()
      } finally {
        this.loading = false
      }
    },

    async refreshUser(): Promise<boolean> {
      if (!this.token) return false
      try {
        const body = await authApi.me()
        if (body.success !== true) return false
        this.user = body.user
        storeUser(body.user)
        return true
      } catch (failure) {
        if (failureStatus(failure) === 401) await this.logout()
        return false
      }
    },

    async refreshToken(): Promise<void> {
      if (!this.token) return
      try {
        const body = await authApi.refresh()
        if (body.success === true) {
          this.token = body.token
          localStorage.setItem('auth_token', body.token)
        }
      } catch {
        await this.logout()
      }
    },

    initializeFromStorage(): void {
      if (isExpired(this.tokenExpiresAt)) {
        this.clearAuth()
        return
      }
      const stored = localStorage.getItem('user')
      if (stored === null || !this.token) return
      try {
        const parsed: unknown = JSON.parse(stored)
        if (!parsed || typeof parsed !== 'object') throw new Error('stored user is no record')
        this.user = parsed as AuthUser
      } catch {
        localStorage.removeItem('user')
        this.user = null
      }
    },
  },
})

/** Judged against the clock at each read: a getter would keep the answer of its first read. */
interface SignInClock {
  readonly isTokenExpired: boolean
  readonly isAuthenticated: boolean
}

type AuthState = ReturnType<typeof useAuthState>

function addClockMembers(store: AuthState): AuthState & SignInClock {
  const raw = toRaw(store)
  if (!Object.hasOwn(raw, 'isTokenExpired')) {
    Object.defineProperties(raw, {
      isTokenExpired: {
        enumerable: true,
        get(this: AuthState) {
          return isExpired(this.tokenExpiresAt)
        },
      },
      isAuthenticated: {
        enumerable: true,
        get(this: AuthState) {
          return Boolean(this.token && this.user) && !isExpired(this.tokenExpiresAt)
        },
      },
    })
  }
  return store as AuthState & SignInClock
}

export function useAuthStore(...args: Parameters<typeof useAuthState>): AuthState & SignInClock {
  return addClockMembers(useAuthState(...args))
}
useAuthStore.$id = useAuthState.$id
