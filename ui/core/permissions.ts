import type { AuthUser } from '@/core/api/auth'

export const SUPER_ADMIN_ID = 1

/** User 1 passes every check; anyone else needs the exact name (case matters). */
export function userHasPermission(user: Pick<AuthUser, 'id' | 'permissions'> | null | undefined, name: string): boolean {
  if (!user) return false
  if (user.id === SUPER_ADMIN_ID) return true
  return Array.isArray(user.permissions) && user.permissions.includes(name)
}
