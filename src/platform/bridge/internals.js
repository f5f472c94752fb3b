// The shell's internal bridge object: invoke(cmd, args) → Promise of the command's value;
// a refusal always arrives as the command's plain text.
(() => {
  if (window.__VELMORA_INTERNALS__) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.velmora;
  if (!handler) return;
  const post = (message) => handler.postMessage(JSON.stringify(message));
  const asText = (error) => (error && typeof error === 'object' && 'message' in error ? String(error.message) : String(error));
  const invoke = (cmd, args = {}) => {
    let message;
    if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
      const bytes = args instanceof ArrayBuffer ? new Uint8Array(args) : new Uint8Array(args.buffer, args.byteOffset, args.byteLength);
      message = { cmd: String(cmd), bytes: Array.from(bytes) };
    } else {
      message = { cmd: String(cmd), args: args === undefined ? {} : args };
    }
    return new Promise((resolve, reject) => {
      Promise.resolve()
        .then(() => post(message))
        .then((reply) => {
          const answer = JSON.parse(reply);
          if (answer.ok) resolve(answer.value);
          else reject(String(answer.error));
        })
        .catch((error) => reject(asText(error)));
    });
  };
  const fixed = (name, value) =>
    Object.defineProperty(window, name, { value: Object.freeze(value), writable: false, configurable: false });
  fixed('__VELMORA_IPC__', { postMessage: post });
  fixed('__VELMORA_INTERNALS__', { invoke });
})();
