// Brings the game to the page: fetches its script, WebAssembly and data together, with the loading
// bar showing every byte of the three, then starts it. A download that fails shows a message in
// the player's language with a button that fetches again what is still missing. The build writes
// this file into the page, after velmoraSite, the table of the site's file names and sizes.
(function() {
var site = window.velmoraSite;
var Module = window.Module;
var bar = document.querySelector('#loading > div');
var loading = document.getElementById('loading');
var failure = document.getElementById('failure');
var parts = ['velmora.js', 'velmora.wasm', 'velmora.data'];
var arrived = {};
var received = {};
var compiled = null;

var failureTexts = {
  en: ['The game could not be downloaded. Check the connection and try again.', 'Try again'],
  es: ['No se pudo descargar el juego. Comprueba la conexión y vuelve a intentarlo.', 'Reintentar'],
  fr: ['Le jeu n\u2019a pas pu être téléchargé. Vérifiez la connexion et réessayez.', 'Réessayer'],
  de: [
    'Das Spiel konnte nicht geladen werden. Prüfe die Verbindung und versuche es erneut.',
    'Erneut versuchen'
  ],
  ru: ['Не удалось загрузить игру. Проверьте подключение и попробуйте снова.', 'Повторить'],
};

// The page's ?lang= first, as the game takes it, then the browser's languages.
function language() {
  var asked = [new URLSearchParams(window.location.search).get('lang') || ''].concat(
      navigator.languages || [navigator.language || '']);
  for (var i = 0; i < asked.length; i++) {
    var code = String(asked[i]).slice(0, 2).toLowerCase();
    if (failureTexts[code]) return code;
  }
  return 'en';
}

function showProgress() {
  var total = 0, done = 0;
  parts.forEach(function(part) {
    total += site.sizes[part];
    done += arrived[part] ? site.sizes[part] : (received[part] || 0);
  });
  bar.style.width = (100 * done / total) + '%';
}

// A connection that stays silent this long has stalled: it counts as failed, so that the bar
// never waits forever. A slow line still brings a chunk every second or so. (The browser tests
// set a shorter wait before the page starts.)
var STALL_MS = window.velmoraStallMs || 30000;

function download(part) {
  received[part] = 0;
  var abort = new AbortController();
  var watchdog = 0;
  function watch() {
    clearTimeout(watchdog);
    watchdog = setTimeout(function() {
      abort.abort();
    }, STALL_MS);
  }
  watch();
  return fetch(site.files[part], {signal: abort.signal})
      .then(function(response) {
        if (!response.ok) throw new Error('the server answered ' + response.status);
        var reader = response.body.getReader();
        var chunks = [];
        function read() {
          return reader.read().then(function(step) {
            if (step.done) return;
            watch();
            chunks.push(step.value);
            received[part] += step.value.length;
            showProgress();
            return read();
          });
        }
        return read()
            .then(function() {
              if (received[part] !== site.sizes[part]) {
                throw new Error(
                    'it ended after ' + received[part] + ' of ' + site.sizes[part] + ' bytes');
              }
              var bytes = new Uint8Array(received[part]);
              var at = 0;
              chunks.forEach(function(chunk) {
                bytes.set(chunk, at);
                at += chunk.length;
              });
              // The WebAssembly compiles while the rest arrives; a file that does not compile is as
              // broken as one that did not arrive.
              if (part !== 'velmora.wasm') return bytes;
              return WebAssembly.compile(bytes).then(function(module) {
                compiled = module;
                return bytes;
              });
            })
            .then(function(bytes) {
              // The compiled module is all the game needs of the WebAssembly's bytes.
              arrived[part] = part === 'velmora.wasm' ? true : bytes;
            });
      })
      .finally(function() {
        clearTimeout(watchdog);
      })
      .catch(function(error) {
        if (abort.signal.aborted)
          error = new Error('nothing arrived for ' + STALL_MS / 1000 + ' s');
        received[part] = 0;
        showProgress();
        throw new Error(
            'cannot download ' + site.files[part] + ': ' + (error && error.message || error));
      });
}

function showFailure() {
  var texts = failureTexts[language()];
  loading.style.display = 'none';
  failure.querySelector('p').textContent = texts[0];
  failure.querySelector('button').textContent = texts[1];
  failure.style.display = 'block';
}

function loadAll() {
  var pending = parts
                    .filter(function(part) {
                      return !arrived[part];
                    })
                    .map(download);
  Promise.allSettled(pending).then(function(results) {
    var failed = results.filter(function(result) {
      return result.status === 'rejected';
    });
    failed.forEach(function(result) {
      console.error('velmora: ' + result.reason.message);
    });
    if (failed.length > 0) {
      showFailure();
    } else {
      start();
    }
  });
}

function start() {
  Module.instantiateWasm = function(imports, receive) {
    WebAssembly.instantiate(compiled, imports)
        .then(
            function(instance) {
              receive(instance, compiled);
            },
            function(error) {
              console.error('velmora: cannot start the WebAssembly: ' + error);
            });
    return {};
  };
  Module.getPreloadedPackage = function() {
    return arrived['velmora.data'].buffer;
  };
  Module.locateFile = function(path) {
    return site.files[path] || path;
  };
  // The files the game reads after its first frame (the sounds and music), by their path in its
  // files.
  Module.laterFiles = site.later;
  Module.preloadPlugins = (Module.preloadPlugins || []).concat([webpPlugin]);
  var script = document.createElement('script');
  script.src = URL.createObjectURL(new Blob([arrived['velmora.js']], {type: 'text/javascript'}));
  document.body.appendChild(script);
}

// The atlas ships as WebP, which the file system's own image loader does not take.
var webpPlugin = {
  canHandle: function(name) {
    return /\.webp$/i.test(name);
  },
  handle: function(bytes, name, onload, onerror) {
    var image = new Image();
    var url = URL.createObjectURL(new Blob([bytes], {type: 'image/webp'}));
    image.onload = function() {
      var canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      canvas.getContext('2d').drawImage(image, 0, 0);
      Module.preloadedImages[name] = canvas;
      URL.revokeObjectURL(url);
      onload(bytes);
    };
    image.onerror = function() {
      console.error('velmora: cannot decode picture ' + name);
      URL.revokeObjectURL(url);
      onerror();
    };
    image.src = url;
  }
};

failure.querySelector('button').addEventListener('click', function() {
  failure.style.display = 'none';
  loading.style.display = 'block';
  loadAll();
});

// Offline play: the service worker keeps this version of the site. It is registered once the
// game is drawing, so that it never takes a byte from the first frame's downloads.
var firstFrame = Module.onFirstFrame;
Module.onFirstFrame = function() {
  if (firstFrame) firstFrame();
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function(error) {
      console.warn('velmora: the game will not play offline: ' + error);
    });
  }
};

loadAll();
})();
