import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { deletionResent, useConfirmedDelete } from '@/composables/useConfirmedDelete'
import { failureToast } from '@/core/api/failureTexts'
import { useAppStore } from '@/core/stores/app'
import { failed } from './records/failed'

const row = { id: 7, name: 'Temp' }

beforeEach(() => {
  setActivePinia(createPinia())
  sessionStorage.clear()
})
afterEach(() => vi.restoreAllMocks())

describe('a deletion behind the confirmation dialog', () => {
  // [answer, reloads, the error toast it leaves (a failed call has the HTTP client's own)]
  it.each([
    ['success', () => Promise.resolve({ success: true }), 1, null],
    ['an answer without success', () => Promise.resolve({ success: false }), 0, 'Произошла ошибка'],
    ['a refusal with its message', () => Promise.resolve({ success: false, message: 'Роль назначена' }), 0, 'Роль назначена'],
    ['a refused call', () => Promise.reject(failed(403, { message: 'Нет прав' })), 0, null],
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

describe('a deletion whose answer was lost', () => {
  beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => undefined))

  it.each([
    ['deleted now', { answer: { success: true } }, true],
    ['already gone (404)', { failure: failed(404) }, true],
    ['refused in its answer', { answer: { success: false, message: 'Нет' } }, false],
    ['refused (403)', { failure: failed(403) }, false],
    ['an answer that cannot be read', { answer: '<html>' }, null],
    ['no answer', { failure: failed() }, null],
    ['a 500', { failure: failed(500) }, null],
  ])('sent again and %s tells the record is gone: %s', (_, resent, held) => {
    expect(deletionResent(resent).held).toBe(held)
  })

  it('is sent again; answered 404, the record is gone: its row goes, no error is left, the dialog closes', async () => {
    const app = useAppStore()
    const gone = vi.fn()
    const remove = vi
      .fn()
      .mockRejectedValueOnce(failed())
      .mockImplementationOnce(async () => {
        // The HTTP client's own toast for the 404 it is about to reject with.
        app.showToast(failureToast(failed(404)).message, 'error')
        throw failed(404)
      })
    const deletion = useConfirmedDelete<typeof row>({ remove, busy: () => false, gone, failureLabel: 'x' })
    deletion.ask(row)
    await deletion.confirm()
    expect([remove.mock.calls.length, deletion.open.value, app.toast.show]).toEqual([2, false, false])
    expect(gone).toHaveBeenCalledWith(7)
  })

  it('stays open while the second send is not answered either: it cannot be closed, and only "check again" sends', async () => {
    const afterDelete = vi.fn(async () => undefined)
    const remove = vi.fn().mockRejectedValueOnce(failed(502)).mockRejectedValueOnce(failed())
    const deletion = useConfirmedDelete<typeof row>({ key: 'things:delete', remove, busy: () => false, afterDelete, failureLabel: 'x' })
    deletion.ask(row)
    await deletion.confirm()
    expect([deletion.open.value, deletion.lane.canCheck.value]).toEqual([true, true])
    deletion.open.value = false
    await deletion.confirm()
    expect([deletion.open.value, remove.mock.calls.length]).toEqual([true, 2])

    // Entered again (the language switch's reload), the list asks once more, with the dialog open on its row.
    setActivePinia(createPinia())
    remove.mockResolvedValueOnce({ success: true })
    const again = useConfirmedDelete<typeof row>({ key: 'things:delete', remove, busy: () => false, afterDelete, failureLabel: 'x' })
    expect([again.open.value, again.target.value]).toEqual([true, row])
    await vi.waitFor(() => expect(afterDelete).toHaveBeenCalledOnce())
    expect([again.open.value, remove.mock.calls.length]).toEqual([false, 3])
  })

  it('sent again and refused, the record is still there: the dialog closes with the service text', async () => {
    const afterDelete = vi.fn(async () => undefined)
    const remove = vi.fn().mockRejectedValueOnce(failed(500)).mockResolvedValueOnce({ success: false, message: 'Роль назначена' })
    const deletion = useConfirmedDelete<typeof row>({ remove, busy: () => false, afterDelete, failureLabel: 'x' })
    deletion.ask(row)
    await deletion.confirm()
    expect([deletion.open.value, afterDelete.mock.calls.length]).toEqual([false, 0])
    expect(useAppStore().toast).toMatchObject({ show: true, message: 'Роль назначена', type: 'error' })
  })
})
