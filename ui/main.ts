import { createApp } from 'vue'
import { createPinia } from 'pinia'
import '@/styles/layers.css'
import 'vuetify/styles'
import '@/styles/fonts'
import '@/styles/utilities.css'
import '@/styles/main.css'
import App from '@/App.vue'
import { i18n, startLanguage } from '@/core/i18n'
import { installResponseInterceptor } from '@/core/api/failureHandler'
import { logEscapedErrors } from '@/core/escapedErrors'
import { router } from '@/router'
import { createKit } from '@/core/vuetify'
import { markStartup } from '@/core/startupMarks'

markStartup('modules-evaluated')
// The catalogue, the REST client and the router exist from their imports above; the kit reads `locale` now.
const kit = createKit()

const app = createApp(App)
logEscapedErrors(app)
app.use(createPinia())
installResponseInterceptor()
app.use(router)
app.use(i18n)
app.use(kit)
markStartup('kit-created')
void router.isReady().then(() => markStartup('router-ready'))

const SPLASH_FADE_MS = 300
// The first page's texts: the stored language's catalogue arrives while the router fetches the page.
startLanguage.then(() => {
  markStartup('language-ready')
  app.mount('#app')
  markStartup('first-render')
  const splash = document.getElementById('app-loader')
  if (splash) {
    splash.classList.add('hidden')
    setTimeout(() => splash.remove(), SPLASH_FADE_MS)
  }
})
