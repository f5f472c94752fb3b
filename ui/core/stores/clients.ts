import { defineStore } from 'pinia'
import type { ListQuery, Pagination } from '@/core/api/client'
import { clientsApi, type ClientListAnswer } from '@/core/api/clients'
import { replaceRecord } from '@/core/stores/recordLists'
import { storeAction } from '@/core/stores/storeAction'
import { storeErrorText } from '@/core/stores/storeErrors'
import { isRecord, listOf, recordOf } from '@/core/records/answers'
import type { Client, ClientSearchResult, ClientUpdateBody } from '@/core/types/debts'

export const useClientsStore = defineStore('clients', {
  state: () => ({
    clients: [] as Client[],
    selectedClient: null as Client | null,
    searchResult: null as ClientSearchResult | null,
    pagination: null as Pagination | null,
    loading: false,
    /** The phone search's own busy flag; it leaves `loading` alone. */
    searching: false,
    error: null as string | null,
  }),
  actions: {
    // Read whatever `success` says; a failure leaves no stale result behind.
    async searchByPhone(phone: string) {
      this.searching = true
      this.error = null
      try {
        const body = await clientsApi.searchByPhone(phone)
        this.searchResult = { found: body.found, client: body.client, warning: body.warning }
        return body
      } catch (failure) {
        this.error = storeErrorText(failure)
        this.searchResult = null
        throw failure
      } finally {
        this.searching = false
      }
    },
    clearSearch() {
      this.searchResult = null
    },
    // Read whatever `success` says.
    fetchClients(params?: ListQuery) {
      return storeAction(this, async () => {
        const body = await clientsApi.getClients(params)
        this.clients = listOf(body.data) ?? []
        if (body.meta?.pagination) this.pagination = body.meta.pagination
        return body as ClientListAnswer & { success: boolean }
      })
    },
    fetchClient(id: number) {
      return storeAction(this, () => clientsApi.getClient(id), ({ client }) => {
        this.selectedClient = recordOf(client)
      })
    },
    updateClient(id: number, body: ClientUpdateBody) {
      return storeAction(this, () => clientsApi.updateClient(id, body), ({ client }) => {
        if (!isRecord(client)) return
        replaceRecord(this.clients, client)
        this.selectedClient = client
      })
    },
    clearSelectedClient() {
      this.selectedClient = null
    },
  },
})
