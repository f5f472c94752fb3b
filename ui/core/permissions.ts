import type { AuthUser } from '@/core/api/auth'

export const SUPER_ADMIN_ID = 1

/** User 1 passes every check; anyone else needs the exact name (case matters). */
export function userHasPermission(user: Pick<AuthUser, 'id' | 'permissions'> | null | undefined, name: string): boolean {
  if (!user) return false
  if (user.id === SUPER_ADMIN_ID) return true
  return Array.isArray(user.permissions) && user.permissions.includes(name)
}

/** Every permission the interface checks, named once; the service's names, case and all. */
export const PERMISSION = {
  showSales: 'show-Sales',
  createSale: 'create-Sale',
  updateSale: 'update-Sale',
  cancelSale: 'cancel-Sale',
  showRoomOrders: 'show-RoomOrders',
  createRoomOrder: 'create-RoomOrder',
  openRoom: 'open-Room',
  bookRoom: 'book-Room',
  checkoutRoom: 'checkout-Room',
  showCashbox: 'show-Cashbox',
  createExpense: 'create-Expense',
  createEncashment: 'create-Encashment',
  viewStatistics: 'view-Statistics',
  showDebts: 'show-Debts',
  payDebt: 'pay-Debt',
  updateClient: 'update-Client',
  showProducts: 'show-Products',
  createProduct: 'create-Product',
  updateProduct: 'update-Product',
  deleteProduct: 'delete-Product',
  showRooms: 'show-Rooms',
  updateRoom: 'update-Room',
  showExtras: 'show-Extras',
  createExtra: 'create-Extra',
  updateExtra: 'update-Extra',
  deleteExtra: 'delete-Extra',
  showUsers: 'show-Users',
  createUser: 'create-User',
  updateUser: 'update-User',
  deleteUser: 'delete-User',
  showRoles: 'show-Roles',
  createRole: 'create-Role',
  updateRole: 'update-Role',
  deleteRole: 'delete-Role',
  viewTelegramLogs: 'view-Telegram-Logs',
  manageTelegramLogs: 'manage-Telegram-Logs',
} as const

export type PermissionName = (typeof PERMISSION)[keyof typeof PERMISSION]
