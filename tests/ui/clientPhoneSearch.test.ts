import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { emptyDebtForm, type PaymentSplitVariant } from '@/core/money'
import { createClientPhoneSearch, type DebtSearchState } from '@/core/clientPhoneSearch'
import type { ClientSearchResult as ClientSearchAnswer } from '@/core/types/debts'

describe('phone search', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  const client = (id: number, name: string) => ({ id, name, phone: '', phone2: 'p2-' + id, notes: 'n-' + id, total_debt: 0, debts_count: 0 })
  const setup = (variant: PaymentSplitVariant) => {
    const state: DebtSearchState = { form: emptyDebtForm(), foundClient: null, warning: null, notFound: false }
    const answers = new Map<string, (a: ClientSearchAnswer) => void>()
    const search = vi.fn((phone: string) => new Promise<ClientSearchAnswer>((resolve) => answers.set(phone, resolve)))
    const ctl = createClientPhoneSearch(variant, state, search)
    const type = (phone: string) => {
      state.form.clientPhone = phone
      ctl.onPhoneInput()
    }
    return { state, search, answers, type }
  }

  it.each(['counter', 'completion', 'room'] as const)('%s: 8 characters start nothing, the ninth searches 500 ms later', (variant) => {
    const { search, type } = setup(variant)
    type('90123456')
    vi.advanceTimersByTime(1000)
    expect(search).not.toHaveBeenCalled()
    type('901234567')
    vi.advanceTimersByTime(499)
    expect(search).not.toHaveBeenCalled()
    vi.advanceTimersByTime(1)
    expect(search).toHaveBeenCalledWith('901234567')
  })

  it('room: searches by the digits alone', () => {
    const { search, type } = setup('room')
    type('+998 (90) 123')
    vi.advanceTimersByTime(500)
    expect(search).not.toHaveBeenCalled()
    type('+998 (90) 1234')
    vi.advanceTimersByTime(500)
    expect(search).toHaveBeenCalledWith('998901234')
  })

  it.each(['counter', 'completion', 'room'] as const)('%s: a late answer for an older phone is dropped', async (variant) => {
    const { state, search, answers, type } = setup(variant)
    type('901234567')
    vi.advanceTimersByTime(500)
    type('901234568')
    vi.advanceTimersByTime(500)
    expect(search).toHaveBeenCalledTimes(2)
    answers.get('901234568')!({ found: true, client: client(2, 'New') })
    await vi.runAllTimersAsync()
    answers.get('901234567')!({ found: true, client: client(1, 'Old') })
    await vi.runAllTimersAsync()
    expect(state.form.clientId).toBe(2)
    expect(state.foundClient?.name).toBe('New')
  })

  it('typing again within 500 ms replaces the scheduled search', () => {
    const { search, type } = setup('counter')
    type('901234567')
    vi.advanceTimersByTime(300)
    type('9012345678')
    vi.advanceTimersByTime(500)
    expect(search).toHaveBeenCalledTimes(1)
    expect(search).toHaveBeenCalledWith('9012345678')
  })

  it.each([
    { variant: 'counter' as const, kept: { clientName: '', clientPhone2: '', clientNotes: '' } },
    { variant: 'room' as const, kept: { clientName: 'Ali', clientPhone2: '911', clientNotes: 'cn' } },
  ])('$variant: editing the phone after a new client was typed', ({ variant, kept }) => {
    const { state, type } = setup(variant)
    Object.assign(state.form, { clientName: 'Ali', clientPhone2: '911', clientNotes: 'cn', debtNotes: 'dn' })
    state.notFound = true
    type('90')
    expect(state.form).toMatchObject({ ...kept, debtNotes: 'dn', clientId: null })
    expect(state.notFound).toBe(false)
  })

  it('fills the form from a found client and keeps the warning', async () => {
    const { state, answers, type } = setup('counter')
    type('901234567')
    vi.advanceTimersByTime(500)
    answers.get('901234567')!({ found: true, client: client(5, 'Vali'), warning: 'owes a lot' })
    await vi.runAllTimersAsync()
    expect(state.form).toMatchObject({ clientId: 5, clientName: 'Vali', clientPhone2: 'p2-5', clientNotes: 'n-5' })
    expect(state.warning).toBe('owes a lot')
  })

  it.each([
    { variant: 'counter' as const, notFound: false },
    { variant: 'room' as const, notFound: true },
  ])('$variant: a failed search → not-found flag $notFound', async ({ variant, notFound }) => {
    const state: DebtSearchState = { form: emptyDebtForm(), foundClient: null, warning: null, notFound: false }
    const error = vi.spyOn(console, 'error').mockImplementation(() => {})
    const ctl = createClientPhoneSearch(variant, state, () => Promise.reject(new Error('down')))
    state.form.clientPhone = '901234567'
    ctl.onPhoneInput()
    await vi.runAllTimersAsync()
    expect(state.notFound).toBe(notFound)
    expect(state.form.clientId).toBeNull()
    expect(error).toHaveBeenCalledWith('Client search error:', 'down')
    error.mockRestore()
  })
})
