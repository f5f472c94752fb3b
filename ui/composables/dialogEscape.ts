// Escape closes a dialog, persistent ones included. Pressed inside its card it closes at once,
// unless a choice list opened from a field of the card is showing: that Escape closes the list.
// Pressed with the focus elsewhere, the kit hands it on only while the dialog is the topmost one;
// it learns that a macrotask late, so the card's own handler is the one a quick second Escape meets.
const OPEN_LIST = '.v-select--active-menu, .v-autocomplete--active-menu, .v-combobox--active-menu'

export interface EscapeHandlers {
  /** for the card's keydown */
  onCard: (event: KeyboardEvent) => void
  /** for the dialog's keydown, which the kit emits */
  onDialog: (event: KeyboardEvent) => void
}

/** `close` runs on Escape, unless `held` says the dialog must stay (its request is on its way). */
export function escapeCloses(close: () => void, held: () => boolean = () => false): EscapeHandlers {
  return {
    onCard(event) {
      if (event.key !== 'Escape' || (event.target as Element | null)?.closest?.(OPEN_LIST)) return
      // Neither the kit's handler of this dialog nor one of a dialog below it sees it again.
      event.stopPropagation()
      if (!held()) close()
    },
    onDialog(event) {
      if (event.key === 'Escape' && !held()) close()
    },
  }
}
