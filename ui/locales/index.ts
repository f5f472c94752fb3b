import ru, { type MessageSchema } from './ru'
import uz_latin from './uz_latin'
import uz_cyrillic from './uz_cyrillic'

export type { MessageSchema }

/** The three catalogues under their locale codes. */
export const messages: Record<'ru' | 'uz_latin' | 'uz_cyrillic', MessageSchema> = { ru, uz_latin, uz_cyrillic }
