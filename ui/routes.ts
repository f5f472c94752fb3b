import type { RouteRecordRaw } from 'vue-router'
import { PERMISSION } from '@/core/permissions'

/**
 * Every page of the interface, in matching order. A page joins with its own entry:
 * its path, name, lazily loaded page module and, when it is gated, its permission.
 * Every route but the sign-in page has `requiresAuth` true and layout "default".
 */
export const routes: RouteRecordRaw[] = [
  {
    path: '/login',
    name: 'login',
    component: () => import('@/pages/auth/LoginPage.vue'),
    meta: { requiresAuth: false, layout: 'auth' },
  },
  {
    path: '/',
    name: 'dashboard',
    component: () => import('@/pages/dashboard/DashboardPage.vue'),
    meta: { requiresAuth: true, layout: 'default' },
  },
  {
    path: '/users',
    name: 'users',
    component: () => import('@/pages/users/UsersListPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.showUsers, layout: 'default' },
  },
  {
    path: '/users/create',
    name: 'users.create',
    component: () => import('@/pages/users/UserCreatePage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.createUser, layout: 'default' },
  },
  {
    path: '/users/:id/edit',
    name: 'users.edit',
    component: () => import('@/pages/users/UserEditPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.updateUser, layout: 'default' },
  },
  {
    path: '/roles',
    name: 'roles',
    component: () => import('@/pages/roles/RolesListPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.showRoles, layout: 'default' },
  },
  {
    path: '/roles/create',
    name: 'roles.create',
    component: () => import('@/pages/roles/RoleCreatePage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.createRole, layout: 'default' },
  },
  {
    path: '/roles/:id/edit',
    name: 'roles.edit',
    component: () => import('@/pages/roles/RoleEditPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.updateRole, layout: 'default' },
  },
  {
    path: '/products',
    name: 'products',
    component: () => import('@/pages/products/ProductsListPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.showProducts, layout: 'default' },
  },
  {
    path: '/products/create',
    name: 'products.create',
    component: () => import('@/pages/products/ProductCreatePage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.createProduct, layout: 'default' },
  },
  {
    path: '/products/:id/edit',
    name: 'products.edit',
    component: () => import('@/pages/products/ProductEditPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.updateProduct, layout: 'default' },
  },
  {
    path: '/extras',
    name: 'extras',
    component: () => import('@/pages/extras/ExtrasListPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.showExtras, layout: 'default' },
  },
  {
    path: '/extras/create',
    name: 'extras.create',
    component: () => import('@/pages/extras/ExtraCreatePage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.createExtra, layout: 'default' },
  },
  {
    path: '/extras/:id/edit',
    name: 'extras.edit',
    component: () => import('@/pages/extras/ExtraEditPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.updateExtra, layout: 'default' },
  },
  {
    path: '/rooms',
    name: 'rooms',
    component: () => import('@/pages/rooms/RoomsListPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.showRooms, layout: 'default' },
  },
  {
    path: '/telegram/logs',
    name: 'telegram.logs',
    component: () => import('@/pages/telegram/TelegramLogsPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.viewTelegramLogs, layout: 'default' },
  },
  {
    path: '/telegram/logs/:id',
    name: 'telegram.logs.view',
    component: () => import('@/pages/telegram/TelegramLogViewPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.viewTelegramLogs, layout: 'default' },
  },
  {
    path: '/sales',
    name: 'sales',
    component: () => import('@/pages/sales/list/SalesListPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.showSales, layout: 'default' },
  },
  {
    path: '/sales/create',
    name: 'sales.create',
    component: () => import('@/pages/sales/counter/SaleCreatePage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.createSale, layout: 'default' },
    // The catalogue is asked for before the page's module loads and mounts; the page takes the answer.
    beforeEnter: async () => {
      const { useProductsStore } = await import('@/core/stores/products')
      useProductsStore().askSaleCatalogueEarly()
    },
  },
  {
    path: '/sales/:id',
    name: 'sales.view',
    component: () => import('@/pages/sales/view/SaleViewPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.showSales, layout: 'default' },
  },
  {
    path: '/stats/products',
    name: 'stats.products',
    component: () => import('@/pages/stats/ProductStatsPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.viewStatistics, layout: 'default' },
  },
  {
    path: '/cashbox',
    name: 'cashbox',
    component: () => import('@/pages/cashbox/CashboxPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.showCashbox, layout: 'default' },
  },
  {
    path: '/room-orders',
    name: 'room-orders',
    component: () => import('@/pages/room-orders/board/RoomOrdersPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.showRoomOrders, layout: 'default' },
  },
  {
    path: '/debts',
    name: 'debts.list',
    component: () => import('@/pages/debts/DebtsListPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.showDebts, layout: 'default' },
  },
  {
    path: '/debts/:id',
    name: 'debts.view',
    component: () => import('@/pages/debts/DebtViewPage.vue'),
    meta: { requiresAuth: true, permission: PERMISSION.showDebts, layout: 'default' },
  },
  // Any other address: the dashboard, or without a token the sign-in page (the guard).
  { path: '/:pathMatch(.*)*', redirect: '/' },
]
