import type { RouteLocationNormalized, RouteLocationRaw } from 'vue-router'

declare module 'vue-router' {
  interface RouteMeta {
    /** Only false opens a route to visitors without a token. */
    requiresAuth: boolean
    permission?: string
    /** The layout the root view puts the page in; it stays mounted while this stays "default". */
    layout: 'auth' | 'default'
  }
}

export interface SignInView {
  token: string | null
  hasPermission: (name: string) => boolean
}

type Target = Pick<RouteLocationNormalized, 'name' | 'meta'>

/** true lets the navigation proceed; otherwise where to go instead. */
export function decideNavigation(signIn: SignInView, to: Target): true | RouteLocationRaw {
  const requiresAuth = to.meta.requiresAuth !== false
  const permission = to.meta.permission
  if (requiresAuth && !signIn.token) return { name: 'login' }
  if (!requiresAuth && signIn.token && to.name === 'login') return { name: 'dashboard' }
  // A refused page sends the user home without a word.
  if (permission && !signIn.hasPermission(permission)) return { name: 'dashboard' }
  return true
}

/** The part of store "auth" that the guard reads and restores. */
export interface GuardedSignIn extends SignInView {
  user: unknown
  initializeFromStorage: () => void
}

export function signInGuard(auth: GuardedSignIn, to: RouteLocationNormalized): true | RouteLocationRaw {
  if (!auth.user && auth.token) auth.initializeFromStorage()
  return decideNavigation({ token: auth.token, hasPermission: (name) => auth.hasPermission(name) }, to)
}
