import type { TranslatedName } from './common'

export interface RoleSummary {
  id: number
  name?: string
  translated_name: string
}

export interface User {
  id: number
  name: string
  username: string
  phone?: string | null
  is_active: boolean
  roles: RoleSummary[]
}

/** Which keys each form sends is the form's business; the password pair is optional on edit. */
export interface UserBody {
  name: string
  username: string
  phone?: string
  password?: string
  password_confirmation?: string
  is_active: boolean
  roles: number[]
}

export interface Permission {
  id: number
  translated_name: string
  name?: string
}

export interface Role {
  id: number
  name: string
  translated_name: string
  translate: TranslatedName
  permissions: Permission[]
  users_count: number
}

export interface RoleBody {
  translate: TranslatedName
  permissions: number[]
}
