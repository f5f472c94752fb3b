import { invalid } from '../envelope.js'
import { closeSession, languageOf, openSession, permissionsOf } from '../sessions.js'
import { fieldErrors, rejectInvalid } from './shared/fields.js'
import { presentRole } from './roles.js'

const WRONG_CREDENTIALS = {
  ru: 'Неверный логин или пароль',
  uz_latin: "Login yoki parol noto'g'ri",
  uz_cyrillic: 'Логин ёки парол нотўғри',
}

/** The signed-in user as the interface reads it. */
export function authUser(db, user, headers) {
  const roles = (db.roles ?? []).filter((role) => user.role_ids.includes(role.id)).map((role) => presentRole(role, headers))
  return {
    id: user.id,
    name: user.name,
    username: user.username,
    permissions: permissionsOf(db, user),
    roles: roles.map(({ name, translated_name }) => ({ name, translated_name })),
  }
}

export function routes(route) {
  route('POST', '/v1/auth/login', ({ db, body, headers }) => {
    rejectInvalid(fieldErrors(body, { texts: ['username', 'password'] }))
    const user = db.users.find((u) => u.username === body.username && u.password === body.password && u.is_active)
    if (!user) {
      const message = WRONG_CREDENTIALS[languageOf(headers)]
      throw invalid({ username: [message] }, message)
    }
    const session = openSession(db, user.id)
    return { success: true, token: session.token, user: authUser(db, user, headers), expires_at: session.expiresAt }
  }, { public: true })

  route('POST', '/v1/auth/logout', ({ db, headers }) => {
    closeSession(db, headers)
    return { success: true, message: 'Logged out' }
  })

  route('GET', '/v1/auth/me', ({ db, user, headers }) => ({ success: true, user: authUser(db, user, headers) }))

  route('POST', '/v1/auth/refresh', ({ db, user, headers }) => {
    closeSession(db, headers)
    return { success: true, token: openSession(db, user.id).token }
  })
}
