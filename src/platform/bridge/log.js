// The logging client's group of the global bridge object.
(() => {
  const bridge = window.__VELMORA__;
  if (!bridge || bridge.log) return;
  const write = (level) => (message) => bridge.core.invoke('log:log', { level, message: String(message) });
  Object.defineProperty(bridge, 'log', {
    value: Object.freeze({
      trace: write(1), debug: write(2), info: write(3), warn: write(4), error: write(5),
    }),
    enumerable: true,
  });
})();
