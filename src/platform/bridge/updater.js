// The updater client's group of the global bridge object.
(() => {
  const bridge = window.__VELMORA__;
  if (!bridge || bridge.updater) return;
  const call = (command) => (args = {}) => bridge.core.invoke('updater:' + command, args);
  Object.defineProperty(bridge, 'updater', {
    value: Object.freeze({
      check: call('check'), download: call('download'), install: call('install'),
      downloadAndInstall: call('download_and_install'),
    }),
    enumerable: true,
  });
})();
