// A dialog's first field takes the focus the moment it is put on screen, not once the kit's
// autofocus has seen it intersect (a frame later): a key typed right after the dialog opened
// goes into it.
import type { VNode } from 'vue'

/** For a field's `@vue:mounted`: focuses its input, with what it holds selected when `select`. */
export function takeFocus(field: VNode, select = false): void {
  const input = (field.el as HTMLElement | null)?.querySelector('input')
  input?.focus({ preventScroll: true })
  if (select) input?.select()
}
