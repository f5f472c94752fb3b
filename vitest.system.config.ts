import { defineConfig } from 'vitest/config'

// The real program under Xvfb (WebKitWebDriver), with the printer and update labs.
export default defineConfig({
  test: {
    include: ['tests/shell/**/*.test.ts', 'tests/printer-lab/**/*.test.ts', 'tests/update-lab/**/*.test.ts'],
    environment: 'node',
    testTimeout: 120_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
})
