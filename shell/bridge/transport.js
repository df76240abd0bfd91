// The page's side of the bridge. It runs before any script of the page, inside a function that also holds
// qwebchannel.js and the constant `urls`.
/* global window, console, crypto, qt, QWebChannel, urls */

// An answer meant for the document before a reload must not settle a call of this one.
const documentId = crypto.getRandomValues(new Uint32Array(2)).join("-");
let callCount = 0;
const calls = new Map();
const listeners = new Set();

function settle(id, succeeded, text) {
  const call = calls.get(id);
  if (!call) return;
  calls.delete(id);
  if (succeeded) call.resolve(JSON.parse(text));
  else call.reject(text);
}

function deliver(event, json) {
  for (const listener of [...listeners]) {
    if (listener.event !== event || !listeners.has(listener)) continue;
    try {
      listener.handler(JSON.parse(json));
    } catch (error) {
      console.error(`[Bridge] A listener of ${event} failed:`, error);
    }
  }
}

const connected = new Promise((resolve) => {
  const channel = new QWebChannel(qt.webChannelTransport, ({ objects: { bridge } }) => {
    bridge.answered.connect(settle);
    bridge.emitted.connect(deliver);
    bridge.attach();
    resolve(bridge);
  });
  // The transport outlives the document, so the channel may still be brought the replies to calls of the one
  // before, which it has no callback for.
  const handleResponse = channel.handleResponse;
  channel.handleResponse = (message) => {
    if (typeof channel.execCallbacks[message.id] === "function") handleResponse(message);
  };
});

function invoke(name, args = {}) {
  return new Promise((resolve, reject) => {
    const id = `${documentId}-${++callCount}`;
    const json = JSON.stringify(args);
    calls.set(id, { resolve, reject });
    connected.then((bridge) => bridge.call(id, name, json));
  });
}

function listen(event, handler) {
  const listener = { event, handler };
  const report = (error) => console.error(`[Bridge] Listening to ${event} failed:`, error);
  listeners.add(listener);
  const registered = invoke("plugin:event|listen", { event });
  registered.catch(report);
  return () => {
    if (!listeners.delete(listener)) return;
    registered.then((eventId) => invoke("plugin:event|unlisten", { event, eventId })).catch(report);
  };
}

Object.defineProperty(window, "__bridge", { value: Object.freeze({ invoke, listen, urls }) });
