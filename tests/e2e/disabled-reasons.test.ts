// A disabled confirmation always says why, beside it; and a discount the field refuses holds
// every save back. Driven key by key, as a cashier does.
import { describe, expect, it } from 'vitest'
import { eventually, retype, useStand } from './harness'

const stand = useStand({ page: 'file' })
const page = stand.page

const shown = async (selector: string) => {
  const line = page.locator(selector)
  return (await line.count()) === 0 ? '' : (await line.innerText()).trim()
}
const salePosts = () => stand.requestsTo('POST', '/v1/sales')

async function openCounter() {
  await page.evaluate(() => sessionStorage.clear())
  await page.goto(stand.url('/sales/create'))
  await page.locator('[data-test="product-card"]').first().waitFor()
}

/** A product by the piece: its card, then Enter on the offered 1. */
async function pickOne(name: string) {
  await page.locator('[data-test="product-card"]', { hasText: name }).first().click()
  const input = page.locator('[data-test="quantity-input"] input')
  await input.waitFor()
  await input.press('Enter')
  await page.locator('[data-test="quantity-dialog"]').waitFor({ state: 'detached' })
}

async function chooseOption(field: string, option: string, nth = 0) {
  await page.locator(`[data-test="${field}"]`).nth(nth).click()
  await page.locator('.v-overlay--active .v-list-item', { hasText: option }).first().click()
}

describe('the counter payment panel', () => {
  it('says beside its confirm button what holds it back, whatever row or field lacks it', async () => {
    await openCounter()
    await pickOne('Плов')
    await page.locator('[data-test="pay-now"]').click()
    const confirm = page.locator('[data-test="payment-confirm"]')
    await eventually(() => confirm.isDisabled()).toBe(false)
    expect(await shown('[data-test="payment-hold"]')).toBe('')

    // A part paid: the debtor's phone is what is missing.
    const amount = page.locator('[data-test="payment-amount"] input').first()
    await retype(amount, '30000')
    await eventually(() => shown('[data-test="payment-hold"]')).toBe('Введите телефон клиента')
    expect(await confirm.isDisabled()).toBe(true)
    // The rest in a second row without a type: that row is what is missing now.
    await page.locator('[data-test="payment-add"]').click()
    await eventually(() => shown('[data-test="payment-hold"]')).toBe('Выберите тип оплаты')
    expect(await page.locator('[data-test="payment-amount"] input').nth(1).inputValue()).toBe('15000')
    await chooseOption('payment-type', 'Перевод', 1)
    await eventually(() => shown('[data-test="payment-hold"]')).toBe('')
    expect(await confirm.isDisabled()).toBe(false)

    // Too much paid.
    await retype(page.locator('[data-test="payment-amount"] input').nth(1), '25000')
    await eventually(() => shown('[data-test="payment-hold"]')).toBe('Оплачено больше суммы к оплате')
    expect(await confirm.isDisabled()).toBe(true)
    // An amount that is no figure.
    await retype(page.locator('[data-test="payment-amount"] input').nth(1), '15 00')
    await eventually(() => shown('[data-test="payment-hold"]')).toBe('Исправьте сумму оплаты')
    // A debt of a new client: the phone, then the name.
    await page.locator('[data-test="payment-remove"]').nth(1).click()
    await page.locator('[data-test="debt-phone"] input').click()
    await page.keyboard.type('901112233')
    await page.locator('[data-test="debt-name"] input').waitFor()
    await eventually(() => shown('[data-test="payment-hold"]')).toBe('Введите имя нового клиента')
    await page.locator('[data-test="debt-name"] input').click()
    await page.keyboard.type('Ali')
    await eventually(() => shown('[data-test="payment-hold"]')).toBe('')
    expect(await confirm.textContent()).toContain('Оформить с долгом')
    expect(await confirm.isDisabled()).toBe(false)
    expect(await salePosts()).toHaveLength(0)
  })
})

describe('a discount above the subtotal', () => {
  it('holds save and pay while its field says so; left, the field shows the discount that would be saved', async () => {
    await openCounter()
    await pickOne('Самса')
    const discount = page.locator('[data-test="discount"] input')
    await discount.click()
    await page.keyboard.type('10000')
    await eventually(() => shown('[data-test="discount"] .v-messages')).toBe('Не больше 9\u00a0000')
    expect(await page.locator('[data-test="create-order"]').isDisabled()).toBe(true)
    expect(await page.locator('[data-test="pay-now"]').isDisabled()).toBe(true)
    // The pay key and Enter in the field do nothing either.
    await page.keyboard.press('F9')
    await page.keyboard.press('Enter')
    expect(await page.locator('[data-test="payment-split"]').count()).toBe(0)
    // Back within the subtotal, key by key: both buttons come back.
    await page.keyboard.press('Backspace')
    await eventually(() => page.locator('[data-test="create-order"]').isDisabled()).toBe(false)
    expect(await shown('[data-test="discount"] .v-messages')).toBe('')
    await page.keyboard.type('0')
    await eventually(() => page.locator('[data-test="create-order"]').isDisabled()).toBe(true)
    // Left, it shows the subtotal: what a save would now send is on the screen.
    await page.keyboard.press('Tab')
    await eventually(() => discount.inputValue()).toBe('9000')
    expect(await page.locator('[data-test="create-order"]').isDisabled()).toBe(false)
    expect(await salePosts()).toHaveLength(0)
  })
})

describe('a repayment', () => {
  it('says why pay is disabled: more than is owed, no amount, no payment type', async () => {
    await page.goto(stand.url('/debts'))
    const row = page.locator('[data-test="debts-table"] tbody tr').filter({ hasText: 'Азиз' })
    await row.locator('[data-test="debt-pay"]').click()
    const dialog = page.locator('[data-test="repayment-dialog"]')
    await dialog.waitFor()
    const pay = dialog.locator('[data-test="repayment-pay"]')
    const reason = '[data-test="repayment-hold"]'
    const remaining = (await dialog.locator('[data-test="repayment-remaining"]').innerText()).replace(/\s*сум$/, '')
    await eventually(() => shown(reason)).toBe('Выберите тип оплаты')
    await chooseOption('repayment-type', 'Наличные')
    await eventually(() => shown(reason)).toBe('')
    expect(await pay.isDisabled()).toBe(false)

    const amount = dialog.locator('[data-test="repayment-amount"] input')
    await amount.click()
    await amount.press('End')
    await page.keyboard.type('1')
    // Above the remainder: beside the button and under the amount.
    await eventually(() => shown(reason)).toBe(`Не больше ${remaining}`)
    expect(await shown('[data-test="repayment-amount"] .v-messages')).toBe(`Не больше ${remaining}`)
    expect(await pay.isDisabled()).toBe(true)
    await retype(amount, '')
    await eventually(() => shown(reason)).toBe('Заполните: Сумма платежа')
    await page.keyboard.type('0')
    await eventually(() => shown(reason)).toBe('Введите сумму оплаты больше 0')
    expect(await pay.isDisabled()).toBe(true)
    expect(await stand.requestsTo('POST', '/v1/debts/1/pay')).toHaveLength(0)
  })
})
