import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import { createVuetify } from 'vuetify'
import * as components from 'vuetify/components'
import { i18n } from '@/core/i18n'
import ConfirmDialog from '@/components/ConfirmDialog.vue'
import './kitShims'

function open(props: Record<string, unknown> = {}) {
  return mount(ConfirmDialog, {
    props: { modelValue: true, title: 'Delete?', message: 'Really', ...props },
    global: { plugins: [createVuetify({ components }), i18n] },
    attachTo: document.body,
  })
}

const button = (name: string) => document.querySelector(`[data-test="${name}"]`) as HTMLButtonElement

describe('ConfirmDialog', () => {
  it('confirm emits confirm only; the dialog stays open', async () => {
    const dialog = open()
    button('confirm-ok').click()
    button('confirm-ok').click()
    expect(dialog.emitted('confirm')).toHaveLength(2)
    expect(dialog.emitted('update:modelValue')).toBeUndefined()
    dialog.unmount()
  })

  it('cancel emits cancel and then closes', async () => {
    const dialog = open()
    button('confirm-cancel').click()
    expect(dialog.emitted('cancel')).toHaveLength(1)
    expect(dialog.emitted('update:modelValue')).toEqual([[false]])
    dialog.unmount()
  })

  it('labels its buttons from the catalogue in the current language unless told otherwise', async () => {
    i18n.global.locale.value = 'uz_latin'
    const dialog = open()
    expect(button('confirm-ok').textContent).toContain('Tasdiqlash')
    expect(button('confirm-cancel').textContent).toContain('Bekor qilish')
    await dialog.setProps({ confirmText: 'Delete', loading: true })
    expect(button('confirm-ok').textContent).toContain('Delete')
    expect(button('confirm-cancel').disabled).toBe(true)
    dialog.unmount()
    i18n.global.locale.value = 'ru'
  })
})
