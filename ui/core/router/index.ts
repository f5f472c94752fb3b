import { createRouter, createWebHistory } from 'vue-router'
import { routes } from '@/core/router/routes'
import { signInGuard } from '@/core/router/guard'

export const router = createRouter({
  history: createWebHistory('/'),
  routes,
})

router.beforeEach(signInGuard)
