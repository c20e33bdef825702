// The page's glue: each event of an element to the host in C++, and the few
// calls to the browser whose failures must not reach it (a JavaScript
// exception would end the WebAssembly).
Module['listen'] = function (node, type, id, capture) {
  node.addEventListener(type, function (event) {
    Module['brindelorEvent'](id, type, event);
  }, capture);
};

// The events of the elements in `root`, each to the peer the nearest
// element marked with one names.
Module['delegate'] = function (root, type) {
  root.addEventListener(type, function (event) {
    var target = event.target.closest ? event.target.closest('[data-peer]') : null;
    if (target && root.contains(target)) {
      Module['brindelorEvent'](+target.getAttribute('data-peer'), type, event);
    }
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

