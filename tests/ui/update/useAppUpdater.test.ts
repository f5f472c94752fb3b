import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h } from 'vue'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { i18n } from '@/core/i18n'
import { useAppStore } from '@/core/stores/app'
import { useAppUpdater } from '@/composables/useAppUpdater'
import type { UpdateInfo } from '@/core/types/update'
// Loaded up front so the composable's lazy import settles within one flush.
import '@/core/invoke'

type Updater = ReturnType<typeof useAppUpdater>

const UP_TO_DATE: UpdateInfo = { available: false, current_version: '1.2.2', message: 'App is up to date' }
const NEWER: UpdateInfo = { available: true, body: 'Notes', current_version: '1.2.2', date: null, latest_version: '1.2.3' }

// A bridge whose answers the test decides command by command; unknown commands never answer.
function fakeBridge() {
  const answers = new Map<string, Array<() => Promise<unknown>>>()
  const invoke = vi.fn((cmd: string, _args?: Record<string, unknown>) => {
    const next = answers.get(cmd)?.shift()
    return next ? next() : new Promise<unknown>(() => {})
  })
  return {
    invoke,
    resolve: (cmd: string, value: unknown) => answers.set(cmd, [...(answers.get(cmd) ?? []), () => Promise.resolve(value)]),
    reject: (cmd: string, text: string) => answers.set(cmd, [...(answers.get(cmd) ?? []), () => Promise.reject(text)]),
    calls: (cmd: string) => invoke.mock.calls.filter(([name]) => name === cmd),
  }
}

let bridge: ReturnType<typeof fakeBridge>

async function mountUpdater(beforeMount?: () => void): Promise<Updater> {
  let updater!: Updater
  const Host = defineComponent({
    setup() {
      updater = useAppUpdater()
      beforeMount?.()
      return () => h('div')
    },
  })
  mount(Host, { global: { plugins: [i18n] } })
  await flushPromises()
  return updater
}

const toast = () => useAppStore().toast

beforeEach(() => {
  setActivePinia(createPinia())
  i18n.global.locale.value = 'ru'
  bridge = fakeBridge()
})
afterEach(() => {
  delete window.__VELMORA_INTERNALS__
})

describe('outside the shell', () => {
  it('calls nothing, shows nothing and answers with its fixed values', async () => {
    const updater = await mountUpdater()
    expect(updater.isNativeShell.value).toBe(false)
    await expect(updater.checkForUpdates()).resolves.toBeNull()
    expect(updater.error.value).toEqual(expect.any(String))
    await expect(updater.installUpdate()).resolves.toBe(false)
    await expect(updater.getAppVersion()).resolves.toBe('web')
    expect(updater.appVersion.value).toBe('...')
    expect(updater.isChecking.value).toBe(false)
    expect(toast().show).toBe(false)
  })
})

describe('inside the shell', () => {
  beforeEach(() => {
    window.__VELMORA_INTERNALS__ = bridge
  })

  it('asks for the version when mounted and shows it as given', async () => {
    bridge.resolve('get_app_version', '1.2.2')
    const updater = await mountUpdater()
    expect(bridge.invoke.mock.calls).toEqual([['get_app_version', {}]])
    expect(updater.appVersion.value).toBe('1.2.2')
  })

  it('keeps "..." without a toast when the version cannot be read', async () => {
    bridge.reject('get_app_version', 'broken')
    const updater = await mountUpdater()
    expect(updater.appVersion.value).toBe('...')
    bridge.reject('get_app_version', 'broken')
    await expect(updater.getAppVersion()).resolves.toBe('unknown')
    expect(updater.appVersion.value).toBe('...')
    expect(toast().show).toBe(false)
  })

  it('tests for the shell again when mounted', async () => {
    delete window.__VELMORA_INTERNALS__
    bridge.resolve('get_app_version', '1.2.2')
    const updater = await mountUpdater(() => {
      window.__VELMORA_INTERNALS__ = bridge
    })
    expect(updater.isNativeShell.value).toBe(true)
    expect(updater.appVersion.value).toBe('1.2.2')
  })

  it.each([
    { name: 'no newer release', answer: UP_TO_DATE, message: 'Установлена последняя версия', type: 'success' },
    { name: 'a newer release', answer: NEWER, message: 'Доступна версия 1.2.3', type: 'info' },
  ])('a check that finds $name stores the answer and says so', async ({ answer, message, type }) => {
    const updater = await mountUpdater()
    bridge.resolve('check_for_updates', answer)
    const checking = updater.checkForUpdates()
    expect(updater.isChecking.value).toBe(true)
    await expect(checking).resolves.toEqual(answer)
    expect(bridge.calls('check_for_updates')).toEqual([['check_for_updates', {}]])
    expect(updater.isChecking.value).toBe(false)
    expect(updater.updateInfo.value).toEqual(answer)
    expect(updater.error.value).toBeNull()
    expect(toast()).toMatchObject({ show: true, message, type, timeout: 4000 })
  })

  it('a failed check keeps the earlier answer and shows only its own toast', async () => {
    const updater = await mountUpdater()
    bridge.resolve('check_for_updates', NEWER)
    await updater.checkForUpdates()
    bridge.reject('check_for_updates', 'Failed to check: Could not fetch a valid release JSON from the remote')
    await expect(updater.checkForUpdates()).resolves.toBeNull()
    expect(updater.error.value).toBe('Failed to check: Could not fetch a valid release JSON from the remote')
    expect(updater.updateInfo.value).toEqual(NEWER)
    expect(updater.isChecking.value).toBe(false)
    expect(toast()).toMatchObject({ message: 'Ошибка проверки обновлений', type: 'error' })
  })

  it('a second check while one runs sends nothing', async () => {
    const updater = await mountUpdater()
    void updater.checkForUpdates()
    await expect(updater.checkForUpdates()).resolves.toBeNull()
    await flushPromises()
    expect(bridge.calls('check_for_updates')).toHaveLength(1)
  })

  it.each([
    { name: 'before any check', answer: null },
    { name: 'after a check that found nothing', answer: UP_TO_DATE },
  ])('install $name returns false and calls nothing', async ({ answer }) => {
    const updater = await mountUpdater()
    if (answer) {
      bridge.resolve('check_for_updates', answer)
      await updater.checkForUpdates()
    }
    useAppStore().hideToast()
    await expect(updater.installUpdate()).resolves.toBe(false)
    expect(bridge.calls('install_update')).toEqual([])
    expect(updater.isInstalling.value).toBe(false)
    expect(toast().show).toBe(false)
  })

  describe('after a check that offers a release', () => {
    let updater: Updater
    beforeEach(async () => {
      updater = await mountUpdater()
      bridge.resolve('check_for_updates', NEWER)
      await updater.checkForUpdates()
    })

    it('stays installing while the install runs and never starts a second one', async () => {
      void updater.installUpdate()
      expect(updater.isInstalling.value).toBe(true)
      await expect(updater.installUpdate()).resolves.toBe(false)
      await flushPromises()
      expect(bridge.calls('install_update')).toEqual([['install_update', {}]])
      expect(updater.isInstalling.value).toBe(true)
    })

    it('a failed install is told, can be tried again and still offers the same release', async () => {
      bridge.reject('install_update', 'Download failed: signature does not match')
      await expect(updater.installUpdate()).resolves.toBe(false)
      expect(updater.error.value).toBe('Download failed: signature does not match')
      expect(updater.isInstalling.value).toBe(false)
      expect(updater.updateInfo.value).toEqual(NEWER)
      expect(toast()).toMatchObject({ message: 'Ошибка установки', type: 'error' })
      bridge.resolve('install_update', null)
      await expect(updater.installUpdate()).resolves.toBe(true)
      expect(updater.error.value).toBeNull()
      expect(bridge.calls('install_update')).toHaveLength(2)
    })
  })

  it('every instance has its own state', async () => {
    const header = await mountUpdater()
    const sidebar = await mountUpdater()
    bridge.resolve('check_for_updates', NEWER)
    void header.checkForUpdates()
    expect(sidebar.isChecking.value).toBe(false)
    await flushPromises()
    expect(sidebar.updateInfo.value).toBeNull()
  })
})
