// The role form's values, when it may be saved, and how a role's permissions are summed up in the list.
import type { TranslatedName } from '@/core/types/common'
import type { Permission, Role, RoleBody } from '@/core/types/users'
import { sameIds, sameText } from '@/composables/createdRecord'

export interface RoleForm {
  translate: TranslatedName
  permissions: number[]
}

/** The role that keeps the whole system reachable is never offered for deletion. */
export const UNDELETABLE_ROLE = 'Super Admin'

export const SHOWN_PERMISSIONS = 3

export function emptyRoleForm(): RoleForm {
  return { translate: { ru: '', uz_latin: '', uz_cyrillic: '' }, permissions: [] }
}

/** A copy: editing the form must not touch the fetched role. */
export function roleFormFrom(role: Role): RoleForm {
  const translate: Partial<TranslatedName> = role.translate ?? {}
  return {
    translate: { ru: translate.ru ?? '', uz_latin: translate.uz_latin ?? '', uz_cyrillic: translate.uz_cyrillic ?? '' },
    permissions: (role.permissions ?? []).map((permission) => permission.id),
  }
}

/** Only the Russian name is required here; the service requires the others if it wants them. */
export function canSaveRole(form: RoleForm): boolean {
  return form.translate.ru.trim() !== ''
}

/** The names that keep the form from being saved, for their message once a save was tried. */
export function missingRoleNames(form: RoleForm): { ru: boolean } {
  return { ru: form.translate.ru.trim() === '' }
}

export function roleBody(form: RoleForm): RoleBody {
  return { translate: { ...form.translate }, permissions: [...form.permissions] }
}

export function withPermission(ids: number[], id: number, ticked: boolean): number[] {
  const rest = ids.filter((other) => other !== id)
  return ticked ? [...rest, id] : rest
}

export function mayDeleteRole(role: Pick<Role, 'name'>): boolean {
  return role.name !== UNDELETABLE_ROLE
}

/** The first permissions as chips, and how many more the "+" chip counts. */
export function permissionSummary(permissions: Permission[] | undefined): { shown: Permission[]; more: number } {
  const all = permissions ?? []
  return { shown: all.slice(0, SHOWN_PERMISSIONS), more: Math.max(0, all.length - SHOWN_PERMISSIONS) }
}

/** A role of the service that holds what a create sent: its three names and its permissions. */
export function holdsRole(role: Role, body: RoleBody): boolean {
  const names: Partial<TranslatedName> = role.translate ?? {}
  return (
    sameText(names.ru, body.translate.ru) &&
    sameText(names.uz_latin, body.translate.uz_latin) &&
    sameText(names.uz_cyrillic, body.translate.uz_cyrillic) &&
    sameIds((role.permissions ?? []).map((permission) => permission.id), body.permissions)
  )
}
