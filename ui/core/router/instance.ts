import { createRouter, createWebHistory } from 'vue-router'
import { routes } from '@/core/router/routes'

/** The one router of the interface, without its guard: stores that navigate import this. */
export const router = createRouter({
  history: createWebHistory('/'),
  routes,
})
