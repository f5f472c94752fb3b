import { defineConfig } from 'vitest/config'

// Browser end-to-end tests: Playwright drives Debian's Chromium against dist/ and the stand-in service.
export default defineConfig({
  test: {
    include: ['tests/e2e/**/*.test.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
})
