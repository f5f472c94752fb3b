import { describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { mount } from '@vue/test-utils'
import * as components from 'vuetify/components'
import { createKit } from '@/core/vuetify'
import { i18n } from '@/core/i18n'
import DateRangeFilter from '@/components/DateRangeFilter.vue'
import './kitShims'

function field(days: string[]) {
  return mount(DateRangeFilter, {
    props: { days },
    global: { plugins: [createKit('ru'), i18n], components },
    attachTo: document.body,
  })
}

describe('DateRangeFilter', () => {
  it('shows one day or the range in order, whatever order the days came in', () => {
    const one = field(['2026-12-16', '2026-12-16'])
    const range = field(['2026-12-20', '2026-12-01'])
    const input = (wrapper: ReturnType<typeof field>) => (wrapper.find('[data-test="filter-dates"] input').element as HTMLInputElement).value
    expect(input(one)).toBe('16.12.2026')
    expect(input(range)).toBe('01.12.2026 — 20.12.2026')
    one.unmount()
    range.unmount()
  })

  it('takes picked days, ignores the calendar echoing the range it shows, and applies on the button', async () => {
    const wrapper = field(['2026-12-16', '2026-12-16'])
    const picker = wrapper.findComponent({ name: 'VMenu' })
    await wrapper.find('[data-test="filter-dates"] input').trigger('click')
    const calendar = wrapper.findComponent({ name: 'VDatePicker' })
    calendar.vm.$emit('update:modelValue', [new Date(2026, 11, 16), new Date(2026, 11, 16)])
    calendar.vm.$emit('update:modelValue', [new Date(2026, 11, 3), new Date(2026, 11, 4)])
    expect(wrapper.emitted('update:days')).toEqual([[['2026-12-03', '2026-12-04']]])
    ;(document.querySelector('[data-test="filter-apply"]') as HTMLButtonElement).click()
    await nextTick()
    expect(wrapper.emitted('apply')).toHaveLength(1)
    expect(picker.props('modelValue')).toBe(false)
    wrapper.unmount()
  })

  it('clearing the field empties the days and then applies', async () => {
    const wrapper = field(['2026-12-16', '2026-12-16'])
    await wrapper.find('[data-test="filter-dates"] .v-field__clearable .v-icon').trigger('click')
    expect(wrapper.emitted('update:days')).toEqual([[[]]])
    expect(wrapper.emitted('apply')).toHaveLength(1)
    wrapper.unmount()
  })
})
