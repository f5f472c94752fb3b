import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { i18n } from '@/core/i18n'
import { localizedName } from '@/core/localizedName'
import { numberFormatTag } from '@/core/vuetify'
import { useAppStore } from '@/core/stores/app'
import { createMemoryHistory, createRouter } from 'vue-router'
import { MENU, initials, leadingLetters, visibleMenu } from '@/layouts/menu'
import { routes } from '@/routes'
import { DASHBOARD_CARDS, loadCounts, totalOf } from '@/pages/dashboard/dashboardCards'
import { userHasPermission } from '@/core/permissions'

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
  i18n.global.locale.value = 'ru'
})

describe('menu', () => {
  const router = createRouter({ history: createMemoryHistory(), routes })
  const pagePermission = (to: string) => router.resolve(to).meta.permission

  // A path the route table does not hold would fall to the catch-all, which has no permission.
  it('every entry opens a page of the route table, under its permission', () => {
    for (const entry of MENU) expect(router.resolve(entry.to).name, entry.to).toBeTypeOf('string')
    expect(MENU.map((entry) => pagePermission(entry.to))).toEqual([
      undefined,
      'show-Sales',
      'show-RoomOrders',
      'show-Cashbox',
      'view-Statistics',
      'show-Debts',
      'show-Products',
      'show-Rooms',
      'show-Extras',
      'show-Users',
      'show-Roles',
      'view-Telegram-Logs',
    ])
  })

  it.each([
    ['user 1 with no permissions', { id: 1, permissions: [] }, 12],
    ['a user without any menu permission', { id: 5, permissions: ['pay-Debt'] }, 1],
    ['a cashier', { id: 5, permissions: ['show-Sales', 'create-Sale'] }, 2],
  ])('%s sees %i entries', (_name, user, count) => {
    const entries = visibleMenu((name) => userHasPermission(user, name), pagePermission)
    expect(entries).toHaveLength(count)
    expect(entries[0].to).toBe('/')
  })

  it.each([
    ['Admin Adminov', 'AA', 'AD'],
    ['ali vali sami', 'AV', 'AL'],
    ['Ōzod', 'Ō', 'ŌZ'],
    ['  spaced   out ', 'SO', '  '],
    ['', '?', ''],
    [undefined, '?', ''],
  ])('%j gives header initials %j and avatar letters %j', (name, header, avatar) => {
    expect(initials(name)).toBe(header)
    expect(leadingLetters(name)).toBe(avatar)
  })
})

describe('localizedName', () => {
  const plov = { name: 'plain', name_translations: { ru: 'Плов', uz_latin: '', uz_cyrillic: 'Палов' } }
  it.each([
    ['ru', plov, 'Плов'],
    ['uz_latin', plov, 'Плов'],
    ['uz_cyrillic', plov, 'Палов'],
    ['uz_cyrillic', { name: 'Choy' }, 'Choy'],
    ['ru', { extra_name: 'Music', name: 'x' }, 'Music'],
    ['ru', { extra_name_translations: { ru: 'Музыка', uz_latin: 'Musiqa', uz_cyrillic: '' } }, 'Музыка'],
    ['ru', { name_translations: { ru: '', uz_latin: 'x', uz_cyrillic: 'y' } }, ''],
  ])('under %s gives %j', (code, record, name) => {
    i18n.global.locale.value = code as 'ru'
    expect(localizedName(record as never)).toBe(name)
  })

  it('gives the caller’s text for a missing record', () => {
    expect(localizedName(null)).toBe('')
    expect(localizedName(undefined, '-')).toBe('-')
  })
})

describe('store app', () => {
  it('replaces the whole toast and hides it keeping the rest', () => {
    const app = useAppStore()
    app.showToast('one')
    expect(app.toast).toEqual({ show: true, message: 'one', type: 'info', timeout: 4000 })
    app.showToast('two\nlines', 'error', 6000)
    app.hideToast()
    expect(app.toast).toEqual({ show: false, message: 'two\nlines', type: 'error', timeout: 6000 })
  })

  it('stores the language choice and nothing else', () => {
    const app = useAppStore()
    expect(app.locale).toBe('ru')
    expect(app.localeOptions.map((o) => o.value)).toEqual(['ru', 'uz_latin', 'uz_cyrillic'])
    app.setLocale('uz_latin')
    expect(localStorage.getItem('locale')).toBe('uz_latin')
    expect(app.sidebarOpen).toBe(true)
    app.toggleSidebar()
    expect(app.sidebarOpen).toBe(false)
    expect(Object.keys(localStorage)).toEqual(['locale'])
  })
})

describe('number formatting tags of the kit', () => {
  it.each([
    ['ru', 'ru'],
    ['uz_latin', 'uz-Latn'],
    ['uz_cyrillic', 'uz-Cyrl'],
    ['en', 'en'],
    ['not_a_tag!', 'ru'],
  ])('%s formats under %s', (code, tag) => {
    expect(numberFormatTag(code)).toBe(tag)
    expect(() => new Intl.NumberFormat(numberFormatTag(code)).format(15)).not.toThrow()
  })
})

describe('dashboard counts', () => {
  it('reads meta.pagination.total, 0 when it is missing', () => {
    expect(totalOf({ success: true, meta: { pagination: { total: 12 } } })).toBe(12)
    expect(totalOf({ success: true })).toBe(0)
  })

  it('sends nothing without a permitted card', async () => {
    const set = vi.fn()
    await loadCounts([], set)
    expect(set).not.toHaveBeenCalled()
  })

  it('ends loading at the first failure while the other counts still arrive', async () => {
    let releaseRoles!: () => void
    const cards = [
      { ...DASHBOARD_CARDS[0], count: () => Promise.reject(new Error('down')) },
      { ...DASHBOARD_CARDS[1], count: () => new Promise<never>((resolve) => (releaseRoles = () => resolve({ success: true, meta: { pagination: { total: 4 } } } as never))) },
    ]
    const set = vi.fn()
    await loadCounts(cards, set)
    expect(set).not.toHaveBeenCalled()
    releaseRoles()
    await new Promise((resolve) => setTimeout(resolve))
    expect(set).toHaveBeenCalledWith('roles', 4)
  })
})
