import { defineStore } from 'pinia'
import type { ListQuery, Pagination } from '@/core/api/client'
import { permissionsApi } from '@/core/api/permissions'
import { rolesApi } from '@/core/api/roles'
import { prependRecord, removeRecord, replaceRecord } from '@/core/stores/recordLists'
import { storeAction } from '@/core/stores/storeAction'
import { listOf, recordOf } from '@/core/records/answers'
import { markAfterCreate, markAfterList, markAfterRecord, markAfterWholeList, type ReadMark } from '@/core/records/readMark'
import type { Permission, Role, RoleBody } from '@/core/types/users'

export const useRolesStore = defineStore('roles', {
  state: () => ({
    roles: [] as Role[],
    /** Every role, for choosing a user's roles. */
    allRoles: [] as Role[],
    currentRole: null as Role | null,
    permissions: [] as Permission[],
    pagination: null as Pagination | null,
    /** The newest role read so far: a create whose answer is lost is looked for above it. */
    readMark: null as ReadMark | null,
    loading: false,
    error: null as string | null,
  }),
  actions: {
    fetchRoles(query?: ListQuery) {
      return storeAction(this, () => rolesApi.getAll(query), (body) => {
        this.roles = listOf(body.roles) ?? []
        this.pagination = body.meta?.pagination ?? null
        this.readMark = markAfterList(this.readMark, this.roles, this.pagination, query)
      }, { newestOf: 'list' })
    },
    /** Loaded beside a user form's own requests: `loading` stays as it is. */
    fetchAllRoles() {
      return storeAction(this, () => rolesApi.getAllForDropdown(), ({ roles }) => {
        this.allRoles = listOf(roles) ?? []
        this.readMark = markAfterWholeList(this.readMark, this.allRoles)
      }, { trackLoading: false })
    },
    fetchRole(id: number) {
      return storeAction(this, () => rolesApi.getById(id), ({ role }) => {
        this.currentRole = recordOf(role)
        this.readMark = markAfterRecord(this.readMark, role)
      })
    },
    fetchPermissions() {
      return storeAction(this, () => permissionsApi.getAll(), ({ permissions }) => {
        this.permissions = listOf(permissions) ?? []
      })
    },
    createRole(body: RoleBody) {
      return storeAction(this, () => rolesApi.create(body), ({ role }) => {
        prependRecord(this.roles, role)
        this.readMark = markAfterCreate(this.readMark, role)
      })
    },
    updateRole(id: number, body: RoleBody) {
      return storeAction(this, () => rolesApi.update(id, body), ({ role }) => {
        this.currentRole = replaceRecord(this.roles, role, this.currentRole)
      })
    },
    deleteRole(id: number) {
      return storeAction(this, () => rolesApi.delete(id), () => {
        this.currentRole = removeRecord(this.roles, id, this.currentRole)
      })
    },
    clearCurrentRole() {
      this.currentRole = null
    },
  },
})
