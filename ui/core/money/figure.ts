// A figure as a person types it, or copies it from the screen: the screen writes "53 999,5", so a
// decimal comma or point and blanks between groups of three digits are part of it. Nothing else
// is: no exponent, no hexadecimal, no second decimal mark, no group that is not three digits. A
// text is read digit by digit, so what is judged is what was typed, not the double it rounds to.

/** A figure's sign and its digits before and after the decimal mark (either may be empty, not both). */
export type Figure = { negative: boolean; whole: string; fraction: string }

// The blanks that stand between groups: a space, and the no-break, figure, thin and narrow
// no-break spaces that number formatters write there.
const GROUP = '[ \\u00a0\\u2007\\u2009\\u202f]'
const WHOLE = `\\d{1,3}(?:${GROUP}\\d{3})+|\\d*`
// The hyphen-minus, or the minus sign some formatters write.
const TYPED = new RegExp(`^([+\\-\\u2212]?)(${WHOLE})(?:[.,](\\d*))?$`)

/** A typed text that is wholly one figure, blanks around it allowed; null for anything else. */
export function readFigure(text: string): Figure | null {
  const match = TYPED.exec(text.trim())
  if (!match) return null
  const whole = match[2].replace(/\D/g, '')
  const fraction = match[3] ?? ''
  if (whole === '' && fraction === '') return null
  return { negative: match[1] !== '' && match[1] !== '+', whole, fraction }
}

// How JavaScript writes a finite number: "45000", "0.5", "1e-7", "1.5e+21".
const WRITTEN = /^(-?)(\d+)(?:\.(\d+))?(?:e([+-]\d+))?$/

/** The figure of a finite number, its exponent worked into its digits. */
export function figureOfNumber(value: number): Figure {
  const match = WRITTEN.exec(String(value))!
  const digits = match[2] + (match[3] ?? '')
  const point = match[2].length + Number(match[4] ?? 0)
  const whole = point <= 0 ? '' : digits.slice(0, point).padEnd(point, '0')
  const fraction = point <= 0 ? '0'.repeat(-point) + digits : digits.slice(point)
  return { negative: match[1] === '-', whole, fraction }
}

export const isZero = (figure: Figure): boolean => !/[1-9]/.test(figure.whole + figure.fraction)

/** Decimals the figure needs, trailing zeros not counted. */
export const decimalsOf = (figure: Figure): number => figure.fraction.replace(/0+$/, '').length

/** Whether the figure, its sign aside, lies above a whole bound; decided on its digits. */
export function aboveWhole(figure: Figure, bound: number): boolean {
  const whole = figure.whole.replace(/^0+/, '')
  const limit = String(bound)
  if (whole.length !== limit.length) return whole.length > limit.length
  return whole !== limit ? whole > limit : /[1-9]/.test(figure.fraction)
}

export const figureValue = (figure: Figure): number =>
  Number(`${figure.negative ? '-' : ''}${figure.whole || '0'}.${figure.fraction || '0'}`)

/**
 * What a field's text says once the field's own unit word after the figure is set aside: a
 * figure copied from the screen comes with it ("53 999,5 сум"). The word alone is no figure.
 */
export function withoutUnit(text: string, unit: string | null | undefined): string {
  const word = unit?.trim()
  if (!word) return text
  const trimmed = text.trimEnd()
  if (trimmed.length <= word.length || !trimmed.toLocaleLowerCase().endsWith(word.toLocaleLowerCase())) return text
  const rest = trimmed.slice(0, trimmed.length - word.length)
  return /\d\s*$/.test(rest) ? rest.trimEnd() : text
}
