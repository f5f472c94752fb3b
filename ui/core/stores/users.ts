import { defineStore } from 'pinia'
import type { ListQuery, Pagination } from '@/core/api/client'
import { usersApi } from '@/core/api/users'
import { prependRecord, removeRecord, replaceRecord } from '@/core/stores/recordLists'
import { storeAction } from '@/core/stores/storeAction'
import { listOf, recordOf } from '@/core/records/answers'
import { markAfterCreate, markAfterList, markAfterRecord, type ReadMark } from '@/core/records/readMark'
import type { User, UserBody } from '@/core/types/users'

export const useUsersStore = defineStore('users', {
  state: () => ({
    users: [] as User[],
    currentUser: null as User | null,
    pagination: null as Pagination | null,
    /** The newest user read so far: a create whose answer is lost is looked for above it. */
    readMark: null as ReadMark | null,
    loading: false,
    error: null as string | null,
  }),
  actions: {
    fetchUsers(query?: ListQuery) {
      return storeAction(this, () => usersApi.getAll(query), (body) => {
        this.users = listOf(body.users) ?? []
        this.pagination = body.meta?.pagination ?? null
        this.readMark = markAfterList(this.readMark, this.users, this.pagination, query)
      }, { newestOf: 'list' })
    },
    fetchUser(id: number) {
      return storeAction(this, () => usersApi.getById(id), ({ user }) => {
        this.currentUser = recordOf(user)
        this.readMark = markAfterRecord(this.readMark, user)
      })
    },
    createUser(body: UserBody) {
      return storeAction(this, () => usersApi.create(body), ({ user }) => {
        prependRecord(this.users, user)
        this.readMark = markAfterCreate(this.readMark, user)
      })
    },
    updateUser(id: number, body: UserBody) {
      return storeAction(this, () => usersApi.update(id, body), ({ user }) => {
        this.currentUser = replaceRecord(this.users, user, this.currentUser)
      })
    },
    deleteUser(id: number) {
      return storeAction(this, () => usersApi.delete(id), () => {
        this.currentUser = removeRecord(this.users, id, this.currentUser)
      })
    },
    /** A quick switch in the list: `loading` stays as it is. */
    toggleActive(id: number) {
      return storeAction(this, () => usersApi.toggleActive(id), ({ user }) => {
        replaceRecord(this.users, user)
      }, { trackLoading: false })
    },
    clearCurrentUser() {
      this.currentUser = null
    },
  },
})
