import { fileURLToPath, URL } from 'node:url'
import { defineConfig } from 'vitest/config'
import vue from '@vitejs/plugin-vue'

// Unit tests of the interface (tests/ui), in jsdom.
export default defineConfig({
  plugins: [vue()],
  resolve: { alias: { '@': fileURLToPath(new URL('./ui', import.meta.url)) } },
  test: {
    include: ['tests/ui/**/*.test.ts'],
    setupFiles: ['tests/ui/catalogues.setup.ts', 'tests/ui/property-seed.setup.ts', 'tests/ui/device.setup.ts'],
    environment: 'jsdom',
    // Route changes compile lazily loaded pages on first use; a busy machine needs more than 5 s.
    testTimeout: 20_000,
    server: { deps: { inline: ['vuetify'] } },
  },
})
