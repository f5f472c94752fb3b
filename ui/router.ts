// The router put together: the route table, the sign-in guard, and the navigation the sign-in
// store is handed, so that neither the guard nor the store needs the route table's module.
import { createRouter, createWebHistory } from 'vue-router'
import { signInGuard } from '@/core/router/guard'
import { handSignInNavigation, useAuthStore } from '@/core/stores/auth'
import { routes } from '@/routes'

export const router = createRouter({
  history: createWebHistory('/'),
  routes,
})

router.beforeEach((to) => signInGuard(useAuthStore(), to))
handSignInNavigation((page) => router.push({ name: page }))
