// For the properties over the screens that take money: a service whose answers may be lost
// before or after it did the work, and a screen mounted whole, pressed as a person presses it.
import { expect, vi } from 'vitest'
import { nextTick, type Component, type Directive } from 'vue'
import { mount, type VueWrapper } from '@vue/test-utils'
import type { Pinia } from 'pinia'
import * as components from 'vuetify/components'
import * as directives from 'vuetify/directives'
import { i18n } from '@/core/i18n'
import { createKit } from '@/core/vuetify'
import '../kitShims'
import { failed } from '../records/failed'
import { SETTLING_MS } from '@/composables/useChanges'

export { failed }


/** How the service answers one send: whether it does the work, and what reaches the screen. */
export const ANSWERS = {
  done: { works: true, answer: (body: object) => Promise.resolve({ success: true, ...body }) },
  refusedAnswer: { works: false, answer: () => Promise.resolve({ success: false, message: 'Нет' }) },
  refused422: { works: false, answer: () => Promise.reject(failed(422, { message: 'Нет' })) },
  lostBefore: { works: false, answer: () => Promise.reject(failed()) },
  lostAfter: { works: true, answer: () => Promise.reject(failed()) },
  brokeBefore: { works: false, answer: () => Promise.reject(failed(500)) },
  brokeAfter: { works: true, answer: () => Promise.reject(failed(503)) },
  timedOut: { works: true, answer: () => Promise.reject(failed(408)) },
  unreadable: { works: true, answer: () => Promise.resolve('<html>Bad gateway</html>') },
} as const

export type AnswerName = keyof typeof ANSWERS
export const ANSWER_NAMES = Object.keys(ANSWERS) as AnswerName[]

/** A property over a mounted screen renders it for every press of every run: on a loaded machine that takes minutes. */
export const WHOLE_RUN = 600_000

/** A script of answers, used in turn and from the start again. */
export function script<T>(items: readonly T[]) {
  let next = 0
  return () => items[next++ % items.length]
}

/** Mounts a screen with the kit, the catalogue and the given Pinia, in the document (dialogs teleport there). */
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type Screen = VueWrapper<any>

export function mountScreen(component: Component, pinia: Pinia, props: Record<string, unknown> = {}): Screen {
  return mount(component, {
    props,
    attachTo: document.body,
    global: { plugins: [pinia, i18n, createKit('ru')], components, directives: directives as unknown as Record<string, Directive> },
  })
}

/** Every scripted answer in and what it brought rendered. */
export async function settle() {
  for (let i = 0; i < 6; i++) {
    await nextTick()
    await new Promise((done) => setTimeout(done, 0))
  }
}

const controls = (name: string) => [...document.querySelectorAll<HTMLButtonElement>(`[data-test="${name}"]`)]

/** Shown (not in a dialog that is closed) and a person can press it. */
const canPress = (button: HTMLButtonElement): boolean => {
  const overlay = button.closest('.v-overlay')
  if (overlay && !overlay.classList.contains('v-overlay--active')) return false
  return !button.disabled && !button.classList.contains('v-btn--disabled') && !button.classList.contains('v-btn--loading')
}

/** One of that name (the page's or an open dialog's) is shown and a person can press it. */
export function pressable(name: string): boolean {
  return controls(name).some(canPress)
}

/** Presses it when a person could; says whether it was pressed. */
export async function press(name: string): Promise<boolean> {
  const button = controls(name).find(canPress)
  if (!button) return false
  button.click()
  await settle()
  return true
}

/** Types into an input or text area the way the browser reports it. */
export async function typeInto(selector: string, text: string) {
  const field = document.querySelector<HTMLInputElement | HTMLTextAreaElement>(selector)
  if (!field) throw new Error(`no field ${selector}`)
  field.value = text
  field.dispatchEvent(new Event('input', { bubbles: true }))
  await settle()
}

/**
 * The screens' clocks held still: a lane's countdown and its own re-reads move only when a run
 * says so, never because a run happened to take a few seconds.
 */
export function holdClock() {
  vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] })
  vi.setSystemTime(new Date(2025, 11, 14, 12, 0))
}

/** A minute and more goes by: a request without an answer can no longer land, and the lane's next tick reads it back. */
export async function waitOutLanding() {
  vi.setSystemTime(Date.now() + SETTLING_MS)
  vi.advanceTimersByTime(1000)
  await settle()
}

/** A change left not known is kept for the next visit. */
export const kept = () => localStorage.getItem('unsettled_changes') !== null

/** What a person may do with a dialog that sends one change. */
export const DIALOG_PRESSES = ['send', 'check', 'cancel', 'open', 'revisit', 'wait'] as const
export type DialogPress = (typeof DIALOG_PRESSES)[number]

/**
 * Presses through a dialog that sends one change, as the run says: its send and cancel buttons,
 * "check again", opening it again, away and back, a minute going by. After every press `holds`
 * is asserted, and the dialog, while open, always has a control to press; once closed, nothing is
 * left not known (a change left so reopens its dialog). Stops once `done` says the change was taken.
 */
export async function pressThroughDialog(run: {
  presses: readonly DialogPress[]
  buttons: { send: string; cancel: string }
  dialog: () => Screen
  open: () => Promise<void>
  revisit: () => Promise<void>
  holds: () => void
  done: () => boolean
}): Promise<void> {
  const { send, cancel } = run.buttons
  for (const step of run.presses) {
    if (step === 'send') await press(send)
    if (step === 'check') await press('change-check-again')
    if (step === 'cancel') await press(cancel)
    if (step === 'open' && !run.dialog().props('modelValue')) await run.open()
    if (step === 'revisit') await run.revisit()
    if (step === 'wait') await waitOutLanding()
    run.holds()
    if (run.dialog().props('modelValue')) {
      expect(pressable(send) || pressable('change-check-again') || pressable(cancel), `something to press after ${step}`).toBe(true)
    } else if (kept()) {
      // Closed while not known: the page keeps showing it, and "check again" is at hand there.
      expect(pressable('change-check-again'), `"check again" on the page after ${step} with the dialog closed`).toBe(true)
    }
    if (run.done()) break
  }
}
