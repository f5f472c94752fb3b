import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import { createVuetify } from 'vuetify'
import * as components from 'vuetify/components'
import WeightField from '@/components/WeightField.vue'
import { i18n } from '@/core/i18n'

// The field as a cashier meets it: focus, edit key by key, then Enter or leave.
function field(quantity = 750) {
  const wrapper = mount(WeightField, {
    props: { quantity, suffix: 'г' },
    global: { plugins: [createVuetify({ components }), i18n] },
    attachTo: document.body,
  })
  const input = wrapper.find('input').element as HTMLInputElement
  const backspace = async () => {
    input.value = input.value.slice(0, -1)
    input.dispatchEvent(new Event('input', { bubbles: true }))
    await wrapper.vm.$nextTick()
  }
  // Key by key; the input holds each prefix.
  const type = async (text: string) => {
    const start = input.value
    for (let i = 1; i <= text.length; i++) {
      input.value = start + text.slice(0, i)
      input.dispatchEvent(new Event('input', { bubbles: true }))
      await wrapper.vm.$nextTick()
    }
  }
  const message = () => (wrapper.find('.v-messages').exists() ? wrapper.find('.v-messages').text() : '')
  const focus = async () => {
    input.focus()
    input.dispatchEvent(new FocusEvent('focus'))
    await wrapper.vm.$nextTick()
  }
  const enter = async () => {
    input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }))
    await wrapper.vm.$nextTick()
  }
  return { wrapper, input, backspace, type, focus, enter, message }
}

describe('a weighed line typed by hand', () => {
  it.each([
    ['a new weight', '500', [500], ''],
    ['the same weight', '750', [], ''],
    ['nothing', '', [], ''],
    ['0', '0', [], 'Не меньше 1'],
    ['a fraction of a gram', '250.5', [], 'Введите целое число'],
    ['more than a till weighs', '1000000000000', [], 'Не больше 1\u00a0000\u00a0000'],
  ])('emptied, %s typed and Enter stores %j; the field shows what was typed', async (_, typed, stored, shown) => {
    const { wrapper, input, backspace, type, focus, enter, message } = field(750)
    await focus()
    for (let i = 0; i < 3; i++) await backspace()
    expect(input.value).toBe('')
    await type(typed)
    expect(input.value).toBe(typed)
    await enter()
    expect((wrapper.emitted('commit') ?? []).map(([grams]) => grams)).toEqual(stored)
    // A weight that cannot be stored keeps the field as typed, with its message.
    expect(message()).toBe(shown)
    if (shown) expect(input.value).toBe(typed)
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
