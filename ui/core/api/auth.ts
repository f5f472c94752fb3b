import { getBody, postBody, type ApiResponse } from '@/core/api/client'

export interface AuthRole {
  name: string
  translated_name: string
}

/** The signed-in user as the service sends it; id 1 holds every permission. */
export interface AuthUser {
  id: number
  name: string
  permissions: string[]
  roles: AuthRole[]
}

export interface Credentials {
  username: string
  password: string
}

export type LoginAnswer = ApiResponse & { token: string; user: AuthUser; expires_at: string }
export type MeAnswer = ApiResponse & { user: AuthUser }
export type RefreshAnswer = ApiResponse & { token: string }

export const authApi = {
  login: (credentials: Credentials) => postBody<LoginAnswer>('/v1/auth/login', credentials),
  logout: () => postBody<ApiResponse>('/v1/auth/logout'),
  me: () => getBody<MeAnswer>('/v1/auth/me'),
  refresh: () => postBody<RefreshAnswer>('/v1/auth/refresh'),
}
