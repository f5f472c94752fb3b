// The answer of the native `check_for_updates` command.

export interface UpdateAvailable {
  available: true
  body: string
  current_version: string
  date: string | null
  latest_version: string
}

export interface UpToDate {
  available: false
  current_version: string
  message: string
}

export type UpdateInfo = UpdateAvailable | UpToDate
