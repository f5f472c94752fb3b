export interface MenuEntry {
  titleKey: string
  icon: string
  to: string
  permission?: string
}

/** The sidebar menu, in order; an entry with a permission shows only when it is granted. */
export const MENU: readonly MenuEntry[] = [
  { titleKey: 'menu.dashboard', icon: 'mdi-view-dashboard-outline', to: '/' },
  { titleKey: 'menu.sales', icon: 'mdi-point-of-sale', to: '/sales', permission: 'show-Sales' },
  { titleKey: 'menu.roomOrders', icon: 'mdi-tea', to: '/room-orders', permission: 'show-RoomOrders' },
  { titleKey: 'menu.cashbox', icon: 'mdi-cash-register', to: '/cashbox', permission: 'show-Cashbox' },
  { titleKey: 'menu.stats', icon: 'mdi-chart-bar', to: '/stats/products', permission: 'view-Statistics' },
  { titleKey: 'menu.debts', icon: 'mdi-cash-clock', to: '/debts', permission: 'show-Debts' },
  { titleKey: 'menu.products', icon: 'mdi-package-variant-closed', to: '/products', permission: 'show-Products' },
  { titleKey: 'menu.rooms', icon: 'mdi-door', to: '/rooms', permission: 'show-Rooms' },
  { titleKey: 'menu.extras', icon: 'mdi-room-service-outline', to: '/extras', permission: 'show-Extras' },
  { titleKey: 'menu.users', icon: 'mdi-account-group-outline', to: '/users', permission: 'show-Users' },
  { titleKey: 'menu.roles', icon: 'mdi-shield-account-outline', to: '/roles', permission: 'show-Roles' },
  { titleKey: 'menu.telegramLogs', icon: 'mdi-send-outline', to: '/telegram/logs', permission: 'view-Telegram-Logs' },
]

export function visibleMenu(hasPermission: (name: string) => boolean): MenuEntry[] {
  return MENU.filter((entry) => !entry.permission || hasPermission(entry.permission))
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
