// Each test starts on a clean device: what an earlier test left in local storage (the changes not
// known, kept there across sign-outs) must not reach the next.
import { beforeEach } from 'vitest'

beforeEach(() => {
  // Tests that run outside a page have no storage.
  if (typeof localStorage !== 'undefined') localStorage.clear()
})
