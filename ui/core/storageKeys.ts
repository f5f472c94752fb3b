/** Local storage keys of the sign-in; removed together on sign-out and on any 401 answer. */
export const SIGN_IN_STORAGE_KEYS = ['auth_token', 'user', 'token_expires_at'] as const

/** The installation's language choice; nothing removes it. */
export const LOCALE_STORAGE_KEY = 'locale'

/**
 * Session storage (the web view's, kept across the language switch's reload, gone with the
 * program): the counter's unfinished cart, with the user it belongs to; removed
 * at sign-out.
 */
export const COUNTER_STORAGE_KEY = 'counter'

/**
 * Session storage: set by the language switch just before its reload, so that the user restored
 * from storage after it, whose roles are named in the old language, is read again; taken once.
 */
export const USER_REREAD_STORAGE_KEY = 'user_reread'

/**
 * Local storage: the newest sales this device made, whose kitchen ticket went out; kept across
 * restarts and sign-outs, so a sale read back after either is never cooked twice.
 */
export const KITCHEN_SENT_STORAGE_KEY = 'kitchen_sent'

/**
 * Local storage: the changes whose outcome is not known yet, by their user and the screen that
 * sent them, so that a screen left and entered again (or reloaded, or after a restart or the next
 * sign-in of that user) reads them back before anything is sent again; kept until settled.
 */
export const UNSETTLED_CHANGES_STORAGE_KEY = 'unsettled_changes'
