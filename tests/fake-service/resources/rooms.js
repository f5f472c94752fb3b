import { findById } from '../envelope.js'
import { languageOf, pick } from './shared/fields.js'

const present = (room, lang) => ({ id: room.id, name: pick(room.name, lang), name_translations: { ...room.name }, is_active: room.is_active })

export function routes(route) {
  route('GET', '/v1/rooms', ({ db, headers }) => ({ success: true, rooms: db.rooms.map((room) => present(room, languageOf(headers))) }))

  route('PATCH', '/v1/rooms/:id/toggle-active', ({ db, params, headers }) => {
    const room = findById(db.rooms, params.id)
    room.is_active = !room.is_active
    return { success: true, room: present(room, languageOf(headers)), message: 'Room updated' }
  }, { permission: 'update-Room' })
}
