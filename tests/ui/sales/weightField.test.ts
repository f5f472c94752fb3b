import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import { createVuetify } from 'vuetify'
import * as components from 'vuetify/components'
import WeightField from '@/components/WeightField.vue'

// The field as a cashier meets it: focus, edit key by key, then Enter or leave.
function field(quantity = 750) {
  const wrapper = mount(WeightField, {
    props: { quantity, suffix: 'г' },
    global: { plugins: [createVuetify({ components })] },
    attachTo: document.body,
  })
  const input = wrapper.find('input').element as HTMLInputElement
  const backspace = async () => {
    input.value = input.value.slice(0, -1)
    input.dispatchEvent(new Event('input'))
    await wrapper.vm.$nextTick()
  }
  const type = async (text: string) => {
    for (const ch of text) {
      input.value += ch
      input.dispatchEvent(new Event('input'))
      await wrapper.vm.$nextTick()
    }
  }
  const focus = async () => {
    input.focus()
    input.dispatchEvent(new FocusEvent('focus'))
    await wrapper.vm.$nextTick()
  }
  const enter = async () => {
    input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }))
    await wrapper.vm.$nextTick()
  }
  return { wrapper, input, backspace, type, focus, enter }
}

describe('a weighed line typed by hand', () => {
  it.each([
    ['a new weight', '500', [500]],
    ['the same weight', '750', []],
    ['nothing', '', []],
    ['0', '0', []],
  ])('emptied, %s typed and Enter stores %j; the field shows what was typed', async (_, typed, stored) => {
    const { wrapper, input, backspace, type, focus, enter } = field(750)
    await focus()
    for (let i = 0; i < 3; i++) await backspace()
    expect(input.value).toBe('')
    await type(typed)
    expect(input.value).toBe(typed)
    await enter()
    expect((wrapper.emitted('commit') ?? []).map(([grams]) => grams)).toEqual(stored)
    wrapper.unmount()
  })

  it('leaving the field in any other way stores nothing and shows the line again', async () => {
    const { wrapper, input, backspace, type, focus } = field(750)
    await focus()
    await backspace()
    await type('0')
    input.dispatchEvent(new FocusEvent('blur'))
    await wrapper.vm.$nextTick()
    expect(wrapper.emitted('commit')).toBeUndefined()
    expect(input.value).toBe('750')
    wrapper.unmount()
  })
})
