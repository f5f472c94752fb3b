import type { RouteRecordRaw } from 'vue-router'

declare module 'vue-router' {
  interface RouteMeta {
    /** Only false opens a route to visitors without a token. */
    requiresAuth: boolean
    permission?: string
    /** Descriptive only: each page draws its own layout. */
    layout: 'auth' | 'default'
  }
}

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
    path: '/sales',
    name: 'sales',
    component: () => import('@/pages/sales/SalesListPage.vue'),
    meta: { requiresAuth: true, permission: 'show-Sales', layout: 'default' },
  },
  {
    path: '/sales/create',
    name: 'sales.create',
    component: () => import('@/pages/sales/SaleCreatePage.vue'),
    meta: { requiresAuth: true, permission: 'create-Sale', layout: 'default' },
  },
  {
    path: '/cashbox',
    name: 'cashbox',
    component: () => import('@/pages/cashbox/CashboxPage.vue'),
    meta: { requiresAuth: true, permission: 'show-Cashbox', layout: 'default' },
  },
  {
    path: '/debts',
    name: 'debts.list',
    component: () => import('@/pages/debts/DebtsListPage.vue'),
    meta: { requiresAuth: true, permission: 'show-Debts', layout: 'default' },
  },
  {
    path: '/debts/:id',
    name: 'debts.view',
    component: () => import('@/pages/debts/DebtViewPage.vue'),
    meta: { requiresAuth: true, permission: 'show-Debts', layout: 'default' },
  },
  // Any other address: the dashboard, or without a token the sign-in page (the guard).
  { path: '/:pathMatch(.*)*', redirect: '/' },
]
