import type { ClientSearchResult } from '@/core/types/debts'
import { logApiFailure } from '@/core/api/failureLog'
import { phoneDigits, SEARCH_MIN_LENGTH, VARIANTS, type DebtSearchState, type PaymentSplitVariant } from '@/core/money'

export type { DebtSearchState }

export const SEARCH_DELAY_MS = 500

/**
 * Finds the debtor by phone while it is typed. Only the newest phone may fill the form:
 * a search whose phone was edited in the meantime is dropped, both before it is sent and
 * when its answer comes back, so a slow answer never puts a debt on the wrong client.
 */
export function createClientPhoneSearch(
  variant: PaymentSplitVariant,
  state: DebtSearchState,
  search: (phone: string) => Promise<ClientSearchResult>,
) {
  const searched = VARIANTS[variant].debtor === 'searched'
  let timer: ReturnType<typeof setTimeout> | null = null

  const cancel = () => {
    if (timer !== null) clearTimeout(timer)
    timer = null
  }

  // A searched debtor by the digits alone; a named one by the trimmed text.
  const key = () => (searched ? phoneDigits(state.form.clientPhone) : state.form.clientPhone.trim())

  function clearForNewPhone() {
    state.foundClient = null
    state.warning = null
    state.notFound = false
    state.form.clientId = null
    if (!searched) {
      state.form.clientName = ''
      state.form.clientPhone2 = ''
      state.form.clientNotes = ''
    }
  }

  function take(answer: ClientSearchResult) {
    const client = answer.found ? answer.client : null
    if (client) {
      state.foundClient = client
      state.form.clientId = client.id
      state.form.clientName = client.name
      if (!searched) {
        state.form.clientPhone2 = client.phone2 ?? ''
        state.form.clientNotes = client.notes ?? ''
      }
      state.notFound = false
    } else {
      state.foundClient = null
      state.form.clientId = null
      state.notFound = true
    }
    state.warning = answer.warning ?? null
  }

  async function run(phone: string) {
    timer = null
    if (key() !== phone) return
    try {
      const answer = await search(phone)
      if (key() !== phone) return
      take(answer)
    } catch (failure) {
      logApiFailure('Client search error:', failure)
      if (key() !== phone) return
      if (searched) {
        state.foundClient = null
        state.form.clientId = null
        state.notFound = true
      }
    }
  }

  function onPhoneInput() {
    if (searched) cancel()
    clearForNewPhone()
    const phone = key()
    if (phone.length < SEARCH_MIN_LENGTH) return
    cancel()
    timer = setTimeout(() => void run(phone), SEARCH_DELAY_MS)
  }

  return { onPhoneInput, cancel }
}
