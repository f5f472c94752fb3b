// Bearer tokens of signed-in users, kept in the db so a reset signs everyone out.
import { randomBytes } from 'node:crypto'

export const TOKEN_LIFETIME_MS = 24 * 60 * 60 * 1000

export function languageOf(headers) {
  const value = headers['accept-language']
  return value === 'uz_latin' || value === 'uz_cyrillic' ? value : 'ru'
}

export function openSession(db, userId) {
  db.sessions ??= new Map()
  const token = randomBytes(24).toString('hex')
  const expiresAt = new Date(Date.now() + TOKEN_LIFETIME_MS).toISOString()
  db.sessions.set(token, { userId, expiresAt })
  return { token, expiresAt }
}

export function bearerToken(headers) {
  const match = /^Bearer (.+)$/.exec(headers.authorization ?? '')
  return match ? match[1] : null
}

export function closeSession(db, headers) {
  const token = bearerToken(headers)
  if (token) db.sessions?.delete(token)
}

export function userForRequest(db, headers) {
  const token = bearerToken(headers)
  const session = token ? db.sessions?.get(token) : undefined
  if (!session || Date.parse(session.expiresAt) <= Date.now()) return null
  return db.users?.find((user) => user.id === session.userId && user.is_active) ?? null
}

export function permissionsOf(db, user) {
  const roles = (db.roles ?? []).filter((role) => user.role_ids.includes(role.id))
  return [...new Set(roles.flatMap((role) => role.permissions))]
}
