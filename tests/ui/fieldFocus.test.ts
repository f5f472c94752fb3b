import { afterEach, describe, expect, it } from 'vitest'
import { effectScope } from 'vue'
import { keepFocusOnTop } from '@/composables/fieldFocus'

// Two overlays as the kit renders them: the dialog below and, over it, the one the keys are meant for.
function overlays() {
  const below = document.createElement('div')
  below.className = 'v-overlay__content'
  below.tabIndex = -1
  const belowField = document.createElement('input')
  below.append(belowField)
  const top = document.createElement('div')
  top.className = 'v-overlay__content'
  top.tabIndex = -1
  const card = document.createElement('div')
  const field = document.createElement('input')
  card.append(field)
  top.append(card)
  document.body.append(below, top)
  return { below, belowField, card, field }
}

afterEach(() => {
  document.body.replaceChildren()
})

describe('the focus of a dialog opened over another one', () => {
  it('comes back when the dialog below takes it for its card, and nowhere else', () => {
    const { below, belowField, card, field } = overlays()
    const scope = effectScope()
    let open = true
    scope.run(() => keepFocusOnTop(() => (open ? card : null)))

    field.focus()
    below.focus()
    expect(document.activeElement).toBe(field)

    // A field of the dialog below, reached on purpose, keeps the focus.
    belowField.focus()
    expect(document.activeElement).toBe(belowField)

    // Closed, the top dialog holds nothing.
    open = false
    field.focus()
    below.focus()
    expect(document.activeElement).toBe(below)

    // Gone with its scope.
    open = true
    scope.stop()
    field.focus()
    below.focus()
    expect(document.activeElement).toBe(below)
  })
})
