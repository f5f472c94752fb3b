// The global bridge object with its core group.
(() => {
  const internals = window.__VELMORA_INTERNALS__;
  if (!internals || window.__VELMORA__) return;
  const bridge = {};
  Object.defineProperty(bridge, 'core', {
    value: Object.freeze({ invoke: (cmd, args) => internals.invoke(cmd, args) }),
    enumerable: true,
  });
  Object.defineProperty(window, '__VELMORA__', { value: bridge, writable: false, configurable: false });
})();
