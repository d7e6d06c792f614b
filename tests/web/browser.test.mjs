// The web build in a real browser: Debian's chromium, headless, driven by puppeteer-core, loading
// the page from a server on 127.0.0.1 that these tests start and stop.
//   VELMORA_SITE=build-web/site VELMORA_BINARY=build/velmora VELMORA_SHOTS=DIR node --test
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {countDownload, inFreshContext, launchBrowser, phone, waitFirstFrame} from './browser.mjs';
import {startServer} from './server.mjs';

const site = process.env.VELMORA_SITE || 'build-web/site';
const binary = process.env.VELMORA_BINARY || 'build/velmora';
const shots = process.env.VELMORA_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-web-'));
// Where the intro's start button sits on that screen.
const startButton = {
  x: 225,
  y: 581
};

let server;
let browser;

before(async () => {
  fs.mkdirSync(shots, {recursive: true});
  server = await startServer(site);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// Loads the game into page, collecting in page.errors every error it logs.
async function open(page, query = '') {
  page.errors = [];
  page.on('console', (message) => {
    // The game logs what it could not read or write as a warning: on the page, that is a fault.
    if (message.type() === 'error' || /^warning: cannot/.test(message.text())) {
      page.errors.push(message.text());
    }
  });
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(server.url + query);
  await waitFirstFrame(page);
  return page;
}

// Waits until the save file holds at least this many cleared stages.
function waitForClears(page, count) {
  return page.waitForFunction((n) => {
    try {
      return JSON.parse(FS.readFile('/storage/user.dat', {encoding: 'utf8'})).ClearHistory.length >=
          n;
    } catch (error) {
      return false;
    }
  }, {timeout: 90000, polling: 200}, count);
}

function shown(page, name) {
  return page.evaluate((n) => Module.ccall('velmora_shown', 'number', ['string'], [n]), name);
}

async function waitShown(page, name, state = 1, timeout = 20000) {
  await page.waitForFunction(
      (n, s) => Module.ccall('velmora_shown', 'number', ['string'], [n]) === s,
      {timeout, polling: 50}, name, state);
}

function readStorage(page, file) {
  return page.evaluate((f) => {
    try {
      return FS.readFile(f, {encoding: 'utf8'});
    } catch (error) {
      return null;
    }
  }, file);
}

// A blank or one-colour canvas means nothing was drawn, whatever the game thinks it showed.
async function shoot(page, name) {
  const colours = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const probe = document.createElement('canvas');
    probe.width = 32;
    probe.height = 32;
    const ctx = probe.getContext('2d');
    ctx.drawImage(canvas, 0, 0, 32, 32);
    const pixels = ctx.getImageData(0, 0, 32, 32).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4) {
      seen.add((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4));
    }
    return seen.size;
  });
  assert.ok(colours > 8, `${name}: the canvas shows only ${colours} colours`);
  await page.screenshot({path: path.join(shots, name + '.png')});
}

function clearHistory(text) {
  return text ? JSON.parse(text).ClearHistory || [] : [];
}

describe('a player on a phone', () => {
  test('the intro appears, a touch on its button starts the game, the back keys work', async () => {
    await inFreshContext(browser, async (page) => {
      await open(page);
      await waitShown(page, 'IntroScreen');
      await waitShown(page, 'StartButton');
      // The button fades in for half a second after it appears.
      await new Promise((done) => setTimeout(done, 800));
      await shoot(page, 'intro');

      // Headless Chromium lets sound start without a tap (a phone waits for the first one).
      await page.touchscreen.tap(startButton.x, startButton.y);
      await page.waitForFunction(() => Module.velmoraSound().state === 'running', {timeout: 5000});
      await waitShown(page, 'GameScreen');
      await waitShown(page, 'IntroScreen', 0);
      await new Promise((done) => setTimeout(done, 2500));
      await shoot(page, 'board');
      // Clips decode in the background; every one the game loaded must get there.
      await page.waitForFunction(() => {
        const sound = Module.velmoraSound();
        return sound.decoded + sound.failed === sound.clips;
      }, {timeout: 10000});
      const sound = await page.evaluate(() => Module.velmoraSound());
      assert.equal(sound.failed, 0);
      assert.ok(sound.clips >= 2, `only ${sound.clips} clips loaded`);
      assert.ok(sound.playing >= 1, 'no music plays');

      // Turned sideways, the canvas follows and the game fits itself into the new shape.
      await page.setViewport({...phone, width: 800, height: 450});
      await page.waitForFunction(() => document.getElementById('canvas').width === 800);
      await new Promise((done) => setTimeout(done, 300));
      await shoot(page, 'landscape');
      await page.setViewport(phone);
      await page.waitForFunction(() => document.getElementById('canvas').width === 450);
      assert.equal(await shown(page, 'QuitPopup'), 0);

      // Escape is the back key; the browser's back button (a phone's back gesture) is too.
      await page.keyboard.press('Escape');
      await waitShown(page, 'QuitPopup');
      // The popup scales in.
      await new Promise((done) => setTimeout(done, 800));
      await shoot(page, 'quit');
      await page.goBack();
      await waitShown(page, 'QuitPopup', 0);
      await page.goBack();
      await waitShown(page, 'QuitPopup');
      assert.equal(new URL(page.url()).origin, new URL(server.url).origin, 'the page was left');

      assert.deepEqual(page.errors, []);
    });
  });

  test('autoplay clears the first stages, and a reload keeps the records', async () => {
    await inFreshContext(browser, async (page) => {
      await open(page, '?autoplay&seed=5&fixed-step');
      await waitShown(page, 'StageClear', 1, 60000);
      await shoot(page, 'clear');
      await waitForClears(page, 3);
      // The save leaves for IndexedDB as it is written; give the last one a moment to land.
      await page.evaluate(() => new Promise((done) => {
                            Module.onStorageSynced = () => done();
                            setTimeout(done, 2000);
                          }));
      const saved = clearHistory(await readStorage(page, '/storage/user.dat'));
      assert.deepEqual(page.errors, []);

      await page.goto(server.url);
      await waitFirstFrame(page);
      const reloaded = clearHistory(await readStorage(page, '/storage/user.dat'));
      assert.ok(reloaded.length >= 3, `only ${reloaded.length} records after the reload`);
      assert.deepEqual(reloaded.slice(0, saved.length), saved);
      await waitShown(page, 'IntroScreen');
      assert.deepEqual(page.errors, []);
    });
  });

  test('several fingers at once are several touches', async () => {
    await inFreshContext(browser, async (page) => {
      await open(page);
      const session = await page.createCDPSession();
      // The touch screen is given the fingers that are down; new ones are pressed.
      const touch = (type, touchPoints) =>
          session.send('Input.dispatchTouchEvent', {type, touchPoints});
      const fingersBecome = (mask) => page.waitForFunction(
          (m) => Module.ccall('velmora_fingers', 'number', [], []) === m, {timeout: 5000}, mask);
      const [a, b, c] =
          [{x: 100, y: 200, id: 11}, {x: 300, y: 200, id: 12}, {x: 200, y: 600, id: 13}];
      await touch('touchStart', [a, b, c]);
      await fingersBecome(0b111);
      await touch('touchMove', [a, b, c, {x: 250, y: 400, id: 14}]);
      await fingersBecome(0b1111);
      await touch('touchEnd', []);
      await fingersBecome(0);
      // Numbers are given back: the next hand starts again at finger 0.
      await touch('touchStart', [b]);
      await fingersBecome(0b1);
      await touch('touchEnd', []);
      await fingersBecome(0);
      assert.deepEqual(page.errors, []);
    });
  });

  test('the whole download stays within 8 MB', async () => {
    await inFreshContext(browser, async (page) => {
      const downloaded = countDownload(page);
      await open(page);
      const bytes = downloaded();
      assert.ok(bytes > 1e6, `only ${bytes} bytes arrived`);
      assert.ok(bytes <= 8 * 1024 * 1024, `the page downloads ${bytes} bytes`);
    });
  });

  test('a bad option is one clear message on the page', async () => {
    await inFreshContext(browser, async (page) => {
      const errors = [];
      page.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
      });
      await page.goto(server.url + '?seed=banana');
      await page.waitForFunction(() => window.velmoraExitCode !== undefined, {timeout: 15000});
      assert.equal(await page.evaluate(() => window.velmoraExitCode), 2);
      const message = await page.$eval('#message', (element) => element.textContent);
      assert.match(message, /seed/);
      assert.ok(errors.some((line) => /seed/.test(line)), errors.join('\n'));
    });
  });
});

describe('map files from a web address', () => {
  test('are fetched by the browser and played', async () => {
    const maps = await startServer(path.join(site, '..', 'package'));
    try {
      await inFreshContext(browser, (page) => playFromMaps(page, maps.url));
    } finally {
      await maps.close();
    }
  });

  async function playFromMaps(page, url) {
    await open(
        page, `?data=${encodeURIComponent(url)}&autoplay&seed=5&fixed-step&trace=/trace.jsonl`);
    await page.waitForFunction(() => {
      try {
        return FS.readFile('/trace.jsonl', {encoding: 'utf8'}).includes('"event":"clear"');
      } catch (error) {
        return false;
      }
    }, {timeout: 60000, polling: 200});
    const deal = (await readStorage(page, '/trace.jsonl'))
                     .split('\n')
                     .map((line) => line && JSON.parse(line))
                     .find((e) => e.event === 'deal');
    assert.equal(deal.world, 1);
    assert.equal(deal.stage, 1);
    // The series ends at the first file the server does not have; the browser logs that miss.
    const last = fs.readdirSync(path.join(site, '..', 'package'))
                     .filter((name) => /^map\.csv\.\d+\.txt$/.test(name))
                     .length;
    assert.deepEqual(
        page.errors.filter(
            (line) => !line.includes(`map.csv.${last}.txt`) && !/status of 404/.test(line)),
        []);
  }
});

describe('the same game everywhere', () => {
  // Every deal, touch, match, count and clear, frame for frame: with the same seed and a fixed
  // frame step nothing may tell the browser from a headless run.
  function playEvents(text) {
    return text.trim().split('\n').map((line) => JSON.parse(line));
  }

  test('a fixed frame step plays the same stages in the same times as a headless run', async () => {
    const seconds = 150;
    const local = path.join(shots, 'headless-trace.jsonl');
    fs.rmSync(local, {force: true});
    execFileSync(binary, [
      '--headless', '--seed', '9', '--autoplay', '--quit-after', String(seconds), '--window',
      '450x800', '--trace', local
    ]);
    await inFreshContext(browser, async (page) => {
      await open(page, `?autoplay&seed=9&fixed-step&quit-after=${seconds}&trace=/trace.jsonl`);
      await page.waitForFunction(
          () => window.velmoraExitCode !== undefined, {timeout: 120000, polling: 200});
      assert.equal(await page.evaluate(() => window.velmoraExitCode), 0);
      const web = playEvents(await readStorage(page, '/trace.jsonl'));
      const headless = playEvents(fs.readFileSync(local, 'utf8'));
      assert.ok(
          headless.filter((event) => event.event === 'clear').length >= 3,
          'the headless run cleared fewer than three stages');
      assert.equal(web.length, headless.length);
      web.forEach((event, i) => assert.deepEqual(event, headless[i], `trace line ${i + 1}`));
      assert.deepEqual(page.errors, []);
    });
  });

  // The canvas draws again only the boxes around what changed, over a kept layer of the draws
  // that stay put; a box too small, a draw left out of one or a layer kept after its draws
  // changed would leave a piece of an older frame on the screen. With a fixed frame step the
  // game's own screenshots at the same times must be the same picture, byte for byte, as when
  // every frame is drawn whole with no layer: over the intro's moving bubbles and ring, touches,
  // matches, a stage's clear and the next deal, on a phone's three device pixels.
  test('drawing only what changed shows what drawing every frame whole shows', async () => {
    const runs = [
      {query: '?seed=7&fixed-step', times: [2, 5]},
      {query: '?autoplay&seed=5&fixed-step', times: [3, 7, 10, 16, 22, 30]},
    ];
    async function screenshots(whole, run) {
      return inFreshContext(browser, async (page) => {
        await page.setViewport({...phone, width: 360, deviceScaleFactor: 3});
        if (whole) await page.evaluateOnNewDocument(() => window.velmoraDrawWhole = true);
        const files = run.times.map((t) => `/shot-${t}.png`);
        const asked = run.times.map((t, i) => `&screenshot=${t}:${files[i]}`).join('');
        await open(page, run.query + asked);
        await page.waitForFunction((last) => {
          try {
            return FS.stat(last).size > 0;
          } catch (error) {
            return false;
          }
        }, {timeout: 120000, polling: 200}, files[files.length - 1]);
        const pictures = await page.evaluate(
            (names) => names.map((name) => Array.from(FS.readFile(name)).join(',')), files);
        assert.deepEqual(page.errors, []);
        const {layersMade} = await page.evaluate(() => Module.velmoraCanvas());
        if (whole) {
          assert.equal(layersMade, 0, `${run.query}: a layer was made while drawing whole`);
        } else {
          assert.ok(layersMade > 0, `${run.query}: the layer was made ${layersMade} times`);
        }
        return pictures;
      });
    }
    for (const run of runs) {
      const boxes = await screenshots(false, run);
      const whole = await screenshots(true, run);
      run.times.forEach((t, i) => {
        assert.ok(boxes[i].length > 1000, `${run.query} at ${t} s: no picture`);
        assert.ok(boxes[i] === whole[i], `${run.query} at ${t} s: the pictures differ`);
      });
    }
  });
});

// Taps the middle of the first shown scene object of this name, through the real touch path.
async function tapNode(page, name) {
  const rect = await page.evaluate((n) => {
    const text = Module.ccall('velmora_screen_rect', 'string', ['string'], [n]);
    return text ? text.split(',').map(Number).map((v) => v / (window.devicePixelRatio || 1)) : null;
  }, name);
  assert.ok(rect, `${name} is not shown`);
  await page.touchscreen.tap(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
}

function textOf(page, name) {
  return page.evaluate((n) => Module.ccall('velmora_text', 'string', ['string'], [n]), name);
}

// What IndexedDB holds for the page's origin, read as a new visit would.
function storedSave(page) {
  return page.evaluate(() => new Promise((done) => {
    const request = indexedDB.open('/storage', 21);
    request.onsuccess = () => {
      const get = request.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get(
          '/storage/user.dat');
      get.onsuccess = () => {
        const entry = get.result;
        done(entry ? new TextDecoder().decode(entry.contents) : null);
      };
      get.onerror = () => done(null);
    };
    request.onerror = () => done(null);
  }));
}

// Where the game is past its intro and a stage is in play.
async function startPlaying(page) {
  await waitShown(page, 'StartButton');
  await new Promise((done) => setTimeout(done, 800));
  await page.touchscreen.tap(startButton.x, startButton.y);
  await waitShown(page, 'GameScreen');
}

function keepShot(file) {
  const notes = process.env.VELMORA_NOTES_SHOTS;
  if (notes) {
    fs.mkdirSync(notes, {recursive: true});
    fs.copyFileSync(path.join(shots, file), path.join(notes, file));
  }
}

describe('on a phone nothing is lost and nothing traps', () => {
  test('a save the storage refuses is reported, and the next one is kept', async () => {
    await inFreshContext(browser, async (page) => {
      const session = await page.createCDPSession();
      const origin = new URL(server.url).origin;
      await session.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1});
      await page.evaluateOnNewDocument(() => {
        window.persistAsked = 0;
        const ask = navigator.storage.persist.bind(navigator.storage);
        navigator.storage.persist = () => {
          window.persistAsked++;
          return ask();
        };
      });
      await open(page, '?autoplay&seed=5');
      // So that the browser does not clear the saves when it runs short of room.
      assert.equal(await page.evaluate(() => window.persistAsked), 1);
      await waitShown(page, 'StageClear', 1, 60000);
      assert.equal(await shown(page, 'SaveFailed'), 1, 'the clear popup says nothing of the failure');
      assert.equal(await storedSave(page), null);
      assert.ok(page.errors.length > 0, 'the refused save was not logged');
      for (const line of page.errors) {
        assert.match(line, /^warning: cannot keep the save file in the browser's storage: .*Quota/);
      }
      // The quit popup over it does not claim the progress is kept either.
      await page.keyboard.press('Escape');
      await waitShown(page, 'QuitPopup');
      assert.equal(await textOf(page, 'Message'), 'Your latest progress could not be saved.');
      await page.keyboard.press('Escape');
      await waitShown(page, 'QuitPopup', 0);

      await session.send('Storage.overrideQuotaForOrigin', {origin});
      await waitShown(page, 'StageClear', 0, 30000);
      await waitShown(page, 'StageClear', 1, 60000);
      assert.equal(await shown(page, 'SaveFailed'), 0, 'the kept save is said to have failed');
      await page.goto(server.url);
      await waitFirstFrame(page);
      const kept = clearHistory(await readStorage(page, '/storage/user.dat'));
      assert.deepEqual(kept.map((r) => r.stage), [1, 2], 'the refused clear was not written again');
    });
  });

  for (const [name, block] of [
           ['indexedDB.open throws', () => {
             IDBFactory.prototype.open = () => {
               throw new DOMException('The operation is insecure.', 'SecurityError');
             };
           }],
           ['there is no IndexedDB', () => {
             Object.defineProperty(window, 'indexedDB', {value: undefined});
           }]]) {
    test(`where ${name}, the game plays and says progress is not kept`, async () => {
      await inFreshContext(browser, async (page) => {
        await page.evaluateOnNewDocument(block);
        await open(page, '?autoplay&seed=5');
        await waitShown(page, 'StorageNotice');
        await waitShown(page, 'StartButton');
        await new Promise((done) => setTimeout(done, 800));
        const shot = `storage-notice-en-${name.replace(/\W+/g, '-')}.png`;
        await shoot(page, shot.replace(/\.png$/, ''));
        keepShot(shot);
        await waitShown(page, 'StageClear', 1, 60000);
        assert.equal(await shown(page, 'SaveFailed'), 1);
      });
    });
  }

  test('the notice speaks the player\'s language', async () => {
    await inFreshContext(browser, async (page) => {
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', {value: undefined});
      });
      await open(page, '?lang=ru');
      await waitShown(page, 'StorageNotice');
      await new Promise((done) => setTimeout(done, 5000));
      await shoot(page, 'storage-notice-ru');
      keepShot('storage-notice-ru.png');
    });
  });

  test('two tabs: a stale tab that saves keeps what the other cleared', async () => {
    const context = await browser.createBrowserContext();
    try {
      const stale = await context.newPage();
      await stale.setViewport(phone);
      await open(stale, '?autoplay&seed=7&trace=/trace.jsonl');
      // Held still while the other tab plays, as a tab left open for weeks is.
      const staleSession = await stale.createCDPSession();
      await staleSession.send('Page.setWebLifecycleState', {state: 'frozen'});

      const busy = await context.newPage();
      await busy.setViewport(phone);
      await open(busy, '?autoplay&seed=5&fixed-step');
      await waitForClears(busy, 3);
      await new Promise((done) => setTimeout(done, 1500));
      const busyRecords = clearHistory(await storedSave(busy));
      assert.ok(busyRecords.length >= 3, `only ${busyRecords.length} clears were kept`);
      await busy.close();

      await staleSession.send('Page.setWebLifecycleState', {state: 'active'});
      await waitShown(stale, 'StageClear', 1, 60000);
      await new Promise((done) => setTimeout(done, 1500));
      const staleClear = (await readStorage(stale, '/trace.jsonl'))
                             .split('\n')
                             .filter((line) => line.includes('"event":"clear"'))
                             .map((line) => JSON.parse(line))[0];

      const visit = await context.newPage();
      await visit.goto(server.url);
      await waitFirstFrame(visit);
      const kept = clearHistory(await storedSave(visit));
      const byStage = new Map(kept.map((r) => [`${r.world}-${r.stage}`, r.clearedTime]));
      for (const r of busyRecords) {
        const best = r.world === staleClear.world && r.stage === staleClear.stage ?
            Math.min(r.clearedTime, staleClear.time) :
            r.clearedTime;
        assert.equal(byStage.get(`${r.world}-${r.stage}`), best, `stage ${r.world}-${r.stage}`);
      }
      assert.equal(kept.length, busyRecords.length);
    } finally {
      await context.close();
    }
  });
});

// Records what the game asks of the screen's wake lock, as a browser that grants it would.
function recordWakeLock() {
  window.wakeLog = [];
  const request = (type) => {
    window.wakeLog.push('request');
    const lock = new EventTarget();
    lock.type = type;
    lock.released = false;
    lock.release = () => {
      if (!lock.released) {
        lock.released = true;
        window.wakeLog.push('release');
        lock.dispatchEvent(new Event('release'));
      }
      return Promise.resolve();
    };
    // A browser lets go of the lock itself when the page is hidden.
    document.addEventListener('visibilitychange', () => document.hidden && lock.release());
    return Promise.resolve(lock);
  };
  Object.defineProperty(navigator, 'wakeLock', {value: {request}});
}

function lastWake(page) {
  return page.evaluate(() => window.wakeLog[window.wakeLog.length - 1] || 'none');
}

async function waitWake(page, state) {
  await page.waitForFunction(
      (s) => (window.wakeLog[window.wakeLog.length - 1] || 'none') === s, {timeout: 10000}, state);
}

// Relative luminance contrast of two CSS rgb() colours.
function contrast(a, b) {
  const luminance = (css) => {
    const [r, g, bl] = css.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number).map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

describe('back, quit, a hidden page and the outside world in a browser', () => {
  test('back on the intro returns to the page before, even after a tap', async () => {
    await inFreshContext(browser, async (page) => {
      await page.goto('data:text/html,<title>before</title>');
      await open(page);
      await waitShown(page, 'IntroScreen');
      await page.touchscreen.tap(225, 150);
      await page.goBack({timeout: 10000});
      assert.ok(page.url().startsWith('data:'), `back stayed on ${page.url()}`);
    });
  });

  test('back in play and in popups is the game\'s back key and piles up no history', async () => {
    await inFreshContext(browser, async (page) => {
      await open(page);
      await startPlaying(page);
      await new Promise((done) => setTimeout(done, 2500));
      const entries = await page.evaluate(() => history.length);
      for (const popupOpen of [1, 0, 1, 0]) {
        await page.goBack();
        await waitShown(page, 'QuitPopup', popupOpen);
        // The popup scales in; once closed, the board turns face up before back counts again.
        await new Promise((done) => setTimeout(done, popupOpen ? 900 : 2000));
      }
      assert.equal(await page.evaluate(() => history.length), entries);
      assert.equal(new URL(page.url()).origin, new URL(server.url).origin, 'the page was left');
    });
  });

  for (const [lang, message, button] of [
           ['en', 'Velmora has closed.', 'Play again'], ['ru', 'Velmora закрыта.', 'Играть снова']]) {
    test(`"Yes" in the quit popup leaves a readable closing screen (${lang})`, async () => {
      await inFreshContext(browser, async (page) => {
        await page.evaluateOnNewDocument(recordWakeLock);
        await open(page, `?lang=${lang}`);
        await startPlaying(page);
        await new Promise((done) => setTimeout(done, 2500));
        await page.keyboard.press('Escape');
        await waitShown(page, 'QuitPopup');
        await new Promise((done) => setTimeout(done, 800));
        await tapNode(page, 'Yes');
        await page.waitForSelector('#closed', {visible: true, timeout: 5000});
        const screen = await page.evaluate(() => {
          const closed = document.getElementById('closed');
          const text = closed.querySelector('p');
          return {
            canvas: getComputedStyle(document.getElementById('canvas')).display,
            text: text.textContent,
            ink: getComputedStyle(text).color,
            paper: getComputedStyle(closed).backgroundColor,
            buttons: [...closed.querySelectorAll('button')].map((b) => b.textContent),
            sound: Module.velmoraSound().state,
          };
        });
        assert.equal(screen.canvas, 'none', 'the stopped game stays on the page');
        assert.equal(screen.text, message);
        assert.deepEqual(screen.buttons, [button]);
        assert.ok(contrast(screen.ink, screen.paper) >= 7, `${screen.ink} on ${screen.paper}`);
        assert.notEqual(screen.sound, 'running');
        assert.equal(await lastWake(page), 'release');
        await page.screenshot({path: path.join(shots, `closing-${lang}.png`)});
        keepShot(`closing-${lang}.png`);

        await page.click('#closed button');
        await waitFirstFrame(page);
        await waitShown(page, 'IntroScreen');
        assert.deepEqual(page.errors, []);
      });
    });
  }

  test('a hidden page is silent and lets the screen sleep; the screen stays on only in play', async () => {
    await inFreshContext(browser, async (page) => {
      await page.evaluateOnNewDocument(recordWakeLock);
      await open(page);
      await waitShown(page, 'StartButton');
      assert.equal(await lastWake(page), 'none', 'the intro keeps the screen on');
      await startPlaying(page);
      await page.waitForFunction(() => Module.velmoraSound().state === 'running', {timeout: 5000});
      await waitWake(page, 'request');

      const session = await page.createCDPSession();
      const {windowId} = await session.send('Browser.getWindowForTarget');
      await session.send('Browser.setWindowBounds', {windowId, bounds: {windowState: 'minimized'}});
      await page.waitForFunction(() => document.hidden, {timeout: 5000});
      await page.waitForFunction(() => Module.velmoraSound().state === 'suspended', {timeout: 5000});
      assert.equal(await lastWake(page), 'release');
      await session.send('Browser.setWindowBounds', {windowId, bounds: {windowState: 'normal'}});
      await page.waitForFunction(() => !document.hidden, {timeout: 5000});
      await page.waitForFunction(() => Module.velmoraSound().state === 'running', {timeout: 5000});
      await waitWake(page, 'request');

      // A popup pauses the stage: the screen may sleep until play goes on.
      await page.keyboard.press('Escape');
      await waitShown(page, 'QuitPopup');
      await waitWake(page, 'release');
      await page.keyboard.press('Escape');
      await waitWake(page, 'request');
      assert.deepEqual(page.errors, []);
    });
  });

  test('the store button opens the store\'s web page and the send button the mail link', async () => {
    await inFreshContext(browser, async (page) => {
      const requests = [];
      page.on('request', (request) => requests.push(request.url()));
      await open(page);
      await startPlaying(page);
      await new Promise((done) => setTimeout(done, 2500));
      await tapNode(page, 'Stages');
      await waitShown(page, 'StageNavigator');
      await new Promise((done) => setTimeout(done, 800));
      await tapNode(page, 'option');
      await waitShown(page, 'Option');
      await new Promise((done) => setTimeout(done, 800));
      const store = page.browserContext().waitForTarget(
          (target) => target.url() ===
              'https://play.google.com/store/apps/details?id=org.velmora.game',
          {timeout: 5000});
      await tapNode(page, 'Market');
      // The player comes back from the store's tab to the game's.
      await (await (await store).page())?.close();
      await page.bringToFront();

      await tapNode(page, 'Contact');
      await waitShown(page, 'EmailPopup');
      await new Promise((done) => setTimeout(done, 800));
      await tapNode(page, 'Send');
      await new Promise((done) => setTimeout(done, 500));
      const mail = requests.filter((url) => url.startsWith('mailto:'));
      assert.equal(mail.length, 1, requests.join('\n'));
      assert.match(mail[0], /^mailto:support@velmora\.org\?subject=%5bVelmora%5d&body=Device%3a\+Web/);
      assert.equal(await shown(page, 'EmailPopup'), 1, 'the game left the page for the mail');
    });
  });
});

describe('the screen of a phone', () => {
  // Where the first shown scene object of this name is, in CSS pixels.
  function rectOf(page, name) {
    return page.evaluate((n) => {
      const text = Module.ccall('velmora_screen_rect', 'string', ['string'], [n]);
      const box = document.getElementById('canvas').getBoundingClientRect();
      const ratio = window.devicePixelRatio || 1;
      if (!text) return null;
      const [x, y, w, h] = text.split(',').map(Number).map((v) => v / ratio);
      return {left: box.left + x, top: box.top + y, right: box.left + x + w, bottom: box.top + y + h};
    }, name);
  }

  test('a notch and a home indicator keep the game\'s bars inside the safe area', async () => {
    await inFreshContext(browser, async (page) => {
      await page.setViewport({...phone, deviceScaleFactor: 3});
      const session = await page.createCDPSession();
      await session.send('Emulation.setSafeAreaInsetsOverride', {insets: {top: 47, bottom: 34}});
      await open(page);
      await startPlaying(page);
      await new Promise((done) => setTimeout(done, 1500));
      const top = await rectOf(page, 'TopBar');
      const stages = await rectOf(page, 'Stages');
      assert.ok(top.top >= 47, `the top bar starts ${top.top} px from the top`);
      assert.ok(stages.bottom <= phone.height - 34, `the bottom bar ends at ${stages.bottom} px`);
      await shoot(page, 'safe-area');
    });
  });

  test('the popups\' dim covers the whole canvas', async () => {
    await inFreshContext(browser, async (page) => {
      await open(page);
      await startPlaying(page);
      await new Promise((done) => setTimeout(done, 2500));
      // The brightness of the right and bottom edges, and of the left one beside the popup.
      const edges = () => page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const probe = document.createElement('canvas');
        probe.width = canvas.width;
        probe.height = canvas.height;
        const ctx = probe.getContext('2d');
        ctx.drawImage(canvas, 0, 0);
        const mean = (x, y, w, h) => {
          const data = ctx.getImageData(x, y, w, h).data;
          let sum = 0;
          for (let i = 0; i < data.length; i += 4) sum += data[i] + data[i + 1] + data[i + 2];
          return sum / (data.length / 4) / 3;
        };
        const {width, height} = canvas;
        return {
          right: mean(width - 4, 200, 4, height - 400),
          bottom: mean(40, height - 4, width - 80, 4),
          left: mean(0, 200, 4, height - 400),
        };
      });
      const before = await edges();
      await page.keyboard.press('Escape');
      await waitShown(page, 'QuitPopup');
      await new Promise((done) => setTimeout(done, 1200));
      const after = await edges();
      for (const side of ['right', 'bottom', 'left']) {
        assert.ok(
            after[side] < before[side] * 0.65,
            `${side}: ${after[side].toFixed(1)} under the dim, ${before[side].toFixed(1)} before`);
      }
    });
  });
});

describe('the daily board', () => {
  const day = '2027-01-02';

  // The first deal of a trace, without the frame it came in.
  function firstDeal(text) {
    const deal = text.trim().split('\n').map((line) => JSON.parse(line)).find(
        (event) => event.event === 'deal');
    assert.ok(deal, 'the trace holds no deal');
    delete deal.frame;
    return deal;
  }

  test('a fixed date deals the same board as a headless run, whatever the seed', async () => {
    const local = path.join(shots, 'daily-headless-trace.jsonl');
    fs.rmSync(local, {force: true});
    execFileSync(binary, [
      '--headless', '--autoplay', '--daily', '--today', day, '--seed', '1', '--quit-after', '10',
      '--window', '450x800', '--trace', local
    ]);
    await inFreshContext(browser, async (page) => {
      await open(
          page, `?autoplay&daily&today=${day}&seed=2&fixed-step&quit-after=10&trace=/trace.jsonl`);
      await page.waitForFunction(
          () => window.velmoraExitCode !== undefined, {timeout: 60000, polling: 200});
      const web = firstDeal(await readStorage(page, '/trace.jsonl'));
      assert.equal(web.world, 0, 'the browser did not deal the daily board');
      assert.deepEqual(web, firstDeal(fs.readFileSync(local, 'utf8')));
      assert.deepEqual(page.errors, []);
    });
  });

  // A daily board of two pairs, so that the game's own play clears it in moments; the share
  // button is then pressed where the player would press it.
  test('without a share sheet the share button puts the line on the clipboard', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-daily-'));
    fs.cpSync(path.join(site, '..', 'package'), folder, {recursive: true});
    fs.writeFileSync(path.join(folder, 'daily.csv.txt'), JSON.stringify([{
                       X: 2,
                       Y: 2,
                       Difficulty: 1,
                       GoldenTime: 30,
                       Map: [[0, 0, 0], [0, 3, 3], [0, 3, 3]]
                     }]));
    const maps = await startServer(folder);
    try {
      await inFreshContext(browser, async (page) => {
        await page.evaluateOnNewDocument(() => {
          delete Navigator.prototype.share;
          window.copied = [];
          const clipboard = navigator.clipboard;
          const write = clipboard.writeText.bind(clipboard);
          clipboard.writeText = (text) => {
            window.copied.push(text);
            return write(text).catch(() => {});
          };
        });
        await open(page, `?data=${encodeURIComponent(maps.url)}&autoplay&daily&today=${day}`);
        await waitShown(page, 'Share', 1, 60000);
        // The popup grows in before its buttons take presses.
        await new Promise((done) => setTimeout(done, 700));
        await shoot(page, 'daily-clear');
        // The share button: 250 design pixels under the centre, at 0.625 on this screen.
        await page.touchscreen.tap(225, 400 + 250 * 0.625);
        await page.waitForFunction(() => window.copied.length > 0, {timeout: 5000});
        const record = JSON.parse(await readStorage(page, '/storage/modes.json')).daily[0];
        const time = [Math.floor(record.time / 60), record.time % 60]
                         .map((part) => String(part).padStart(2, '0'))
                         .join(':');
        const hints = `${record.hints} ${record.hints === 1 ? 'hint' : 'hints'}`;
        assert.equal(record.day, day);
        assert.deepEqual(
            await page.evaluate(() => window.copied),
            [`Velmora daily ${day} \u00b7 ${time} \u00b7 ${hints} \u00b7 streak 1`]);
        // The series of map files ends at the first one that server does not have.
        assert.deepEqual(page.errors.filter((line) => !/status of 404/.test(line)), []);
      });
    } finally {
      await maps.close();
      fs.rmSync(folder, {recursive: true, force: true});
    }
  });
});
