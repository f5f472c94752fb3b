// The sale view's changes: the edit, the completion and the cancellation, one at a time on the
// lane of the sale shown, each read back by the sale itself when its answer is lost.
import { shallowRef } from 'vue'
import { t } from '@/core/i18n'
import { recordOf } from '@/core/records/answers'
import { useAppStore } from '@/core/stores/app'
import { useSalesStore } from '@/core/stores/sales'
import { HELD, NOT_HELD, NOT_KNOWN, heldWith, type Holding } from '@/core/changes/outcome'
import { SALE_VIEW_INCLUDE, type CompletePendingBody, type Sale, type SaleUpdateBody } from '@/core/types/sales'
import type { ApiResponse } from '@/core/api/client'
import type { SaleAnswer } from '@/core/api/sales'
import { buildKitchenTicket } from '@/core/receipt'
import type { ChangeKind, ChangeResult } from '@/composables/useChanges'
import { useRecordLane } from '@/composables/useRecordLane'
import { moneyText, sameTotal } from '../counter/counterSale'
import { readSale } from '../saleRead'
import { editKitchenTicket, holdsUpdate, isPending, type EditLine } from './saleView'

/** What one save of the edit sent: the body, the lines it was built from (to know which were added now), its total. */
export interface SentEdit {
  id: number
  body: SaleUpdateBody
  lines: EditLine[]
  /** the sale as the view showed it, for a stored edit whose answer carries no record */
  sale: Sale | null
  /** the total the dialog showed */
  total: number
}

export interface SentCompletion {
  id: number
  body: CompletePendingBody
  debtMode: boolean
}

type SentCancel = { id: number }

/** How a save of the edit ended, as the dialog sees it. */
export type SaveOutcome = 'saved' | 'kept' | 'gone'

export interface SaleChangesHost {
  /** the route's sale id */
  saleId: () => number
  printKitchen: (text: string) => unknown
  /** the sale shown is read again */
  reload: () => unknown
  closeEdit: () => void
  closeCompletion: () => void
}

export function useSaleChanges(host: SaleChangesHost) {
  const app = useAppStore()
  const sales = useSalesStore()

  // Only what concerns the sale still shown reaches the page.
  const shown = (id: number) => id === host.saleId()


  // The edit's last word, for the dialog: stored, kept open for another try, or nothing left to edit.
  let editOutcome: SaveOutcome = 'kept'

  /** Completed or cancelled meanwhile: nothing is left to edit or complete; the view shows its status. */
  function gone(id: number, now: Sale | null): boolean {
    if (!now || isPending(now)) return false
    if (shown(id)) {
      host.closeEdit()
      host.closeCompletion()
    }
    return true
  }

  /** A read-back of the sale itself: `judge` tells from the sale as read now whether it holds the change. */
  const readBackBy =
    <S extends { id: number }>(judge: (now: Sale, sent: S) => Holding<Sale>) =>
    async (sent: S): Promise<Holding<Sale>> => {
      const now = await readSale(sent.id, SALE_VIEW_INCLUDE)
      return now ? judge(now, sent) : NOT_KNOWN
    }

  /** Refused as no longer pending: the view shows what became of it. */
  const goneNow = async (id: number) => gone(id, await readSale(id, SALE_VIEW_INCLUDE))

  const edit: ChangeKind<SentEdit, SaleAnswer, Sale> = {
    name: 'edit',
    label: 'Edit sale error:',
    send: (sent) => sales.updateSale(sent.id, sent.body),
    readBack: readBackBy((now, sent) => {
      // Stored and then completed or cancelled elsewhere is still stored: its added lines are cooked.
      if (holdsUpdate(now, sent.body)) return heldWith(now)
      editOutcome = gone(sent.id, now) ? 'gone' : 'kept'
      return NOT_HELD
    }),
    done(sent, result) {
      editOutcome = 'saved'
      const stored = result.via === 'answer' ? recordOf(result.answer.sale) : (result.record ?? null)
      const sale = stored ?? sent.sale
      // What the service records is what was confirmed, or it says so with both figures.
      if (stored && !sameTotal(stored, sent.total)) {
        app.showToast(t('sales.totalChanged.updated', { service: moneyText(stored.total), confirmed: moneyText(sent.total) }), 'warning', 10000)
      } else {
        app.showToast(t('sales.messages.updated'), 'success')
      }
      // After the toast: a ticket that did not print says so last.
      const data = sale ? editKitchenTicket(sent.lines, sale) : null
      if (data) void host.printKitchen(buildKitchenTicket(data))
      if (!shown(sent.id)) return
      host.closeEdit()
      host.reload()
    },
    async refused(sent) {
      editOutcome = (await goneNow(sent.id)) ? 'gone' : 'kept'
    },
  }

  const complete: ChangeKind<SentCompletion, SaleAnswer, Sale> = {
    name: 'complete',
    label: 'Complete sale error:',
    send: (sent) => sales.completePending(sent.id, sent.body),
    readBack: readBackBy((now, sent) => {
      if (now.status === 'completed') return heldWith(now)
      gone(sent.id, now)
      return NOT_HELD
    }),
    done(sent) {
      app.showToast(t(sent.debtMode ? 'sales.messages.createdWithDebt' : 'sales.messages.completed'), 'success')
      if (!shown(sent.id)) return
      host.closeCompletion()
      host.reload()
    },
    async refused(sent) {
      await goneNow(sent.id)
    },
  }

  const cancel: ChangeKind<SentCancel, ApiResponse, Sale> = {
    name: 'cancel',
    label: 'Cancel sale error:',
    send: (sent) => sales.cancelSale(sent.id),
    readBack: readBackBy((now) => (now.status === 'cancelled' ? HELD : NOT_HELD)),
    done(sent) {
      app.showToast(t('sales.messages.cancelled'), 'success')
      if (shown(sent.id)) host.reload()
    },
  }

  const kinds = [edit, complete, cancel]

  // One lane per sale: a change not known is kept under its sale and read back on its next visit.
  // Until a sale is entered, a lane that keeps nothing.
  const entered = shallowRef<string | null>(null)
  // The lane follows at once: the page sends as soon as it has entered the sale.
  const lane = useRecordLane(() => entered.value, kinds, undefined, 'sync')

  /** The view now shows sale `id`: its lane, with a change left not known read back first. */
  function enter(id: number) {
    entered.value = Number.isFinite(id) ? `sale:${id}` : null
  }

  async function saveEdit(sent: SentEdit): Promise<SaveOutcome | undefined> {
    editOutcome = 'kept'
    const result = await lane.value.run(edit, () => sent)
    return result === 'busy' ? undefined : result === 'done' ? 'saved' : editOutcome
  }

  const completeSale = (sent: SentCompletion): Promise<ChangeResult> => lane.value.run(complete, () => sent)
  const cancelSale = (): Promise<ChangeResult> => lane.value.run(cancel, () => ({ id: host.saleId() }))

  return { lane, enter, saveEdit, completeSale, cancelSale }
}

export type SaleChanges = ReturnType<typeof useSaleChanges>
