import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useConfirmedDelete } from '@/composables/useConfirmedDelete'
import { useAppStore } from '@/core/stores/app'

const row = { id: 7, name: 'Temp' }

beforeEach(() => setActivePinia(createPinia()))

describe('a deletion behind the confirmation dialog', () => {
  // [answer, reloads, the error toast it leaves (a failed call has the HTTP client's own)]
  it.each([
    ['success', () => Promise.resolve({ success: true }), 1, null],
    ['an answer without success', () => Promise.resolve({ success: false }), 0, 'Произошла ошибка'],
    ['a refusal with its message', () => Promise.resolve({ success: false, message: 'Роль назначена' }), 0, 'Роль назначена'],
    ['a failed call', () => Promise.reject(new Error('refused')), 0, null],
  ])('closes the dialog after %s and reloads only after a success', async (_, remove, reloads, refusal) => {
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
    expect(useAppStore().toast.show ? useAppStore().toast.message : null).toBe(refusal)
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
