import { describe, expect, it } from 'vitest'
import { computed, defineComponent, h, ref, type PropType } from 'vue'
import { mount } from '@vue/test-utils'
import { createVuetify } from 'vuetify'
import * as components from 'vuetify/components'
import NumberField from '@/components/NumberField.vue'
import { discountMessage, readDiscount, readTypedAmount } from '@/core/money'
import type { EnteredAmount } from '@/core/types/money'
import { useDiscountClamp } from '@/composables/useDiscountClamp'
import { i18n } from '@/core/i18n'

const NBSP = '\u00a0'

// A host as the pages hold a field: its value, read through the money model, and what the page
// itself puts there. The discount's host clamps it as the counter does.
const Host = defineComponent({
  props: { start: { type: [Number, String] as PropType<EnteredAmount>, default: null }, whole: { type: Boolean, default: false } },
  setup(props, { expose }) {
    const value = ref<EnteredAmount>(props.start)
    const subtotal = ref(18000)
    const reading = computed(() => readDiscount(value.value, subtotal.value, true))
    const field = useDiscountClamp(() => reading.value, (amount) => (value.value = amount))
    expose({ value, subtotal, reading })
    return () =>
      h(NumberField, {
        modelValue: value.value,
        'onUpdate:modelValue': (next: EnteredAmount) => (value.value = next),
        problem: discountMessage(reading.value),
        suffix: 'сум',
        whole: props.whole,
        onFocus: field.focus,
        onBlur: field.blur,
      })
  },
})

type HostApi = { value: EnteredAmount; subtotal: number; reading: ReturnType<typeof readDiscount> }

function mounted(start: EnteredAmount = null, whole = false) {
  const wrapper = mount(Host, {
    props: { start, whole },
    global: { plugins: [createVuetify({ components }), i18n] },
    attachTo: document.body,
  })
  const input = wrapper.find('input').element as HTMLInputElement
  const host = wrapper.vm as unknown as HostApi
  const settle = () => wrapper.vm.$nextTick()
  // Key by key: the input holds each text a key leaves, and tells the page of it.
  const type = async (text: string) => {
    for (const key of text) {
      input.value += key
      input.dispatchEvent(new Event('input', { bubbles: true }))
      await settle()
    }
  }
  const paste = async (text: string) => {
    input.value += text
    input.dispatchEvent(new Event('input', { bubbles: true }))
    await settle()
  }
  const focus = async () => {
    input.focus()
    await settle()
  }
  const leave = async () => {
    input.blur()
    await settle()
  }
  const message = () => (wrapper.find('.v-messages').exists() ? wrapper.find('.v-messages').text() : '')
  return { wrapper, input, host, settle, type, paste, focus, leave, message }
}

describe('an amount field', () => {
  it('is a text field with the number keys of a touch screen', () => {
    const amount = mounted()
    expect(amount.input.type).toBe('text')
    expect(amount.input.inputMode).toBe('decimal')
    amount.wrapper.unmount()
    const count = mounted(null, true)
    expect(count.input.inputMode).toBe('numeric')
    count.wrapper.unmount()
  })

  it.each([
    ['0,5', '0,5', 0.5],
    ['1 000', '1 000', 1000],
    ['1 000,5', '1 000,5', 1000.5],
    ['53 999,5 сум', '53 999,5', 53999.5],
  ])('typed %j key by key shows every key and hands on %j', async (typed, handed, amount) => {
    const field = mounted()
    await field.focus()
    for (let i = 1; i <= typed.length; i++) {
      await field.type(typed[i - 1])
      expect(field.input.value).toBe(typed.slice(0, i))
    }
    expect(field.host.value).toBe(handed)
    expect(readTypedAmount(field.host.value)).toEqual({ kind: 'amount', value: amount })
    field.wrapper.unmount()
  })

  it.each([
    { value: 7999.5, shown: '7999,5' },
    { value: 4500, shown: '4500' },
    { value: 0.125, shown: '0,125' },
    { value: 17000.05, shown: '17000,05' },
    // Finer than the screen shows: every digit, so the field shows what it holds.
    { value: 0.0004, shown: '0.0004' },
  ])('writes an amount the page puts there with the decimal comma: $value → $shown', async ({ value, shown }) => {
    const field = mounted(value)
    expect(field.input.value).toBe(shown)
    expect(readTypedAmount(field.input.value)).toEqual(readTypedAmount(value))
    field.wrapper.unmount()
  })

  it('a figure pasted from the screen stays as pasted and reads as the amount shown', async () => {
    const field = mounted()
    await field.focus()
    await field.paste(`12${NBSP}345,5${NBSP}сум`)
    expect(field.input.value).toBe(`12${NBSP}345,5${NBSP}сум`)
    expect(field.host.reading.used).toBe(12345.5)
    expect(field.message()).toBe('')
    field.wrapper.unmount()
  })

  it('what the page puts in the field replaces the text, also a value it handed on before', async () => {
    const field = mounted(4500)
    expect(field.input.value).toBe('4500')
    await field.focus()
    field.input.value = ''
    field.input.dispatchEvent(new Event('input', { bubbles: true }))
    await field.type('5 сум')
    expect(field.host.value).toBe('5')
    field.host.value = 7000
    await field.settle()
    expect(field.input.value).toBe('7000')
    field.host.value = '5'
    await field.settle()
    expect(field.input.value).toBe('5')
    field.host.value = null
    await field.settle()
    expect(field.input.value).toBe('')
    field.wrapper.unmount()
  })
})

describe('a discount above the subtotal', () => {
  it('keeps every key while typed, says what counts, and becomes the subtotal once left', async () => {
    const field = mounted()
    await field.focus()
    await field.type('99999999')
    expect(field.input.value).toBe('99999999')
    expect(field.host.reading.used).toBe(18000)
    expect(field.message()).toBe(`Не больше 18${NBSP}000`)
    await field.leave()
    expect(field.input.value).toBe('18000')
    expect(field.message()).toBe('')
    field.wrapper.unmount()
  })

  it('a subtotal that drops while the field is left lowers it at once; while it is typed in, once it is left', async () => {
    const field = mounted('15 000')
    field.host.subtotal = 10000
    await field.settle()
    expect(field.input.value).toBe('10000')

    await field.focus()
    await field.type('0')
    expect(field.input.value).toBe('100000')
    field.host.subtotal = 8000
    await field.settle()
    expect(field.input.value).toBe('100000')
    await field.leave()
    expect(field.input.value).toBe('8000')
    field.wrapper.unmount()
  })

  it('one within the subtotal is left as typed', async () => {
    const field = mounted()
    await field.focus()
    await field.type('1 000,5')
    await field.leave()
    expect(field.input.value).toBe('1 000,5')
    expect(field.host.reading.used).toBe(1000.5)
    field.wrapper.unmount()
  })

  it('a field that lost the focus unseen no longer holds the clamp back', async () => {
    const field = mounted()
    await field.focus()
    await field.type('50000')
    // A field taken off the screen while focused gets no blur.
    window.addEventListener('blur', (event) => event.stopPropagation(), { capture: true, once: true })
    field.input.blur()
    field.host.subtotal = 9000

    await field.settle()
    expect(field.input.value).toBe('9000')
    field.wrapper.unmount()
  })
})
