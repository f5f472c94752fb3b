import { afterEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h } from 'vue'
import { mount, type VueWrapper } from '@vue/test-utils'
import { isPayKey, usePayKey } from '@/composables/usePayKey'

const press = (key: string, more: Partial<KeyboardEventInit> = {}) => ({ key, altKey: false, ctrlKey: false, metaKey: false, shiftKey: false, repeat: false, ...more })

describe('the pay key', () => {
  it.each([
    ['F9 alone', press('F9'), true],
    ['F9 held down, repeating', press('F9', { repeat: true }), false],
    ['Ctrl+F9', press('F9', { ctrlKey: true }), false],
    ['Shift+F9', press('F9', { shiftKey: true }), false],
    ['Alt+F9', press('F9', { altKey: true }), false],
    ['F2', press('F2'), false],
    ['Enter', press('Enter'), false],
    ['the letter f', press('f'), false],
  ])('%s pays: %s', (_, event, pays) => {
    expect(isPayKey(event)).toBe(pays)
  })
})

describe('the pay key on a page', () => {
  let wrapper: VueWrapper | null = null
  afterEach(() => {
    wrapper?.unmount()
    wrapper = null
    document.body.innerHTML = ''
  })

  // A page with a search field, and a dialog's field beside it as the kit lays an overlay out.
  function mountPage(pay: () => void) {
    const Page = defineComponent({
      setup() {
        usePayKey(pay)
        return () => h('div', [h('input', { 'data-test': 'search' }), h('div', { class: 'v-overlay__content' }, [h('input', { 'data-test': 'in-dialog' })])])
      },
    })
    wrapper = mount(Page, { attachTo: document.body })
    return wrapper
  }

  const keyOn = (target: Element, key: string) => {
    const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true })
    target.dispatchEvent(event)
    return event
  }

  it('pays from a field of the page, and the web view does nothing else with the key', () => {
    const pay = vi.fn()
    const page = mountPage(pay)
    const event = keyOn(page.get('[data-test="search"]').element, 'F9')
    expect(pay).toHaveBeenCalledTimes(1)
    expect(event.defaultPrevented).toBe(true)
    keyOn(page.get('[data-test="search"]').element, 'Enter')
    expect(pay).toHaveBeenCalledTimes(1)
  })

  it('leaves the key to a dialog that holds the focus, and to an open dialog over the page', () => {
    const pay = vi.fn()
    const page = mountPage(pay)
    expect(keyOn(page.get('[data-test="in-dialog"]').element, 'F9').defaultPrevented).toBe(false)
    const dialog = document.createElement('div')
    dialog.className = 'v-overlay v-overlay--active v-dialog'
    document.body.append(dialog)
    keyOn(page.get('[data-test="search"]').element, 'F9')
    expect(pay).not.toHaveBeenCalled()
  })

  it('stops listening once the page is left', () => {
    const pay = vi.fn()
    mountPage(pay).unmount()
    wrapper = null
    keyOn(document.body, 'F9')
    expect(pay).not.toHaveBeenCalled()
  })
})
