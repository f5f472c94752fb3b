/** The product name and its emblem, served from the interface's root (not translated). */
export const PRODUCT_NAME = 'Velmora'
export const LOGO_URL = '/logo.png'
