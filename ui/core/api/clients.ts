import { getBody, putBody, type ApiResponse, type ListQuery, type Pagination, type RecordAnswer } from '@/core/api/client'
import type { Client, ClientSearchResult, ClientUpdateBody } from '@/core/types/debts'

export type ClientSearchAnswer = Partial<ApiResponse> & ClientSearchResult
export type ClientListAnswer = Partial<ApiResponse> & { data?: Client[]; meta?: { pagination?: Pagination } }

export const clientsApi = {
  searchByPhone: (phone: string) => getBody<ClientSearchAnswer>('/v1/clients/search', { phone }),
  getClients: (params?: ListQuery) => getBody<ClientListAnswer>('/v1/clients', params),
  getClient: (id: number) => getBody<RecordAnswer<'client', Client>>(`/v1/clients/${id}`),
  updateClient: (id: number, body: ClientUpdateBody) => putBody<RecordAnswer<'client', Client>>(`/v1/clients/${id}`, body),
}
