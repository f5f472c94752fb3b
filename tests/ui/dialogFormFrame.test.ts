// The dialog-form frame decides how its dialog may be left and when confirm may be pressed; the
// hosts only say whether it is closable now, whether Escape is theirs to take and what holds confirm.
import { afterEach, describe, expect, it } from 'vitest'
import { mount, type VueWrapper } from '@vue/test-utils'
import { createVuetify } from 'vuetify'
import * as components from 'vuetify/components'
import { h, nextTick } from 'vue'
import { i18n } from '@/core/i18n'
import DialogFormFrame from '@/components/DialogFormFrame.vue'
import './kitShims'

let frame: VueWrapper | null = null

function open(props: Record<string, unknown>) {
  frame = mount(DialogFormFrame, {
    props: { modelValue: true, title: 'Расход', maxWidth: 400, testId: 'thing', ...props },
    slots: { default: () => h('input', { 'data-test': 'thing-field' }) },
    global: { plugins: [createVuetify({ components }), i18n] },
    attachTo: document.body,
  })
  return frame
}

const find = <T extends Element = HTMLElement>(test: string) => document.querySelector<T>(`[data-test="${test}"]`)
const press = (target: Element, key: string) => target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }))

afterEach(() => {
  frame?.unmount()
  frame = null
})

describe('a dialog form', () => {
  it.each([
    { closable: true, escapeCloses: false, cancel: true, escape: false },
    { closable: true, escapeCloses: true, cancel: true, escape: true },
    { closable: false, escapeCloses: false, cancel: false, escape: false },
    { closable: false, escapeCloses: true, cancel: false, escape: false },
  ])('closable $closable, Escape taken $escapeCloses: cancel closes $cancel, Escape closes $escape', async ({ closable, escapeCloses, cancel, escape }) => {
    const wrapper = open({ closable, escapeCloses, closeIcon: true })
    await nextTick()
    const button = find<HTMLButtonElement>('thing-cancel') as HTMLButtonElement
    expect(button.disabled).toBe(!closable)
    expect(find<HTMLButtonElement>('thing-close')?.disabled).toBe(!closable)

    // Escape from a field inside the card, then from the dialog itself.
    press(find('thing-field') as Element, 'Escape')
    await nextTick()
    expect(wrapper.emitted('update:modelValue')?.length ?? 0).toBe(escape ? 1 : 0)
    await wrapper.setProps({ modelValue: true })

    button.click()
    find<HTMLButtonElement>('thing-close')?.click()
    await nextTick()
    expect(wrapper.emitted('update:modelValue')?.length ?? 0).toBe((escape ? 1 : 0) + (cancel ? 2 : 0))
    for (const [open] of wrapper.emitted<[boolean]>('update:modelValue') ?? []) expect(open).toBe(false)
  })

  it('holds confirm while a reason says why, names it beside the button and lets it go once none is left', async () => {
    const wrapper = open({ reasons: ['Заполните: Имя', 'Пароли не совпадают'], confirmName: 'pay' })
    await nextTick()
    const confirm = find<HTMLButtonElement>('thing-pay') as HTMLButtonElement
    const reason = find('thing-pay-reason') as HTMLElement
    expect(confirm.disabled).toBe(true)
    expect(reason.textContent?.trim()).toBe('Заполните: Имя · Пароли не совпадают')
    expect(confirm.getAttribute('aria-describedby')).toBe(reason.id)
    expect(reason.id).toBe('thing-pay-reason')
    confirm.click()
    await nextTick()
    expect(wrapper.emitted('confirm')).toBeUndefined()

    await wrapper.setProps({ reasons: [] })
    expect(find('thing-pay-reason')).toBeNull()
    expect(confirm.disabled).toBe(false)
    expect(confirm.hasAttribute('aria-describedby')).toBe(false)
    confirm.click()
    await nextTick()
    expect(wrapper.emitted('confirm')).toEqual([[]])

    await wrapper.setProps({ confirmDisabled: true })
    expect(confirm.disabled).toBe(true)
  })

  it('without a name of its own, names only what the host names, and still ties the reason to confirm', async () => {
    open({ testId: undefined, cardTestId: 'split', confirmTestId: 'split-confirm', reasonTestId: 'split-hold', reasons: ['Выберите тип оплаты'] })
    await nextTick()
    const card = find('split') as HTMLElement
    const unnamed = [...card.querySelectorAll('.v-card-actions button')].filter((button) => !button.hasAttribute('data-test'))
    expect(unnamed.map((button) => button.textContent?.trim())).toEqual(['Отмена'])
    const reason = find('split-hold') as HTMLElement
    expect(reason.id).not.toBe('')
    expect(find('split-confirm')?.getAttribute('aria-describedby')).toBe(reason.id)
  })

  it('keeps its card away until what it edits is there, the dialog staying as it is', async () => {
    const wrapper = open({ ready: false })
    await nextTick()
    expect(find('thing-dialog')).toBeNull()
    await wrapper.setProps({ ready: true })
    expect(find('thing-dialog')).not.toBeNull()
    expect(wrapper.emitted('update:modelValue')).toBeUndefined()
  })
})
