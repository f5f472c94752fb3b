import { onMounted, readonly, ref, shallowRef } from 'vue'
import { useI18n } from 'vue-i18n'
import { useAppStore } from '@/core/stores/app'
import { isNativeShell as inNativeShell } from '@/core/format'
import type { UpdateInfo } from '@/core/types/update'
import type { NativeCommand } from '@/core/invoke'

// The bridge module is only needed inside the shell; load it on the first native call.
const callNative = <T>(command: NativeCommand) => import('@/core/invoke').then(({ invoke }) => invoke<T>(command, {}))

// Never shown to the user; it only tells a maintainer why nothing happened.
export const NOT_IN_SHELL = 'Updates are only available in the desktop program'

const failureText = (failure: unknown) => (failure instanceof Error ? failure.message : String(failure))

/** True when the last check offered a newer release. */
export const offersRelease = (info: UpdateInfo | null): info is UpdateInfo & { available: true } =>
  info?.available === true

/** Update check, install and the running version; every caller gets its own instance. */
export function useAppUpdater() {
  const { t } = useI18n()
  const app = useAppStore()
  const isNativeShell = ref(inNativeShell())
  const isChecking = ref(false)
  const isInstalling = ref(false)
  const updateInfo = shallowRef<UpdateInfo | null>(null)
  const error = ref<string | null>(null)
  const appVersion = ref('...')

  async function checkForUpdates(): Promise<UpdateInfo | null> {
    if (!isNativeShell.value) {
      error.value = NOT_IN_SHELL
      return null
    }
    // A click that lands before the entry shows as disabled must not start a second check.
    if (isChecking.value) return null
    isChecking.value = true
    error.value = null
    try {
      const info = await callNative<UpdateInfo>('check_for_updates')
      updateInfo.value = info
      if (offersRelease(info)) app.showToast(t('update.available', { version: info.latest_version }), 'info')
      else app.showToast(t('update.upToDate'), 'success')
      return info
    } catch (failure) {
      error.value = failureText(failure)
      app.showToast(t('update.checkError'), 'error')
      return null
    } finally {
      isChecking.value = false
    }
  }

  async function installUpdate(): Promise<boolean> {
    if (!isNativeShell.value || !offersRelease(updateInfo.value)) return false
    // The native side does not keep installs apart: never start a second one from this page.
    if (isInstalling.value) return false
    isInstalling.value = true
    error.value = null
    try {
      // A successful install ends the program, so this normally never comes back.
      await callNative('install_update')
      return true
    } catch (failure) {
      error.value = failureText(failure)
      app.showToast(t('update.installError'), 'error')
      return false
    } finally {
      isInstalling.value = false
    }
  }

  async function getAppVersion(): Promise<string> {
    if (!isNativeShell.value) return 'web'
    try {
      const version = await callNative<string>('get_app_version')
      appVersion.value = version
      return version
    } catch {
      return 'unknown'
    }
  }

  onMounted(() => {
    isNativeShell.value = inNativeShell()
    if (isNativeShell.value) void getAppVersion()
  })

  return {
    isNativeShell: readonly(isNativeShell),
    isChecking: readonly(isChecking),
    isInstalling: readonly(isInstalling),
    updateInfo: readonly(updateInfo),
    error: readonly(error),
    appVersion: readonly(appVersion),
    checkForUpdates,
    installUpdate,
    getAppVersion,
  }
}
