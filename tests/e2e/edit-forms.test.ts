import { describe, expect, it } from 'vitest'
import { eventually, retype, useStand } from './harness'

const stand = useStand({ page: 'file' })
const page = stand.page

describe('an edit form', () => {
  // [record, its page, its request, a field of the form, what the record holds there, other fields of the form]
  it.each([
    ['a user', '/users/2/edit', /\/api\/v1\/users\/2(\?.*)?$/, '[data-test="user-name"] input', 'Kamola Karimova', '[data-test="user-active"] input'],
    ['a role', '/roles/2/edit', /\/api\/v1\/roles\/2(\?.*)?$/, '[data-test="role-name-ru"] input', 'Кассир', '[data-test^="role-permission-"] input'],
    ['a product', '/products/2/edit', /\/api\/v1\/products\/2(\?.*)?$/, '[data-test="name-ru"] input', 'Шашлык из баранины', '[data-test="product-price"] input'],
    ['an extra', '/extras/2/edit', /\/api\/v1\/extras\/2(\?.*)?$/, '[data-test="name-ru"] input', 'Торт на заказ', '[data-test="extra-is_active"] input'],
  ])('of %s takes no typing until the record has arrived, then edits what arrived', async (_, address, request, fieldPath, stored, othersPath) => {
    const release = await stand.holdAnswer(request)
    await page.goto(stand.url(address))
    const field = page.locator(fieldPath)
    const others = page.locator(othersPath).first()
    await others.waitFor()
    expect([await field.isDisabled(), await others.isDisabled()]).toEqual([true, true])
    // A click into it and typing change nothing that the record would then overwrite.
    await field.click({ force: true })
    await page.keyboard.type('Чужое')
    expect(await field.inputValue()).toBe('')
    await release()
    await eventually(() => field.inputValue()).toBe(stored)
    expect([await field.isDisabled(), await others.isDisabled()]).toEqual([false, false])
    await retype(field, `${stored} 2`)
    expect(await field.inputValue()).toBe(`${stored} 2`)
  })
})
