/** Local storage keys of the sign-in; removed together on sign-out and on any 401 answer. */
export const SIGN_IN_STORAGE_KEYS = ['auth_token', 'user', 'token_expires_at'] as const

/** The installation's language choice; nothing removes it. */
export const LOCALE_STORAGE_KEY = 'locale'
