import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import { h } from 'vue'
import { VDatePicker } from 'vuetify/components'
import { createKit } from '@/core/vuetify'
import './kitShims'

describe('the kit under our language codes', () => {
  it.each([
    ['ru', /ср, 16 дек\./],
    ['uz_latin', /Chor, 16-dek/],
    ['uz_cyrillic', /чор, 16 дек/],
  ])('a calendar opens under %s with its own day and month names', (code, month) => {
    const picker = mount({ render: () => h(VDatePicker, { modelValue: new Date(2026, 11, 16) }) }, {
      global: { plugins: [createKit(code)] },
    })
    expect(picker.text()).toMatch(month)
    picker.unmount()
  })
})
