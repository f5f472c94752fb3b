import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import { createVuetify } from 'vuetify'
import * as components from 'vuetify/components'
import RowToggle from '@/components/RowToggle.vue'

type Props = { modelValue: boolean; checkbox?: boolean; disabled?: boolean }

function toggle(props: Props) {
  return mount(RowToggle, { props, global: { plugins: [createVuetify({ components })] }, attachTo: document.body })
}

describe('a row flag', () => {
  it.each([
    ['check box', { checkbox: true }],
    ['switch', {}],
  ])('as a %s reports a press on its control and keeps showing the stored state', async (_, look) => {
    const flag = toggle({ modelValue: true, ...look })
    const input = flag.find('input').element as HTMLInputElement
    input.click()
    expect(flag.emitted('press')).toHaveLength(1)
    expect(input.checked).toBe(true)
    await flag.setProps({ modelValue: false })
    expect(input.checked).toBe(false)
    flag.unmount()
  })

  it('reports nothing while disabled', () => {
    const flag = toggle({ modelValue: false, checkbox: true, disabled: true })
    ;(flag.find('input').element as HTMLInputElement).click()
    expect(flag.emitted('press')).toBeUndefined()
    flag.unmount()
  })

  it('keeps the press from the row it stands in', () => {
    let rowPresses = 0
    const row = document.createElement('div')
    row.addEventListener('click', () => rowPresses++)
    document.body.append(row)
    const flag = mount(RowToggle, { props: { modelValue: true, checkbox: true }, global: { plugins: [createVuetify({ components })] }, attachTo: row })
    ;(flag.find('input').element as HTMLInputElement).click()
    expect([flag.emitted('press')?.length, rowPresses]).toEqual([1, 0])
    flag.unmount()
    row.remove()
  })
})
