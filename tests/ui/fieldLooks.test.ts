// How fields are drawn is set in few places: the kit's defaults, the record forms' frame and the
// number field. A field that loses its look there shows nowhere else, so it is held here.
import { afterEach, describe, expect, it } from 'vitest'
import { mount, type VueWrapper } from '@vue/test-utils'
import { computed, defineComponent, h, ref } from 'vue'
import { createMemoryHistory, createRouter } from 'vue-router'
import * as components from 'vuetify/components'
import { VSelect, VTextarea, VTextField } from 'vuetify/components'
import { createKit } from '@/core/vuetify'
import { i18n } from '@/core/i18n'
import DateRangeFilter from '@/components/DateRangeFilter.vue'
import ListTools from '@/components/ListTools.vue'
import NumberField from '@/components/NumberField.vue'
import FormPageFrame, { type FramedForm } from '@/layouts/FormPageFrame.vue'
import PasswordField from '@/pages/users/PasswordField.vue'
import './kitShims'

let mounted: VueWrapper | null = null
afterEach(() => {
  mounted?.unmount()
  mounted = null
})

function plugins() {
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/', name: 'things', component: { render: () => null } }] })
  return [createKit('ru'), i18n, router]
}

// Each field carries its data-test name; the look is read from the kit's classes on it.
function fields() {
  return [
    h(VTextField, { 'data-test': 'text' }),
    h(VSelect, { 'data-test': 'select', items: ['a'] }),
    h(NumberField, { modelValue: null, 'data-test': 'number' }),
    h(VTextarea, { 'data-test': 'notes' }),
  ]
}

function look(test: string) {
  const field = mounted?.find(`[data-test="${test}"]`)
  const classes = field?.find('.v-field').classes() ?? []
  return {
    variant: classes.find((name) => name.startsWith('v-field--variant-'))?.replace('v-field--variant-', ''),
    density: field?.classes().find((name) => name.startsWith('v-input--density-'))?.replace('v-input--density-', ''),
    clearable: field?.find('.v-field__clearable').exists() ?? false,
  }
}

const form: FramedForm = {
  generalError: ref(null),
  saving: ref(false),
  loading: ref(false),
  locked: ref(false),
  lane: {} as FramedForm['lane'],
  save: () => undefined,
  clearErrors: () => undefined,
}

describe('the fields’ looks', () => {
  it.each([
    ['outside a record form', { text: 'solo-filled', select: 'solo-filled', number: 'outlined', notes: 'outlined' }],
    ['in a record form', { text: 'outlined', select: 'outlined', number: 'outlined', notes: 'outlined' }],
  ])('%s', async (where, variants) => {
    const inForm = where === 'in a record form'
    const Host = defineComponent({
      render: () =>
        inForm
          ? h(FormPageFrame, { title: 'Вещь', listRoute: 'things', testId: 'thing', form, storeBusy: false }, { default: fields })
          : h('div', fields()),
    })
    mounted = mount(Host, { global: { plugins: plugins(), components, stubs: { ChangeCheck: true } } })
    await mounted.vm.$nextTick()
    for (const [test, variant] of Object.entries(variants)) expect(look(test).variant, test).toBe(variant)
    // The kit's density stays under the frame's variant.
    for (const test of ['text', 'select', 'number']) expect(look(test).density, test).toBe('comfortable')
  })

  it('in a list’s tools: the search and the filters beside it are compact, outlined and can be cleared', async () => {
    const list = { search: ref('кофе'), filterCount: computed(() => 0), clearFilters: () => undefined }
    mounted = mount(
      () =>
        h(ListTools, { list, testId: 'things' }, {
          tools: () => [h(VSelect, { 'data-test': 'select', items: ['a'], modelValue: 'a' }), h(DateRangeFilter, { days: ['2026-12-16', '2026-12-17'] })],
        }),
      { global: { plugins: plugins(), components } },
    )
    await mounted.vm.$nextTick()
    for (const test of ['things-search', 'select', 'filter-dates']) {
      expect(look(test), test).toEqual({ variant: 'outlined', density: 'compact', clearable: true })
    }
    // The kit's fields elsewhere keep their own look.
    mounted.unmount()
    mounted = mount(() => h(VSelect, { 'data-test': 'select', items: ['a'], modelValue: 'a' }), { global: { plugins: plugins(), components } })
    expect(look('select')).toEqual({ variant: 'solo-filled', density: 'comfortable', clearable: false })
  })

  it('lets a number field be drawn otherwise when told', () => {
    mounted = mount(() => h(NumberField, { modelValue: null, variant: 'underlined', 'data-test': 'number' }), { global: { plugins: plugins(), components } })
    expect(look('number').variant).toBe('underlined')
  })
})

describe('a new password’s field', () => {
  it('hides what is typed until its eye is pressed, each field on its own, and hands the typing on', async () => {
    const typed = ref('')
    mounted = mount(
      () => [
        h(PasswordField, { modelValue: typed.value, 'onUpdate:modelValue': (value: string) => (typed.value = value), 'data-test': 'first' }),
        h(PasswordField, { modelValue: '', 'data-test': 'second' }),
      ],
      { global: { plugins: plugins(), components }, attachTo: document.body },
    )
    const input = (test: string) => mounted!.find(`[data-test="${test}"] input`).element as HTMLInputElement
    const eye = (test: string) => mounted!.find(`[data-test="${test}"] .v-field__append-inner .v-icon`)

    await mounted.find('[data-test="first"] input').setValue('secret1')
    expect(typed.value).toBe('secret1')
    expect([input('first').type, input('second').type]).toEqual(['password', 'password'])
    expect(input('first').autocomplete).toBe('new-password')

    await eye('first').trigger('click')
    expect([input('first').type, input('second').type]).toEqual(['text', 'password'])
    expect(eye('first').classes()).toContain('mdi-eye-off')
    await eye('first').trigger('click')
    expect(input('first').type).toBe('password')
    expect(eye('first').classes()).toContain('mdi-eye')
  })
})
