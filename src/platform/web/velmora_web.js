// The browser side of the web backend: the canvas, pointer and key events, WebAudio and the
// storage folder kept in IndexedDB. The C++ side (WebPlatform, WebRenderer, WebAudio) calls these functions; the page
// (page/index.html) prepares the canvas, the decoded pictures and the fonts before the game starts.
var velmoraWeb = {
  $VW: {
    canvas: null,
    ctx: null,
    // The context draws go to: the canvas's, or the kept layer's while it is being made.
    screen: null,
    // A kept layer: the frame's first draws (the background, and what else stays put) at the
    // canvas's size, copied pixel for pixel where the canvas is drawn again instead of being
    // drawn over.
    layer: null,
    fromLayer: false,
    layersMade: 0,
    textures: [],
    scratch: null,
    tints: [],
    colours: null,
    fonts: [[], []],
    boxes: null,
    // True when the canvas no longer shows the last frame drawn: it changed size, or the browser
    // dropped its pixels while the page was in the background.
    lost: true,
    sizeStale: true,
    identity: true,
    alpha: 1,
    fill: null,
    events: [],
    fingers: null,
    messages: [],
    hiddenChanged: false,
    audio: null,
    clips: [],
    channels: [],
    drawn: false,
    waitingForFirstFrame: [],
    // The storage folder lives in the page's memory (/storage); every file written there is kept
    // in IndexedDB, in the records Emscripten's IDBFS used, so that earlier saves still load.
    storage: null,
    storageState: 'opening',
    waiting: null,
    retry: null,
    refused: null,
    keeping: false,
    // The browser's back button (a phone's back gesture) is the game's back key while the game
    // has a use for it: one history entry of ours stands in front then, and going back from it
    // is caught. Otherwise back leaves the page, as on any other.
    backWanted: false,
    backEntry: false,
    leavingEntry: false,
    wakeWanted: false,
    wakeLock: null,
    wakeAsking: false,
    wakeRefused: false,
    hushedByHiding: false,
    closed: false,

    // Maps are made here: the library's object is written into the script as text.
    init: function() {
      VW.fingers = new Map();
      VW.colours = new Map();
      VW.boxes = new Float64Array(4 * 48);
      VW.canvas = Module['canvas'];
      VW.screen = VW.canvas.getContext('2d', {alpha: false, desynchronized: true});
      VW.ctx = VW.screen;
      VW.scratch = document.createElement('canvas');
      var canvas = VW.canvas;
      var stale = function() {
        VW.sizeStale = true;
      };
      window.addEventListener('resize', stale);
      if (window.ResizeObserver) new ResizeObserver(stale).observe(canvas);
      VW.fit();
      canvas.addEventListener('contextrestored', function() {
        VW.lost = true;
      });
      canvas.addEventListener('pointerdown', VW.onPointerDown);
      canvas.addEventListener('pointermove', VW.onPointerMove);
      canvas.addEventListener('pointerup', VW.onPointerEnd);
      canvas.addEventListener('pointercancel', VW.onPointerEnd);
      canvas.addEventListener('contextmenu', function(e) {
        e.preventDefault();
      });
      window.addEventListener('keydown', function(e) {
        VW.unlockAudio();
        if (e.key === 'Escape' && !e.repeat) {
          e.preventDefault();
          VW.events.push([3, 0, 0, 0]);
        }
        // The debug console's key, as on the desktop.
        if (e.key === 'F12' && !e.repeat) {
          VW.events.push([4, 0, 0, 0]);
        }
      });
      window.addEventListener('popstate', VW.onPopState);
      document.addEventListener('visibilitychange', function() {
        VW.hiddenChanged = true;
        VW.followVisibility();
      });
      // What the sound is doing, for the browser tests and for a look from the developer tools.
      Module['velmoraSound'] = function() {
        return {
          state: VW.audio ? VW.audio.state : 'none',
          clips: VW.clips.length,
          decoded: VW.clips
                       .filter(function(clip) {
                         return clip.buffer;
                       })
                       .length,
          failed: VW.clips
                      .filter(function(clip) {
                        return clip.failed;
                      })
                      .length,
          playing: VW.channels
                       .filter(function(channel) {
                         return channel && channel.playing && !channel.paused && channel.source;
                       })
                       .length,
        };
      };
      // How the canvas is drawn, for the browser tests: how many times the kept layer was made.
      Module['velmoraCanvas'] = function() {
        return {layersMade: VW.layersMade};
      };
      // Some browsers (Safari on iOS) only let sound start at the end of a touch.
      ['pointerup', 'touchend', 'click'].forEach(function(type) {
        document.addEventListener(type, VW.unlockAudio, {passive: true});
      });
    },

    onPopState: function() {
      if (VW.leavingEntry) {
        VW.leavingEntry = false;
      } else if (VW.backEntry) {
        VW.backEntry = false;
        VW.events.push([3, 0, 0, 0]);
      }
      VW.followBackWish();
    },
    followBackWish: function() {
      if (VW.leavingEntry || !window.history || !window.history.pushState) return;
      var wanted = VW.backWanted && !VW.closed;
      if (wanted && !VW.backEntry) {
        window.history.pushState({velmora: true}, '');
        VW.backEntry = true;
      } else if (!wanted && VW.backEntry) {
        VW.backEntry = false;
        VW.leavingEntry = true;
        window.history.back();
      }
    },

    // A hidden page makes no sound, and the screen may sleep; both come back when it shows.
    followVisibility: function() {
      if (VW.audio && !VW.closed) {
        if (document.hidden && VW.audio.state === 'running') {
          VW.hushedByHiding = true;
          VW.audio.suspend();
        } else if (!document.hidden && VW.hushedByHiding) {
          VW.hushedByHiding = false;
          VW.audio.resume();
        }
      }
      VW.followWakeWish();
    },
    followWakeWish: function() {
      var wanted = VW.wakeWanted && !document.hidden && !VW.closed;
      if (!wanted) {
        var lock = VW.wakeLock;
        VW.wakeLock = null;
        if (lock) lock.release().catch(function() {});
        return;
      }
      if (VW.wakeLock || VW.wakeAsking || VW.wakeRefused || !navigator.wakeLock) return;
      VW.wakeAsking = true;
      navigator.wakeLock.request('screen').then(function(lock) {
        VW.wakeAsking = false;
        VW.wakeLock = lock;
        lock.addEventListener('release', function() {
          if (VW.wakeLock === lock) VW.wakeLock = null;
        });
        VW.followWakeWish();
      }, function() {
        // Asked again when play next begins, not on every frame.
        VW.wakeAsking = false;
        VW.wakeRefused = true;
      });
    },

    // After the quit popup's "Yes": the game is gone from the page, and what is left says so, with
    // the one thing that can still be done.
    showClosed: function(message, playAgain) {
      VW.closed = true;
      VW.followBackWish();
      VW.followWakeWish();
      if (VW.audio) VW.audio.suspend();
      VW.canvas.style.display = 'none';
      var screen = document.createElement('div');
      screen.id = 'closed';
      screen.style.cssText = 'position:fixed;inset:0;display:flex;flex-direction:column;' +
          'align-items:center;justify-content:center;gap:28px;padding:24px;' +
          'background:#14171f;color:#f2f2f7;font:22px sans-serif;text-align:center;';
      var text = document.createElement('p');
      text.style.margin = '0';
      text.textContent = message;
      var button = document.createElement('button');
      button.textContent = playAgain;
      button.style.cssText = 'font:bold 22px sans-serif;padding:14px 34px;border:0;' +
          'border-radius:28px;background:#e8c15a;color:#14171f;cursor:pointer;';
      button.addEventListener('click', function() {
        window.location.reload();
      });
      screen.appendChild(text);
      screen.appendChild(button);
      document.body.appendChild(screen);
    },

    // The canvas backing store follows the element's size in device pixels; a new size clears it.
    // The size is read only after the page or the canvas changed size: reading it every frame
    // would make the browser lay the page out every frame.
    fit: function() {
      if (!VW.sizeStale) return;
      VW.sizeStale = false;
      var canvas = VW.canvas;
      var ratio = window.devicePixelRatio || 1;
      var width = Math.max(1, Math.round(canvas.clientWidth * ratio));
      var height = Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        VW.lost = true;
      }
    },

    screenPoint: function(e) {
      var rect = VW.canvas.getBoundingClientRect();
      var sx = rect.width > 0 ? VW.canvas.width / rect.width : 1;
      var sy = rect.height > 0 ? VW.canvas.height / rect.height : 1;
      return [(e.clientX - rect.left) * sx, (e.clientY - rect.top) * sy];
    },

    // The game numbers fingers from 0 like a phone; a pointer gets the lowest number not in use.
    onPointerDown: function(e) {
      e.preventDefault();
      VW.unlockAudio();
      if (VW.canvas.setPointerCapture) {
        try {
          VW.canvas.setPointerCapture(e.pointerId);
        } catch (ignored) {
        }
      }
      var used = new Set(VW.fingers.values());
      var finger = 0;
      while (used.has(finger)) finger++;
      VW.fingers.set(e.pointerId, finger);
      var p = VW.screenPoint(e);
      VW.events.push([0, p[0], p[1], finger]);
    },
    onPointerMove: function(e) {
      if (!VW.fingers.has(e.pointerId)) return;
      e.preventDefault();
      var p = VW.screenPoint(e);
      VW.events.push([2, p[0], p[1], VW.fingers.get(e.pointerId)]);
    },
    onPointerEnd: function(e) {
      if (!VW.fingers.has(e.pointerId)) return;
      e.preventDefault();
      var p = VW.screenPoint(e);
      VW.events.push([1, p[0], p[1], VW.fingers.get(e.pointerId)]);
      VW.fingers.delete(e.pointerId);
    },

    cssColor: function(r, g, b, a) {
      return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) +
          ',' + a + ')';
    },
    // The same colour's text is made once: by its bytes, then by its alpha as given.
    colour: function(r, g, b, a) {
      var key = (Math.round(r * 255) * 256 + Math.round(g * 255)) * 256 + Math.round(b * 255);
      var byAlpha = VW.colours.get(key);
      if (!byAlpha) {
        if (VW.colours.size >= 4096) VW.colours.clear();
        byAlpha = new Map();
        VW.colours.set(key, byAlpha);
      }
      var text = byAlpha.get(a);
      if (text === undefined) {
        if (byAlpha.size >= 256) byAlpha.clear();
        text = VW.cssColor(r, g, b, a);
        byAlpha.set(a, text);
      }
      return text;
    },

    // The context's state as last set, so that a draw sets only what differs. A style is kept
    // as the text given: the context would read a colour back in another spelling.
    forgetState: function() {
      VW.identity = true;
      VW.alpha = 1;
      VW.fill = null;
    },
    // The context as a frame starts: no transform, opaque, plain blending, the clear colour.
    startDrawing: function(r, g, b) {
      var ctx = VW.ctx;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      ctx.imageSmoothingEnabled = true;
      VW.forgetState();
      VW.tintsMade = 0;
      ctx.fillStyle = VW.colour(r, g, b, 1);
    },
    // A part of the canvas as it is before the frame's own draws: the clear colour, or the kept
    // layer's pixels, copied one for one (no transform, so no smoothing changes them).
    clearPart: function(x, y, w, h) {
      if (VW.fromLayer) {
        VW.ctx.drawImage(VW.layer, x, y, w, h, x, y, w, h);
      } else {
        VW.ctx.fillRect(x, y, w, h);
      }
    },
    setIdentity: function() {
      if (!VW.identity) {
        VW.ctx.setTransform(1, 0, 0, 1, 0, 0);
        VW.identity = true;
      }
    },
    setAlpha: function(a) {
      if (VW.alpha !== a) {
        VW.ctx.globalAlpha = a;
        VW.alpha = a;
      }
    },
    setFill: function(style) {
      if (VW.fill !== style) {
        VW.ctx.fillStyle = style;
        VW.fill = style;
      }
    },

    // Canvas has no tinted draw: a copy of the picture multiplied by the colour, its alpha
    // restored. Copies are kept by picture, source and colour (bytes, as the multiply sees it)
    // while they fit in the budget; a frame that asks for many new ones (a colour that changes
    // every frame) makes the rest through one scratch canvas.
    tintBudget: 16 * 1024 * 1024,
    tintedPixels: 0,
    tintsMade: 0,
    tinted: function(texture, image, sx, sy, sw, sh, r, g, b) {
      var whole = sx === (sx | 0) && sy === (sy | 0) && sw === (sw | 0) && sh === (sh | 0) &&
          sx < 4096 && sy < 4096 && sw < 4096 && sh < 4096;
      var bySource = null, key = 0, colourKey = 0;
      if (whole) {
        bySource = VW.tints[texture];
        if (!bySource) bySource = VW.tints[texture] = new Map();
        key = ((sx * 4096 + sy) * 4096 + sw) * 4096 + sh;
        colourKey = (Math.round(r * 255) * 256 + Math.round(g * 255)) * 256 + Math.round(b * 255);
        var byColour = bySource.get(key);
        var kept = byColour && byColour.get(colourKey);
        if (kept) return kept;
      }
      var w = Math.ceil(sw), h = Math.ceil(sh);
      var target = VW.scratch;
      if (whole && VW.tintsMade < 16) {
        // Past its pictures' edge a copy is clear, as the scratch canvas is, for smoothing.
        var pixels = (w + 2) * (h + 2);
        if (VW.tintedPixels + pixels > VW.tintBudget) {
          VW.tints = [];
          VW.tintedPixels = 0;
          bySource = VW.tints[texture] = new Map();
        }
        VW.tintsMade++;
        VW.tintedPixels += pixels;
        target = document.createElement('canvas');
        target.width = w + 2;
        target.height = h + 2;
        var colours = bySource.get(key);
        if (!colours) {
          colours = new Map();
          bySource.set(key, colours);
        }
        colours.set(colourKey, target);
      } else {
        if (target.width < w) target.width = w;
        if (target.height < h) target.height = h;
      }
      var s = target.getContext('2d');
      s.globalCompositeOperation = 'copy';
      s.drawImage(image, sx, sy, sw, sh, 0, 0, sw, sh);
      s.globalCompositeOperation = 'multiply';
      s.fillStyle = VW.colour(r, g, b, 1);
      s.fillRect(0, 0, sw, sh);
      s.globalCompositeOperation = 'destination-in';
      s.drawImage(image, sx, sy, sw, sh, 0, 0, sw, sh);
      return target;
    },

    fontFor: function(bold, size) {
      var fonts = VW.fonts[bold ? 1 : 0];
      var font = fonts[size];
      if (font === undefined) {
        font = fonts[size] =
            (bold ? 'bold ' : '') + size + 'px ' + (bold ? 'VelmoraBold' : 'VelmoraRegular');
      }
      return font;
    },

    lineHeight: function(ctx, size) {
      var m = ctx.measureText('Hg');
      if (m.fontBoundingBoxAscent !== undefined) {
        return [m.fontBoundingBoxAscent + m.fontBoundingBoxDescent, m.fontBoundingBoxAscent];
      }
      return [size * 1.164, size * 0.928];
    },

    // Lines as the text would be drawn: its own newlines, and with a width, words moved down
    // when they do not fit.
    lines: function(ctx, text, wrapWidth) {
      var out = [];
      text.split('\n').forEach(function(paragraph) {
        if (wrapWidth <= 0) {
          out.push(paragraph);
          return;
        }
        var line = '';
        paragraph.split(' ').forEach(function(word) {
          var candidate = line === '' ? word : line + ' ' + word;
          if (line !== '' && ctx.measureText(candidate).width > wrapWidth) {
            out.push(line);
            line = word;
          } else {
            line = candidate;
          }
        });
        out.push(line);
      });
      return out;
    },

    unlockAudio: function() {
      if (VW.audio && VW.audio.state !== 'running') {
        VW.audio.resume();
      }
    },
    audioContext: function() {
      if (!VW.audio) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return null;
        VW.audio = new Context();
      }
      return VW.audio;
    },
    startSource: function(channel, offset) {
      var clip = VW.clips[channel.clip];
      if (!clip || !clip.buffer) return;
      var source = VW.audio.createBufferSource();
      source.buffer = clip.buffer;
      source.loop = channel.loop;
      source.connect(channel.gain);
      source.start(0, offset);
      channel.source = source;
      channel.startedAt = VW.audio.currentTime - offset;
      source.onended = function() {
        if (channel.source === source && !channel.loop && !channel.paused) {
          channel.source = null;
          channel.playing = false;
        }
      };
    },
    stopSource: function(holder) {
      if (holder.source) {
        var source = holder.source;
        holder.source = null;
        try {
          source.stop();
        } catch (ignored) {
        }
        source.disconnect();
      }
    },
    position: function(holder, buffer) {
      var elapsed = VW.audio.currentTime - holder.startedAt;
      return holder.loop ? elapsed % buffer.duration : elapsed;
    },
    // A one-shot plays through its own gain into the channel's, so it follows the channel's volume.
    startShot: function(channel, shot, offset) {
      var source = VW.audio.createBufferSource();
      source.buffer = VW.clips[shot.clip].buffer;
      source.connect(shot.gain);
      source.start(0, offset);
      shot.source = source;
      shot.startedAt = VW.audio.currentTime - offset;
      channel.shots.push(shot);
      source.onended = function() {
        if (shot.source === source) {
          channel.shots = channel.shots.filter(function(s) {
            return s !== shot;
          });
          shot.gain.disconnect();
        }
      };
    },
    decodeClip: function(id, name, data) {
      var clip = VW.clips[id];
      VW.audio.decodeAudioData(
          data,
          function(buffer) {
            clip.buffer = buffer;
            VW.channels.forEach(function(channel) {
              if (channel && channel.clip === id && channel.playing && !channel.paused &&
                  !channel.source) {
                VW.startSource(channel, 0);
              }
            });
          },
          function(error) {
            clip.failed = true;
            VW.messages.push('cannot decode sound ' + name + ': ' + error);
          });
    },
    afterFirstFrame: function(task) {
      if (VW.drawn) {
        task();
      } else {
        VW.waitingForFirstFrame.push(task);
      }
    },
    stopShots: function(channel) {
      channel.shots.forEach(function(shot) {
        VW.stopSource(shot);
      });
      channel.shots = [];
    },

    storageName: '/storage',
    storeName: 'FILE_DATA',

    // Before the game starts: what IndexedDB holds is copied into /storage. A browser without it,
    // or one that refuses it (private modes), leaves /storage in memory only and the game says so.
    openStorage: function() {
      VW.waiting = new Set();
      VW.retry = new Set();
      VW.refused = new Set();
      FS.mkdirTree(VW.storageName);
      addRunDependency('storage');
      var settled = false;
      var settle = function(database, why) {
        if (settled) return;
        settled = true;
        VW.storage = database;
        VW.storageState = database ? 'open' : 'none';
        if (!database) {
          VW.messages.push('progress is not kept on this device: ' + why);
        } else if (navigator.storage && navigator.storage.persist) {
          // Asked once: the browser may then keep the saves when it runs short of room.
          navigator.storage.persist().catch(function() {});
        }
        removeRunDependency('storage');
      };
      // Some private modes never answer.
      setTimeout(function() {
        settle(null, 'IndexedDB did not answer');
      }, 10000);
      var request;
      try {
        request = window.indexedDB.open(VW.storageName, 21);
      } catch (error) {
        settle(null, window.indexedDB ? error : 'the browser has no IndexedDB');
        return;
      }
      request.onupgradeneeded = function() {
        var database = request.result;
        var store = database.objectStoreNames.contains(VW.storeName) ?
            request.transaction.objectStore(VW.storeName) :
            database.createObjectStore(VW.storeName);
        if (!store.indexNames.contains('timestamp')) {
          store.createIndex('timestamp', 'timestamp', {unique: false});
        }
      };
      request.onerror = function(event) {
        event.preventDefault();
        settle(null, request.error);
      };
      request.onsuccess = function() {
        var database = request.result;
        try {
          VW.readStorage(database, function(error) {
            settle(error ? null : database, error);
          });
        } catch (error) {
          settle(null, error);
        }
      };
    },
    readStorage: function(database, done) {
      var transaction = database.transaction([VW.storeName], 'readonly');
      var cursorRequest = transaction.objectStore(VW.storeName).openCursor();
      cursorRequest.onsuccess = function() {
        var cursor = cursorRequest.result;
        if (!cursor) return;
        var path = String(cursor.key);
        var entry = cursor.value || {};
        if (path.indexOf(VW.storageName + '/') === 0) {
          if (entry.contents) {
            FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
            FS.writeFile(path, entry.contents);
          } else if (entry.mode !== undefined && FS.isDir(entry.mode)) {
            FS.mkdirTree(path);
          }
        }
        cursor.continue();
      };
      transaction.oncomplete = function() {
        done(null);
      };
      transaction.onabort = function() {
        done(transaction.error || 'the stored files cannot be read');
      };
    },

    // One transaction for every file written since the last: each is merged with what another tab
    // may have stored meanwhile (the game says how), stored, and the merge written back here.
    // A refused file is tried again with the next write.
    keepWaiting: function() {
      if (!VW.storage || VW.keeping || VW.waiting.size === 0) return;
      var paths = Array.from(VW.waiting);
      VW.waiting.clear();
      var written = {};
      var finish = function(error) {
        VW.keeping = false;
        paths.forEach(function(path) {
          if (error) {
            VW.refused.add(path);
            VW.retry.add(path);
            return;
          }
          VW.refused.delete(path);
          var entry = written[path];
          // Unless the game has written the file again since.
          if (entry && VW.readText(path) === entry.mine) FS.writeFile(path, entry.bytes);
        });
        if (error) {
          VW.messages.push('cannot keep the save file in the browser\'s storage: ' + error);
        }
        if (Module['onStorageSynced']) Module['onStorageSynced'](!error);
        VW.keepWaiting();
      };
      VW.keeping = true;
      var transaction;
      try {
        transaction = VW.storage.transaction([VW.storeName], 'readwrite');
      } catch (error) {
        finish(error);
        return;
      }
      var store = transaction.objectStore(VW.storeName);
      paths.forEach(function(path) {
        var mine = VW.readText(path);
        if (mine === null) return;
        var stored = store.get(path);
        stored.onsuccess = function() {
          var entry = stored.result;
          var before = entry && entry.contents ? new TextDecoder().decode(entry.contents) : null;
          var text = ccall(
              'velmora_merge_stored', 'string', ['string', 'string', 'string'],
              [path, before, mine]);
          var bytes = new TextEncoder().encode(text);
          written[path] = {mine: mine, bytes: bytes};
          store.put({timestamp: new Date(), mode: FS.stat(path).mode, contents: bytes}, path);
        };
      });
      transaction.oncomplete = function() {
        finish(null);
      };
      transaction.onabort = function() {
        finish(transaction.error || 'the write was refused');
      };
    },
    readText: function(path) {
      try {
        return FS.readFile(path, {encoding: 'utf8'});
      } catch (error) {
        return null;
      }
    },
  },
  $VW__postset: 'addOnPreRun(function() { VW.openStorage(); });',

  velmora_web_init: function() {
    VW.init();
    // Files the page fetches after the first frame stand in the game's files empty until then,
    // so that the game finds them and loads them as it does any other.
    Object.keys(Module['laterFiles'] || {}).forEach(function(path) {
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(0));
    });
  },

  velmora_screen_size: function(out) {
    VW.fit();
    HEAPF32[out >> 2] = VW.canvas.width;
    HEAPF32[(out >> 2) + 1] = VW.canvas.height;
  },

  velmora_now_seconds: function() {
    return performance.now() / 1000;
  },

  // Writes [type, x, y, finger] of the oldest event and returns 1, or returns 0 when none waits.
  // Types: 0 press, 1 release, 2 move, 3 back, 4 the console key.
  velmora_next_event: function(out) {
    if (VW.events.length === 0) return 0;
    var e = VW.events.shift();
    for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = e[i];
    return 1;
  },

  velmora_page_hidden: function() {
    return document.hidden ? 1 : 0;
  },
  velmora_take_visibility_change: function() {
    var changed = VW.hiddenChanged;
    VW.hiddenChanged = false;
    return changed ? 1 : 0;
  },

  // A message for the game's log (a failed decode or sync), or 0 when none waits. The caller frees
  // it.
  velmora_take_message: function() {
    if (VW.messages.length === 0) return 0;
    return allocateUTF8(VW.messages.shift());
  },

  // Web pages open in a new tab; a mail link is handed to the system, which leaves the game's
  // page where it is. A browser opens nothing else (a store application's link), and says so.
  velmora_open_url: function(url) {
    var address = UTF8ToString(url);
    if (/^mailto:/i.test(address)) {
      window.location.href = address;
      return 1;
    }
    if (!/^https?:/i.test(address)) return 0;
    var opened = window.open(address, '_blank');
    if (!opened) return 0;
    opened.opener = null;
    return 1;
  },

  // The share sheet where the browser has one (phones), else the clipboard. Both answer later;
  // what the game needs to know now is that one of them took the text. A share sheet the player
  // closes is no failure; a refused share falls back to the clipboard.
  velmora_share_text: function(text) {
    var line = UTF8ToString(text);
    var toClipboard = function() {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(line).catch(function() {});
        return true;
      }
      return false;
    };
    if (navigator.share) {
      navigator.share({text: line}).catch(function(error) {
        if (!error || error.name !== 'AbortError') toClipboard();
      });
      return 1;
    }
    return toClipboard() ? 1 : 0;
  },

  velmora_vibrate: function(milliseconds) {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
  },

  velmora_device_text: function(which) {
    var ua = navigator.userAgent || '';
    var text;
    if (which === 0) {
      var model = /\(([^;)]+);\s*(?:U;\s*)?([^;)]*)/.exec(ua);
      text = /Android/.test(ua) && model ? model[2].replace(/\s*Build\/.*/, '') :
          /iPhone|iPad|iPod/.exec(ua)    ? /iPhone|iPad|iPod/.exec(ua)[0] :
                                           'Browser';
    } else {
      var os =
          /Android [\d.]+|iPhone OS [\d_]+|CPU OS [\d_]+|Windows NT [\d.]+|Mac OS X [\d_.]+|CrOS|Linux/
              .exec(ua);
      text = 'Web (' + (os ? os[0].replace(/_/g, '.') : (navigator.platform || 'unknown')) + ')';
    }
    return allocateUTF8(text);
  },

  velmora_quit: function(message, playAgain) {
    VW.showClosed(UTF8ToString(message), UTF8ToString(playAgain));
  },

  velmora_want_back: function(wanted) {
    VW.backWanted = !!wanted;
    VW.followBackWish();
  },

  velmora_keep_screen_on: function(on) {
    if (VW.wakeWanted !== !!on) VW.wakeRefused = false;
    VW.wakeWanted = !!on;
    VW.followWakeWish();
  },

  // A file written to the storage folder leaves the page's memory for IndexedDB; files refused
  // before go with it.
  velmora_storage_keep: function(path) {
    VW.retry.forEach(function(again) {
      VW.waiting.add(again);
    });
    VW.retry.clear();
    VW.waiting.add(UTF8ToString(path));
    VW.keepWaiting();
  },
  velmora_storage_refused: function(path) {
    return VW.refused.has(UTF8ToString(path)) ? 1 : 0;
  },
  velmora_storage_usable: function() {
    return VW.storageState === 'none' ? 0 : 1;
  },

  velmora_load_texture: function(path, out) {
    var image = (Module['preloadedImages'] || {})[UTF8ToString(path)];
    if (!image) return -1;
    VW.textures.push(image);
    HEAP32[out >> 2] = image.width;
    HEAP32[(out >> 2) + 1] = image.height;
    return VW.textures.length - 1;
  },

  // Whether the canvas no longer shows the last frame drawn (then the kept layer is gone too).
  // A page may ask for every frame drawn whole, to hold the boxes' and the layer's pictures
  // against it.
  velmora_canvas_lost: function() {
    VW.fit();
    var lost = VW.lost || window['velmoraDrawWhole'] === true;
    VW.lost = false;
    return lost ? 1 : 0;
  },

  // The kept layer is drawn like a frame, on the clear colour, until velmora_end_layer.
  velmora_begin_layer: function(r, g, b) {
    var width = VW.canvas.width, height = VW.canvas.height;
    if (!VW.layer) {
      VW.layer = document.createElement('canvas');
      // A layer whose pixels the browser drops is no longer copied, and is made again.
      var dropped = function() {
        VW.lost = true;
      };
      VW.layer.addEventListener('contextlost', dropped);
      VW.layer.addEventListener('contextrestored', dropped);
    }
    if (VW.layer.width !== width || VW.layer.height !== height) {
      VW.layer.width = width;
      VW.layer.height = height;
    }
    VW.ctx = VW.layer.getContext('2d', {alpha: false});
    VW.layersMade++;
    VW.startDrawing(r, g, b);
    VW.ctx.fillRect(0, 0, width, height);
  },
  velmora_end_layer: function() {
    VW.ctx = VW.screen;
    VW.forgetState();
  },

  // With boxes (count of x0, y0, x1, y1 in screen pixels), only they are cleared and drawn on,
  // unless they cover most of the canvas. Returns 1 when they are. Cleared is the clear colour,
  // or with fromLayer the kept layer's pixels.
  velmora_begin_frame: function(r, g, b, boxes, count, fromLayer) {
    if (!VW.drawn) {
      VW.drawn = true;
      if (Module['onFirstFrame']) Module['onFirstFrame']();
      VW.waitingForFirstFrame.splice(0).forEach(function(task) {
        task();
      });
    }
    var width = VW.canvas.width, height = VW.canvas.height;
    VW.startDrawing(r, g, b);
    VW.fromLayer = fromLayer !== 0;
    if (count > 0) {
      // Whole pixels, so that the clip's edges are hard and a pixel is drawn as it would be
      // without it.
      var box = VW.boxes, area = 0, i;
      for (i = 0; i < count; i++) {
        var k = (boxes >> 2) + 4 * i;
        var left = Math.max(0, Math.floor(HEAPF32[k]));
        var top = Math.max(0, Math.floor(HEAPF32[k + 1]));
        var right = Math.max(left, Math.min(width, Math.ceil(HEAPF32[k + 2])));
        var bottom = Math.max(top, Math.min(height, Math.ceil(HEAPF32[k + 3])));
        box[4 * i] = left;
        box[4 * i + 1] = top;
        box[4 * i + 2] = right - left;
        box[4 * i + 3] = bottom - top;
        area += (right - left) * (bottom - top);
      }
      // Past about half the canvas, drawing all of it costs as little.
      if (area <= 0.5 * width * height) return 1;
    }
    VW.clearPart(0, 0, width, height);
    return 0;
  },

  velmora_begin_box: function(index) {
    var ctx = VW.ctx, box = VW.boxes, k = 4 * index;
    ctx.save();
    ctx.beginPath();
    ctx.rect(box[k], box[k + 1], box[k + 2], box[k + 3]);
    ctx.clip();
    VW.clearPart(box[k], box[k + 1], box[k + 2], box[k + 3]);
  },

  velmora_end_box: function() {
    VW.ctx.restore();
    VW.forgetState();
  },

  // corners: 8 floats, top-left, top-right, bottom-right, bottom-left. The picture is mapped onto
  // the parallelogram of the first, second and fourth corner, which is every quad the engine makes.
  velmora_draw_quad: function(texture, sx, sy, sw, sh, corners, r, g, b, a) {
    var ctx = VW.ctx;
    // Read from the heap in place: a view of it would be a new object for every quad.
    var c = HEAPF32, k = corners >> 2;
    if (texture < 0) {
      VW.setIdentity();
      VW.setAlpha(1);
      VW.setFill(VW.colour(r, g, b, a));
      ctx.beginPath();
      ctx.moveTo(c[k], c[k + 1]);
      ctx.lineTo(c[k + 2], c[k + 3]);
      ctx.lineTo(c[k + 4], c[k + 5]);
      ctx.lineTo(c[k + 6], c[k + 7]);
      ctx.closePath();
      ctx.fill();
      return;
    }
    var image = VW.textures[texture];
    if (!image || sw <= 0 || sh <= 0) return;
    var source = image;
    var x = sx, y = sy;
    if (r < 0.999 || g < 0.999 || b < 0.999) {
      source = VW.tinted(texture, image, sx, sy, sw, sh, r, g, b);
      x = 0;
      y = 0;
    }
    VW.identity = false;
    ctx.setTransform(
        (c[k + 2] - c[k]) / sw, (c[k + 3] - c[k + 1]) / sw, (c[k + 6] - c[k]) / sh,
        (c[k + 7] - c[k + 1]) / sh, c[k], c[k + 1]);
    VW.setAlpha(a);
    ctx.drawImage(source, x, y, sw, sh, 0, 0, sw, sh);
  },

  velmora_draw_polyline: function(points, count, width, r, g, b, a) {
    if (count < 2 || width <= 0) return;
    var ctx = VW.ctx;
    var p = HEAPF32, k = points >> 2;
    VW.setIdentity();
    VW.setAlpha(1);
    ctx.strokeStyle = VW.colour(r, g, b, a);
    ctx.lineWidth = width;
    ctx.lineJoin = 'round';
    ctx.lineCap = 'butt';
    ctx.beginPath();
    ctx.moveTo(p[k], p[k + 1]);
    for (var i = 1; i < count; i++) ctx.lineTo(p[k + 2 * i], p[k + 2 * i + 1]);
    ctx.stroke();
  },

  // box: x, y, w, h. align: 0 left, 1 centre, 2 right.
  velmora_draw_text: function(text, bold, size, r, g, b, a, box, align, verticalCenter, wrap) {
    var ctx = VW.ctx;
    var bx = HEAPF32[box >> 2], by = HEAPF32[(box >> 2) + 1];
    var bw = HEAPF32[(box >> 2) + 2], bh = HEAPF32[(box >> 2) + 3];
    VW.setIdentity();
    VW.setAlpha(1);
    ctx.font = VW.fontFor(bold, size);
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    VW.setFill(VW.colour(r, g, b, a));
    var metrics = VW.lineHeight(ctx, size);
    var lines = VW.lines(ctx, UTF8ToString(text), wrap ? Math.max(1, Math.floor(bw)) : 0);
    var height = lines.length * metrics[0];
    var top = verticalCenter ? by + (bh - height) / 2 : by;
    lines.forEach(function(line, i) {
      var width = ctx.measureText(line).width;
      var x = align === 0 ? bx : align === 1 ? bx + (bw - width) / 2 : bx + bw - width;
      ctx.fillText(line, x, top + i * metrics[0] + metrics[1]);
    });
  },

  velmora_measure_text: function(text, bold, size, out) {
    var ctx = VW.ctx;
    ctx.font = VW.fontFor(bold, size);
    var lines = UTF8ToString(text).split('\n');
    var widest = 0;
    lines.forEach(function(line) {
      widest = Math.max(widest, ctx.measureText(line).width);
    });
    HEAPF32[out >> 2] = Math.ceil(widest);
    HEAPF32[(out >> 2) + 1] = lines.length * Math.ceil(VW.lineHeight(ctx, size)[0]);
  },

  velmora_save_screenshot: function(path) {
    try {
      var url = VW.canvas.toDataURL('image/png');
      var binary = atob(url.substring(url.indexOf(',') + 1));
      var bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
      FS.writeFile(UTF8ToString(path), bytes);
      return 1;
    } catch (error) {
      VW.messages.push('cannot write the screenshot: ' + error);
      return 0;
    }
  },

  // The clip is decoded in the background; plays asked for before it is ready start when it is.
  // A file the page fetches later (the sounds and music) is asked for once the first frame is
  // drawn: until it arrives its channel is silent.
  velmora_audio_load: function(path) {
    var context = VW.audioContext();
    if (!context) return -1;
    var name = UTF8ToString(path);
    var later = (Module['laterFiles'] || {})[name];
    var bytes = null;
    if (!later) {
      try {
        bytes = FS.readFile(name);
      } catch (error) {
        return -1;
      }
    }
    var id = VW.clips.length;
    var clip = {buffer: null, failed: false};
    VW.clips.push(clip);
    if (!later) {
      VW.decodeClip(
          id, name, bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
    } else {
      VW.afterFirstFrame(function() {
        fetch(later)
            .then(function(response) {
              if (!response.ok) throw new Error('the server answered ' + response.status);
              return response.arrayBuffer();
            })
            .then(
                function(data) {
                  VW.decodeClip(id, name, data);
                },
                function(error) {
                  clip.failed = true;
                  VW.messages.push('no sound from ' + name + ' this time: ' + later + ': ' + error);
                });
      });
    }
    return id;
  },

  velmora_audio_create_channel: function() {
    var context = VW.audioContext();
    if (!context) return -1;
    var gain = context.createGain();
    gain.connect(context.destination);
    VW.channels.push({
      gain: gain,
      source: null,
      clip: -1,
      loop: false,
      playing: false,
      paused: false,
      startedAt: 0,
      offset: 0,
      shots: []
    });
    return VW.channels.length - 1;
  },

  velmora_audio_destroy_channel: function(id) {
    var channel = VW.channels[id];
    if (!channel) return;
    VW.stopSource(channel);
    VW.stopShots(channel);
    channel.gain.disconnect();
    VW.channels[id] = null;
  },

  velmora_audio_play: function(id, clip, loop, volume) {
    var channel = VW.channels[id];
    if (!channel || !VW.clips[clip] || VW.clips[clip].failed) return;
    VW.stopSource(channel);
    channel.clip = clip;
    channel.loop = !!loop;
    channel.playing = true;
    channel.paused = false;
    channel.gain.gain.value = volume;
    VW.startSource(channel, 0);
  },

  velmora_audio_one_shot: function(id, clip, volumeScale) {
    var channel = VW.channels[id];
    var data = VW.clips[clip];
    if (!channel || channel.paused || !data || !data.buffer) return;
    var gain = VW.audio.createGain();
    gain.gain.value = volumeScale;
    gain.connect(channel.gain);
    VW.startShot(
        channel, {source: null, clip: clip, gain: gain, startedAt: 0, loop: false, offset: 0}, 0);
  },

  velmora_audio_stop: function(id) {
    var channel = VW.channels[id];
    if (!channel) return;
    VW.stopSource(channel);
    VW.stopShots(channel);
    channel.playing = false;
    channel.paused = false;
  },

  // WebAudio sources cannot pause: remember where each stood and start a new one there on resume.
  velmora_audio_pause: function(id) {
    var channel = VW.channels[id];
    if (!channel || !channel.playing || channel.paused) return;
    channel.paused = true;
    var clip = VW.clips[channel.clip];
    channel.offset = clip && clip.buffer && channel.source ? VW.position(channel, clip.buffer) : 0;
    VW.stopSource(channel);
    channel.shots.forEach(function(shot) {
      shot.offset = VW.position(shot, VW.clips[shot.clip].buffer);
      VW.stopSource(shot);
    });
  },

  velmora_audio_resume: function(id) {
    var channel = VW.channels[id];
    if (!channel || !channel.paused) return;
    channel.paused = false;
    var clip = VW.clips[channel.clip];
    if (clip && clip.buffer) {
      if (!channel.loop && channel.offset >= clip.buffer.duration) {
        channel.playing = false;
      } else {
        VW.startSource(channel, channel.offset);
      }
    }
    var shots = channel.shots;
    channel.shots = [];
    shots.forEach(function(shot) {
      if (shot.offset < VW.clips[shot.clip].buffer.duration) {
        VW.startShot(channel, shot, shot.offset);
      } else {
        shot.gain.disconnect();
      }
    });
  },

  velmora_audio_set_volume: function(id, volume) {
    var channel = VW.channels[id];
    if (channel) channel.gain.gain.value = volume;
  },

  velmora_audio_is_playing: function(id) {
    var channel = VW.channels[id];
    return channel && channel.playing && !channel.paused ? 1 : 0;
  },
};

for (var name in velmoraWeb) {
  if (name.charAt(0) !== '$') velmoraWeb[name + '__deps'] = ['$VW'];
}
mergeInto(LibraryManager.library, velmoraWeb);
