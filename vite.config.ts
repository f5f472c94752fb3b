import { fileURLToPath, URL } from 'node:url'
import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import vuetify from 'vite-plugin-vuetify'
import vueI18n from '@intlify/unplugin-vue-i18n/vite'
import { preloadPage } from './tools/ui-build/sign-in-preload'
import { preloadCatalogue } from './tools/ui-build/catalogue-preload'
import { LOCALE_STORAGE_KEY } from './ui/core/storageKeys'

// The interface is carried inside the program: one flat dist/ with hashed names,
// no service-worker, no source maps in the release.
export default defineConfig({
  root: fileURLToPath(new URL('./ui', import.meta.url)),
  publicDir: fileURLToPath(new URL('./ui/public', import.meta.url)),
  envDir: fileURLToPath(new URL('.', import.meta.url)),
  envPrefix: ['VITE_', 'VELMORA_'],
  plugins: [
    vue(),
    vuetify({ autoImport: true }),
    // The catalogues are compiled here, so the page carries no message compiler and can show no
    // text handed to it at run time; a text the compiler refuses, or one holding HTML, stops the build.
    vueI18n({
      include: fileURLToPath(new URL('./ui/locales/{ru,uz_latin,uz_cyrillic}.ts', import.meta.url)),
      runtimeOnly: true,
      dropMessageCompiler: true,
      compositionOnly: true,
      fullInstall: false,
      strictMessage: true,
    }),
    preloadPage('/ui/pages/auth/LoginPage.vue'),
    // The fallback is the interface's default language (ui/core/i18n.ts).
    preloadCatalogue({ folder: '/ui/locales/', storageKey: LOCALE_STORAGE_KEY, fallback: 'ru' }),
  ],
  resolve: {
    alias: { '@': fileURLToPath(new URL('./ui', import.meta.url)) },
  },
  // Compile-time switches of Vue (vue-i18n's are set by its plugin above): the interface uses neither
  // the options API nor vue-i18n's legacy API and global components, so their code is left out.
  define: {
    __VUE_OPTIONS_API__: 'false',
    __VUE_PROD_DEVTOOLS__: 'false',
    __VUE_PROD_HYDRATION_MISMATCH_DETAILS__: 'false',
    __INTLIFY_PROD_DEVTOOLS__: 'false',
  },
  server: { port: 1420, strictPort: true },
  build: {
    outDir: fileURLToPath(new URL('./dist', import.meta.url)),
    emptyOutDir: true,
    assetsDir: 'assets',
    sourcemap: false,
    chunkSizeWarningLimit: 2000,
  },
})
