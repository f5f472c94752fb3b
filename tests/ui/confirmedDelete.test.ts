import { describe, expect, it, vi } from 'vitest'
import { useConfirmedDelete } from '@/composables/useConfirmedDelete'

const row = { id: 7, name: 'Temp' }

describe('a deletion behind the confirmation dialog', () => {
  it.each([
    ['success', () => Promise.resolve({ success: true }), 1],
    ['an answer without success', () => Promise.resolve({ success: false }), 0],
    ['a refusal', () => Promise.reject(new Error('refused')), 0],
  ])('closes the dialog after %s and reloads only after a success', async (_, remove, reloads) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const afterDelete = vi.fn(async () => undefined)
    const removeSpy = vi.fn(remove)
    const deletion = useConfirmedDelete<typeof row>({ remove: removeSpy, busy: () => false, afterDelete, failureLabel: 'x' })
    deletion.ask(row)
    expect([deletion.open.value, deletion.target.value]).toEqual([true, row])
    await deletion.confirm()
    expect(removeSpy).toHaveBeenCalledWith(7)
    expect(deletion.open.value).toBe(false)
    expect(afterDelete).toHaveBeenCalledTimes(reloads)
  })

  it('ignores a confirm press while the store is busy, so one press sends one deletion', async () => {
    let busy = false
    const remove = vi.fn(async () => {
      busy = true
      return { success: true }
    })
    const deletion = useConfirmedDelete<typeof row>({ remove, busy: () => busy, failureLabel: 'x' })
    deletion.ask(row)
    const first = deletion.confirm()
    await deletion.confirm()
    await first
    expect(remove).toHaveBeenCalledTimes(1)
  })
})
