// Records shared by every area.
export type { TranslatedName } from '@/core/localizedName'

/** A person embedded in a record: the interface reads only the name. */
export interface PersonRef {
  id?: number
  name: string
}
