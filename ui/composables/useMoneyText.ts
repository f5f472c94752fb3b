import { useI18n } from 'vue-i18n'
import { amountText } from '@/core/money'

/** An amount with the currency word of the language shown. */
export function useMoneyText(): (value: unknown) => string {
  const { t } = useI18n()
  return (value) => `${amountText(value)} ${t('common.currency')}`
}
