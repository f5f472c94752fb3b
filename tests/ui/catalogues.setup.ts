// The interface loads a language's catalogue when it is chosen; unit tests switch
// `i18n.global.locale` directly, so every catalogue is there from the start (in jsdom tests:
// the interface needs the web view's storage).
if (typeof localStorage !== 'undefined') {
  const { LOCALE_CODES, loadLanguage } = await import('@/core/i18n')
  await Promise.all(LOCALE_CODES.map(loadLanguage))
}
export {}
