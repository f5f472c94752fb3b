import { productsApi } from '@/core/api/products'
import { rolesApi } from '@/core/api/roles'
import { usersApi } from '@/core/api/users'
import type { ApiResponse } from '@/core/api/client'
import { PERMISSION, type PermissionName } from '@/core/permissions'

export type CountKey = 'users' | 'roles' | 'products'

export interface DashboardCard {
  key: CountKey
  permission: PermissionName
  titleKey: string
  icon: string
  gradient: [string, string]
  iconBackground: string
  count: () => Promise<ApiResponse>
}

/** The cards in order; each shows only with its permission. */
export const DASHBOARD_CARDS: readonly DashboardCard[] = [
  {
    key: 'users',
    permission: PERMISSION.showUsers,
    titleKey: 'dashboard.stats.users',
    icon: 'mdi-account-group-outline',
    gradient: ['#DC2626', '#EF4444'],
    iconBackground: 'rgba(220, 38, 38, 0.12)',
    count: () => usersApi.getAll({ per_page: 1 }),
  },
  {
    key: 'roles',
    permission: PERMISSION.showRoles,
    titleKey: 'dashboard.stats.roles',
    icon: 'mdi-shield-account-outline',
    gradient: ['#D97706', '#F59E0B'],
    iconBackground: 'rgba(217, 119, 6, 0.12)',
    count: () => rolesApi.getAll({ per_page: 1 }),
  },
  {
    key: 'products',
    permission: PERMISSION.showProducts,
    titleKey: 'dashboard.stats.products',
    icon: 'mdi-package-variant-closed',
    gradient: ['#7C3AED', '#A78BFA'],
    iconBackground: 'rgba(124, 58, 237, 0.12)',
    count: () => productsApi.getAll({ per_page: 1 }),
  },
]

export function totalOf(body: ApiResponse): number {
  const total = body?.meta?.pagination?.total
  return typeof total === 'number' ? total : 0
}

/**
 * Starts every permitted count at once; each count is set as its answer arrives. Resolves when
 * all have ended or as soon as one fails (a failed count stays 0).
 */
export function loadCounts(
  permitted: readonly DashboardCard[],
  setCount: (key: CountKey, value: number) => void,
): Promise<void> {
  const requests = permitted.map((card) => card.count().then((body) => setCount(card.key, totalOf(body))))
  // One failure ends the loading state; the global handler has shown its toast.
  return Promise.all(requests).then(
    () => undefined,
    () => undefined,
  )
}
