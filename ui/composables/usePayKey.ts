import { onBeforeUnmount, onMounted } from 'vue'

/**
 * The counter's pay key. Every till keyboard has F9, and neither Chromium nor WebKitGTK gives it a
 * meaning of its own (F5 reloads, F6 and F7 go to the address bar and caret browsing, F10 opens a
 * menu bar, F11 and F12 are full screen and the inspector). F2 is as free in a web view, but on a
 * desktop it means "edit in place", which a cashier in a field would not expect to pay.
 */
export const PAY_KEY = 'F9'

type KeyPress = Pick<KeyboardEvent, 'key' | 'altKey' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'repeat'>

/** The pay key alone, pressed, not held down repeating. */
export function isPayKey(event: KeyPress): boolean {
  return event.key === PAY_KEY && !event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey && !event.repeat
}

/** A dialog or menu over the page has the keys: what it asks is answered there, not paid past. */
function overlayHasKeys(target: EventTarget | null): boolean {
  if (target instanceof Element && target.closest('.v-overlay__content')) return true
  return document.querySelector('.v-overlay--active.v-dialog') !== null
}

/**
 * Calls `pay` when the pay key is pressed anywhere on the page while it is mounted, whatever holds
 * the focus (the search, a quantity, the discount); the page decides whether paying is possible.
 */
export function usePayKey(pay: () => void): void {
  function onKey(event: KeyboardEvent): void {
    if (!isPayKey(event) || overlayHasKeys(event.target)) return
    event.preventDefault()
    pay()
  }
  onMounted(() => window.addEventListener('keydown', onKey))
  onBeforeUnmount(() => window.removeEventListener('keydown', onKey))
}
