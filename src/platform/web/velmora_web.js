// The browser side of the web backend: the canvas, pointer and key events, WebAudio and the
// storage sync. The C++ side (WebPlatform, WebRenderer, WebAudio) calls these functions; the page
// (page/index.html) prepares the canvas, the decoded pictures and the fonts before the game starts.
var velmoraWeb = {
  $VW: {
    canvas: null,
    ctx: null,
    textures: [],
    scratch: null,
    events: [],
    fingers: null,
    messages: [],
    hiddenChanged: false,
    audio: null,
    clips: [],
    channels: [],
    syncing: false,
    syncAgain: false,
    drawn: false,

    // Maps are made here: the library's object is written into the script as text.
    init: function() {
      VW.fingers = new Map();
      VW.canvas = Module['canvas'];
      VW.ctx = VW.canvas.getContext('2d', {alpha: false});
      VW.scratch = document.createElement('canvas');
      VW.fit();
      var canvas = VW.canvas;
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
      // The browser's back button (a phone's back gesture) acts as the game's back key: one
      // history entry of our own is kept in front, and going back from it is caught.
      if (window.history && window.history.pushState) {
        window.history.pushState({velmora: true}, '');
        window.addEventListener('popstate', function() {
          VW.events.push([3, 0, 0, 0]);
          window.history.pushState({velmora: true}, '');
        });
      }
      document.addEventListener('visibilitychange', function() {
        VW.hiddenChanged = true;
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
      // Some browsers (Safari on iOS) only let sound start at the end of a touch.
      ['pointerup', 'touchend', 'click'].forEach(function(type) {
        document.addEventListener(type, VW.unlockAudio, {passive: true});
      });
    },

    // The canvas backing store follows the element's size in device pixels.
    fit: function() {
      var canvas = VW.canvas;
      var ratio = window.devicePixelRatio || 1;
      var width = Math.max(1, Math.round(canvas.clientWidth * ratio));
      var height = Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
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

    fontFor: function(bold, size) {
      return (bold ? 'bold ' : '') + size + 'px ' + (bold ? 'VelmoraBold' : 'VelmoraRegular');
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
    stopShots: function(channel) {
      channel.shots.forEach(function(shot) {
        VW.stopSource(shot);
      });
      channel.shots = [];
    },
  },

  velmora_web_init: function() {
    VW.init();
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

  // Web pages open in a new tab; other schemes (mail, the store) are handed to the system, which
  // leaves the game's page where it is.
  velmora_open_url: function(url) {
    var address = UTF8ToString(url);
    if (!/^https?:/i.test(address)) {
      window.location.href = address;
      return 1;
    }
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

  velmora_quit: function() {
    if (Module['onQuit']) Module['onQuit']();
  },

  // Saves leave the browser's memory for IndexedDB here; a sync asked for while one runs follows
  // it.
  velmora_persist_storage: function() {
    if (VW.syncing) {
      VW.syncAgain = true;
      return;
    }
    VW.syncing = true;
    FS.syncfs(false, function(error) {
      VW.syncing = false;
      if (error) {
        VW.messages.push('cannot keep the save file in the browser\'s storage: ' + error);
      }
      if (Module['onStorageSynced']) Module['onStorageSynced'](!error);
      if (VW.syncAgain) {
        VW.syncAgain = false;
        _velmora_persist_storage();
      }
    });
  },

  velmora_load_texture: function(path, out) {
    var image = (Module['preloadedImages'] || {})[UTF8ToString(path)];
    if (!image) return -1;
    VW.textures.push(image);
    HEAP32[out >> 2] = image.width;
    HEAP32[(out >> 2) + 1] = image.height;
    return VW.textures.length - 1;
  },

  velmora_begin_frame: function(r, g, b) {
    if (!VW.drawn) {
      VW.drawn = true;
      if (Module['onFirstFrame']) Module['onFirstFrame']();
    }
    VW.fit();
    var ctx = VW.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = 'source-over';
    ctx.imageSmoothingEnabled = true;
    ctx.fillStyle = VW.cssColor(r, g, b, 1);
    ctx.fillRect(0, 0, VW.canvas.width, VW.canvas.height);
  },

  // corners: 8 floats, top-left, top-right, bottom-right, bottom-left. The picture is mapped onto
  // the parallelogram of the first, second and fourth corner, which is every quad the engine makes.
  velmora_draw_quad: function(texture, sx, sy, sw, sh, corners, r, g, b, a) {
    var ctx = VW.ctx;
    var c = HEAPF32.subarray(corners >> 2, (corners >> 2) + 8);
    if (texture < 0) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = VW.cssColor(r, g, b, a);
      ctx.beginPath();
      ctx.moveTo(c[0], c[1]);
      ctx.lineTo(c[2], c[3]);
      ctx.lineTo(c[4], c[5]);
      ctx.lineTo(c[6], c[7]);
      ctx.closePath();
      ctx.fill();
      return;
    }
    var image = VW.textures[texture];
    if (!image || sw <= 0 || sh <= 0) return;
    var source = image;
    var x = sx, y = sy;
    if (r < 0.999 || g < 0.999 || b < 0.999) {
      // Canvas has no tinted draw: multiply a copy by the colour, then restore its alpha.
      var w = Math.ceil(sw), h = Math.ceil(sh);
      var scratch = VW.scratch;
      if (scratch.width < w) scratch.width = w;
      if (scratch.height < h) scratch.height = h;
      var s = scratch.getContext('2d');
      s.globalCompositeOperation = 'copy';
      s.drawImage(image, sx, sy, sw, sh, 0, 0, sw, sh);
      s.globalCompositeOperation = 'multiply';
      s.fillStyle = VW.cssColor(r, g, b, 1);
      s.fillRect(0, 0, sw, sh);
      s.globalCompositeOperation = 'destination-in';
      s.drawImage(image, sx, sy, sw, sh, 0, 0, sw, sh);
      source = scratch;
      x = 0;
      y = 0;
    }
    ctx.setTransform(
        (c[2] - c[0]) / sw, (c[3] - c[1]) / sw, (c[6] - c[0]) / sh, (c[7] - c[1]) / sh, c[0], c[1]);
    ctx.globalAlpha = a;
    ctx.drawImage(source, x, y, sw, sh, 0, 0, sw, sh);
  },

  velmora_draw_polyline: function(points, count, width, r, g, b, a) {
    if (count < 2 || width <= 0) return;
    var ctx = VW.ctx;
    var p = HEAPF32.subarray(points >> 2, (points >> 2) + count * 2);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.strokeStyle = VW.cssColor(r, g, b, a);
    ctx.lineWidth = width;
    ctx.lineJoin = 'round';
    ctx.lineCap = 'butt';
    ctx.beginPath();
    ctx.moveTo(p[0], p[1]);
    for (var i = 1; i < count; i++) ctx.lineTo(p[2 * i], p[2 * i + 1]);
    ctx.stroke();
  },

  // box: x, y, w, h. align: 0 left, 1 centre, 2 right.
  velmora_draw_text: function(text, bold, size, r, g, b, a, box, align, verticalCenter, wrap) {
    var ctx = VW.ctx;
    var bx = HEAPF32[box >> 2], by = HEAPF32[(box >> 2) + 1];
    var bw = HEAPF32[(box >> 2) + 2], bh = HEAPF32[(box >> 2) + 3];
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.font = VW.fontFor(bold, size);
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    ctx.fillStyle = VW.cssColor(r, g, b, a);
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
  velmora_audio_load: function(path) {
    var context = VW.audioContext();
    if (!context) return -1;
    var name = UTF8ToString(path);
    var bytes;
    try {
      bytes = FS.readFile(name);
    } catch (error) {
      return -1;
    }
    var id = VW.clips.length;
    var clip = {buffer: null, failed: false};
    VW.clips.push(clip);
    var data = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    context.decodeAudioData(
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
