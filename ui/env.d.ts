/// <reference types="vite/client" />
interface ImportMetaEnv {
  readonly VELMORA_API_URL: string
}
interface ImportMeta {
  readonly env: ImportMetaEnv
}
declare module '*.vue' {
  import type { DefineComponent } from 'vue'
  const component: DefineComponent<object, object, unknown>
  export default component
}
