import { list } from '../envelope.js'

// Passwords of the seeded users are test fixtures of this stand-in, shown by demo.sh.
export const SEEDED_USERS = [
  { id: 1, name: 'Admin Adminov', username: 'admin', password: 'admin123', phone: '+998901234567', is_active: true, role_ids: [1] },
  { id: 2, name: 'Kamola Karimova', username: 'cashier', password: 'cashier123', phone: '+998901112233', is_active: true, role_ids: [2] },
  { id: 3, name: 'Rustam Mirzaev', username: 'manager', password: 'manager123', phone: '+998909998877', is_active: true, role_ids: [3] },
]

export function seed(db) {
  db.users = SEEDED_USERS.map((user) => ({ ...user, role_ids: [...user.role_ids] }))
}

export function routes(route) {
  route('GET', '/v1/users', ({ db, query }) => {
    const answer = list(db.users, query, 'users')
    answer.users = answer.users.map(({ password, ...user }) => user)
    return answer
  }, { permission: 'show-Users' })
}
