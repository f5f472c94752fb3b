import { router } from '@/core/router/instance'
import { signInGuard } from '@/core/router/guard'
import { useAuthStore } from '@/core/stores/auth'

// The guard is handed the store here, so neither the guard nor the store needs the other's module.
router.beforeEach((to) => signInGuard(useAuthStore(), to))

export { router }
