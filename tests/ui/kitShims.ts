// What jsdom lacks and the kit's components and ours reach for: a size observer, the visual viewport
// that overlays listen to, and scrolling an element into view. Import it before mounting kit components.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
} as unknown as typeof ResizeObserver
;(globalThis as { visualViewport?: unknown }).visualViewport ??= Object.assign(new EventTarget(), {
  width: 1280,
  height: 800,
  scale: 1,
  offsetTop: 0,
  offsetLeft: 0,
})

Element.prototype.scrollIntoView ??= function scrollIntoView() {}
