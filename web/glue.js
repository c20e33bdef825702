// The page's glue: the WebAssembly from the page, each event of an element to
// the host in C++, and the few calls to the browser whose failures must not
// reach it (a JavaScript exception would end the WebAssembly).

// The WebAssembly rides in the page as base64, in the data block before this
// script. Compiled at once: the window is then written while the page is
// read, and drawn in its first frame.
Module['instantiateWasm'] = function (imports, done) {
  var block = document.getElementById('wasm');
  var text = block.textContent;
  block.remove();
  var bytes = Uint8Array['fromBase64'] ? Uint8Array['fromBase64'](text)
    : Uint8Array.from(atob(text), function (c) { return c.charCodeAt(0); });
  var module;
  try {
    module = new WebAssembly.Module(bytes);
  } catch (e) {
    // A browser that compiles nothing this large on the page's own thread.
    WebAssembly.instantiate(bytes, imports).then(function (result) {
      done(result['instance'], result['module']);
    });
    return {};
  }
  done(new WebAssembly.Instance(module, imports), module);
  return {};
};

// The events `types` (names apart by spaces) of `node` to the listener `id`.
Module['listen'] = function (node, types, id, capture) {
  types.split(' ').forEach(function (type) {
    node.addEventListener(type, function (event) {
      Module['brindelorEvent'](id, type, event);
    }, capture);
  });
};

// The events of the elements in `root`, each to the peer the nearest
// element marked with one names.
Module['delegate'] = function (root, types) {
  types.split(' ').forEach(function (type) {
    root.addEventListener(type, function (event) {
      var target = event.target.closest ? event.target.closest('[data-peer]') : null;
      if (target && root.contains(target)) {
        Module['brindelorEvent'](+target.getAttribute('data-peer'), type, event);
      }
    });
  });
};

// Once the first frame is drawn.
Module['afterFirstFrame'] = function (id, type) {
  requestAnimationFrame(function () {
    setTimeout(function () {
      Module['brindelorEvent'](id, type, null);
    });
  });
};

// A short tone; the tests count the beeps.
Module['beep'] = function () {
  window['__brindelorBeeps'] = (window['__brindelorBeeps'] || 0) + 1;
  try {
    var Context = window['AudioContext'] || window['webkitAudioContext'];
    if (!Context) return;
    var audio = Module['audio'] || (Module['audio'] = new Context());
    var tone = audio['createOscillator']();
    var gain = audio['createGain']();
    tone['type'] = 'square';
    tone['frequency']['value'] = 880;
    gain['gain']['value'] = 0.05;
    tone['connect'](gain);
    gain['connect'](audio['destination']);
    tone['start']();
    tone['stop'](audio['currentTime'] + 0.08);
  } catch (e) {
  }
};

// In a new tab that cannot reach back to this page.
Module['openUrl'] = function (url) {
  try {
    window['open'](url, '_blank', 'noopener');
  } catch (e) {
  }
};

// The parts of a number in the browser's language.
Module['numberParts'] = function () {
  try {
    return new Intl['NumberFormat'](navigator['language'])['formatToParts'](1234567.5);
  } catch (e) {
    return [];
  }
};

