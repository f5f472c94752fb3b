import { beforeEach, describe, expect, it, vi } from 'vitest'

// A fresh copy of the catalogue module, as the interface starts with what storage holds.
async function startWith(stored: string | null) {
  localStorage.clear()
  if (stored !== null) localStorage.setItem('locale', stored)
  vi.resetModules()
  const module = await import('@/core/i18n')
  await module.startLanguage
  return module
}

beforeEach(() => vi.restoreAllMocks())

describe('catalogues load when their language is used', () => {
  it.each([
    [null, 'ru', 'Вход в систему'],
    ['uz_cyrillic', 'uz_cyrillic', 'Тизимга кириш'],
    ['uz_latin', 'uz_latin', 'Tizimga kirish'],
    // A code without a catalogue shows the Russian texts, as the fallback.
    ['de', 'ru', 'Вход в систему'],
  ])('stored %s: only %s is loaded at start', async (stored, loaded, title) => {
    const { i18n } = await startWith(stored)
    expect(i18n.global.availableLocales).toEqual([loaded])
    expect(i18n.global.t('auth.loginTitle')).toBe(title)
  })

  it('a chosen language joins the loaded ones, and its texts show once switched to', async () => {
    const { i18n, loadLanguage } = await startWith('ru')
    await Promise.all([loadLanguage('uz_latin'), loadLanguage('uz_latin')])
    expect(i18n.global.availableLocales.sort()).toEqual(['ru', 'uz_latin'])
    i18n.global.locale.value = 'uz_latin'
    expect(i18n.global.t('common.noData')).toBe("Ma'lumot yo'q")
  })
})
