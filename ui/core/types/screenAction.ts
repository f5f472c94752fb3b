/** One button of a screen's row of actions: what it says, what it does and how it looks now. */
export interface ScreenAction {
  test: string
  text: string
  run: () => void
  icon: string
  variant: 'flat' | 'tonal'
  color?: string
  disabled: boolean
  loading?: boolean
}
