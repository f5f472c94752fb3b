// The payment dialogs (the completion of a pending sale, the room checkout) cannot be left while
// their change is on its way or its outcome is not known: cancel, the close icon and Escape all hold.
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { createVuetify } from 'vuetify'
import * as components from 'vuetify/components'
import { nextTick } from 'vue'
import { i18n } from '@/core/i18n'
import PaymentSplitDialog from '@/components/PaymentSplitDialog.vue'
import { CASH } from './records/builders'
import './kitShims'

type Variant = 'completion' | 'room'

let dialog: VueWrapper | null = null

function open(props: { variant: Variant; loading: boolean; locked: boolean }) {
  dialog = mount(PaymentSplitDialog, {
    props: { modelValue: true, due: 45000, paymentTypes: [CASH], ...props },
    global: { plugins: [createVuetify({ components }), i18n] },
    attachTo: document.body,
  })
  return dialog
}

const card = () => document.querySelector('[data-test="payment-split"]') as HTMLElement
const actions = () => [...card().querySelectorAll<HTMLButtonElement>('.v-card-actions button')]
const cancel = () => actions().find((button) => !button.hasAttribute('data-test')) as HTMLButtonElement
const closeIcon = () => card().querySelector<HTMLButtonElement>('.v-card-title button')
const pressEscape = () => card().dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))

/** Every way out pressed: Escape, cancel and, where there is one, the close icon. */
async function tryToLeave() {
  pressEscape()
  cancel().click()
  closeIcon()?.click()
  await nextTick()
}

beforeEach(() => setActivePinia(createPinia()))
afterEach(() => {
  dialog?.unmount()
  dialog = null
})

describe('a payment dialog', () => {
  it.each([
    { variant: 'completion' as const, loading: true, locked: true, why: 'its change on its way' },
    { variant: 'completion' as const, loading: false, locked: true, why: 'its change not known' },
    { variant: 'room' as const, loading: true, locked: true, why: 'its change on its way' },
    { variant: 'room' as const, loading: false, locked: true, why: 'its change not known' },
  ])('$variant, $why: nothing closes it', async (props) => {
    const wrapper = open(props)
    await nextTick()
    expect(cancel().disabled).toBe(props.loading)
    await tryToLeave()
    expect(wrapper.emitted('update:modelValue')).toBeUndefined()
  })

  it.each(['completion', 'room'] as const)('%s, its request running: cancel and Escape wait for it', async (variant) => {
    const wrapper = open({ variant, loading: true, locked: false })
    await nextTick()
    expect(cancel().disabled).toBe(true)
    pressEscape()
    cancel().click()
    await nextTick()
    expect(wrapper.emitted('update:modelValue')).toBeUndefined()
  })

  it.each(['completion', 'room'] as const)('%s, settled: Escape and cancel close it', async (variant) => {
    const wrapper = open({ variant, loading: false, locked: false })
    await nextTick()
    pressEscape()
    cancel().click()
    await nextTick()
    expect(wrapper.emitted('update:modelValue')).toEqual([[false], [false]])
  })

  it('completion, settled: its close icon closes it', async () => {
    const wrapper = open({ variant: 'completion', loading: false, locked: false })
    await nextTick()
    closeIcon()?.click()
    await nextTick()
    expect(wrapper.emitted('update:modelValue')).toEqual([[false]])
  })
})
