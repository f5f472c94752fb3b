import { t } from '@/core/i18n'

/**
 * The line beside a disabled save: the required fields still empty, by their labels, then any
 * other reason the form gives ("Пароли не совпадают"). Empty when the form may be saved.
 */
export function saveBlockers(missingLabels: string[], others: string[] = []): string[] {
  const missing = missingLabels.length > 0 ? [t('validation.fillIn', { fields: missingLabels.join(', ') })] : []
  return [...missing, ...others]
}
