// What the viewer may do with a row of the user list: the super administrator is changed only
// by himself, and nobody deletes his own account.
import { PERMISSION, SUPER_ADMIN_ID } from '@/core/permissions'

export interface UserRowAccess {
  /** The super administrator seen by someone else: a mark instead of buttons. */
  protected: boolean
  own: boolean
  canToggle: boolean
  canEdit: boolean
  canDelete: boolean
}

export type PermissionCheck = (name: string) => boolean

export function userRowAccess(rowId: number, viewerId: number | null | undefined, can: PermissionCheck): UserRowAccess {
  const isProtected = rowId === SUPER_ADMIN_ID && viewerId !== SUPER_ADMIN_ID
  const own = viewerId !== null && viewerId !== undefined && rowId === viewerId
  const mayUpdate = !isProtected && can(PERMISSION.updateUser)
  return {
    protected: isProtected,
    own,
    canToggle: mayUpdate,
    canEdit: mayUpdate,
    canDelete: !isProtected && !own && can(PERMISSION.deleteUser),
  }
}

export function showsActionsColumn(can: PermissionCheck): boolean {
  return can(PERMISSION.updateUser) || can(PERMISSION.deleteUser)
}

/** The edit form of the super administrator is for himself only. */
export function mayOpenUserForEdit(userId: number, viewerId: number | null | undefined): boolean {
  return userId !== SUPER_ADMIN_ID || viewerId === SUPER_ADMIN_ID
}
