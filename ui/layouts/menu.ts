export interface MenuEntry {
  titleKey: string
  icon: string
  /** the path of a page of the route table */
  to: string
}

/** The permission of the page at a path, as the route table gates it; none for an open page. */
export type PagePermission = (to: string) => string | undefined

/** The sidebar menu, in order; an entry shows only when its page's permission is granted. */
export const MENU: readonly MenuEntry[] = [
  { titleKey: 'menu.dashboard', icon: 'mdi-view-dashboard-outline', to: '/' },
  { titleKey: 'menu.sales', icon: 'mdi-point-of-sale', to: '/sales' },
  { titleKey: 'menu.roomOrders', icon: 'mdi-tea', to: '/room-orders' },
  { titleKey: 'menu.cashbox', icon: 'mdi-cash-register', to: '/cashbox' },
  { titleKey: 'menu.stats', icon: 'mdi-chart-bar', to: '/stats/products' },
  { titleKey: 'menu.debts', icon: 'mdi-cash-clock', to: '/debts' },
  { titleKey: 'menu.products', icon: 'mdi-package-variant-closed', to: '/products' },
  { titleKey: 'menu.rooms', icon: 'mdi-door', to: '/rooms' },
  { titleKey: 'menu.extras', icon: 'mdi-room-service-outline', to: '/extras' },
  { titleKey: 'menu.users', icon: 'mdi-account-group-outline', to: '/users' },
  { titleKey: 'menu.roles', icon: 'mdi-shield-account-outline', to: '/roles' },
  { titleKey: 'menu.telegramLogs', icon: 'mdi-send-outline', to: '/telegram/logs' },
]

export function visibleMenu(hasPermission: (name: string) => boolean, permissionOf: PagePermission): MenuEntry[] {
  return MENU.filter((entry) => {
    const permission = permissionOf(entry.to)
    return !permission || hasPermission(permission)
  })
}

/** First letter of each blank-separated word, at most two, in capitals; "?" without a name. */
export function initials(name: string | null | undefined): string {
  const words = (name ?? '').split(/\s+/).filter(Boolean)
  if (words.length === 0) return '?'
  return words
    .slice(0, 2)
    .map((word) => word[0])
    .join('')
    .toUpperCase()
}

/** The first two characters of the name, in capitals. */
export function leadingLetters(name: string | null | undefined): string {
  return (name ?? '').slice(0, 2).toUpperCase()
}
