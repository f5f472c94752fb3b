// What jsdom lacks and the kit's components reach for: a size observer, and the visual viewport
// that overlays listen to. Import it before mounting kit components.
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
// jsdom lays nothing out, so it has no scrolling into view; the payment panel asks for it as it opens.
Element.prototype.scrollIntoView ??= function scrollIntoView() {}
