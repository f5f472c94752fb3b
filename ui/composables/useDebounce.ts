import { getCurrentScope, onScopeDispose, ref, watch, type Ref } from 'vue'

/** [value, debounced]: the second takes the first's content once it has rested for `delay` ms. */
export function useDebounce<T>(initial: T, delay = 300): [Ref<T>, Ref<T>] {
  const value = ref(initial) as Ref<T>
  const debounced = ref(initial) as Ref<T>
  let timer: ReturnType<typeof setTimeout> | undefined
  watch(value, () => {
    clearTimeout(timer)
    timer = setTimeout(() => {
      debounced.value = value.value
    }, delay)
  })
  if (getCurrentScope()) onScopeDispose(() => clearTimeout(timer))
  return [value, debounced]
}
