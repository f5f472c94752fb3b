import type { ChangeLane } from '@/composables/useChanges'

/** What the board's question dialogs (open, book, cancel a booking, close a room) are given. */
export interface RoomQuestionProps {
  modelValue: boolean
  title: string
  question: string
  confirmText: string
  loading: boolean
  testId: string
  /** The page's lane: while its change is not known the dialog says so; it stays open only while a request is on its way. */
  lane?: ChangeLane
}
