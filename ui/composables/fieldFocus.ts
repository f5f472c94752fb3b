// A dialog's first field takes the focus the moment it is put on screen, not once the kit's
// autofocus has seen it intersect (a frame later): a key typed right after the dialog opened
// goes into it.
import { onScopeDispose, type VNode } from 'vue'

/** For a field's `@vue:mounted`: focuses its input, with what it holds selected when `select`. */
export function takeFocus(field: VNode, select = false): void {
  const input = (field.el as HTMLElement | null)?.querySelector('input')
  input?.focus({ preventScroll: true })
  if (select) input?.select()
}

/**
 * For a dialog opened over another one: the dialog below, once its opening animation ends, moves
 * the focus to its own card when the focus is not inside that card, and the dialog on top is not
 * inside it. Under load that end comes after the top dialog took the focus, and the keys typed next
 * would be lost; the focus goes straight back to where it was in the top dialog's card.
 */
export function keepFocusOnTop(card: () => Element | null | undefined): void {
  function onFocusIn(event: FocusEvent) {
    const top = card()
    const left = event.relatedTarget
    const taker = event.target
    if (!top || !(left instanceof HTMLElement) || !top.contains(left)) return
    if (!(taker instanceof Element) || top.contains(taker) || !taker.classList.contains('v-overlay__content')) return
    left.focus({ preventScroll: true })
  }
  document.addEventListener('focusin', onFocusIn, true)
  onScopeDispose(() => document.removeEventListener('focusin', onFocusIn, true))
}
