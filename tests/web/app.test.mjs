// The web build as a phone app: installed from its manifest, played offline from its service
// worker, updated to a new build on the next launch, and honest about a download that fails.
//   VELMORA_SITE=build-web/site VELMORA_DATA=build/data VELMORA_SHOTS=DIR node --test
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {launchBrowser, phone, waitFirstFrame} from './browser.mjs';
import {startServer} from './server.mjs';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = path.resolve(process.env.VELMORA_SITE || path.join(repository, 'build-web/site'));
const data = path.resolve(process.env.VELMORA_DATA || path.join(repository, 'build/data'));
const shots = process.env.VELMORA_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-app-'));

let browser;

before(async () => {
  fs.mkdirSync(shots, {recursive: true});
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
});

// A server of its own for each test, over a copy of the site the test may replace.
async function serveCopy(from = site) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-site-'));
  fs.cpSync(from, folder, {recursive: true});
  const server = await startServer(folder);
  return {
    folder,
    server,
    close: async () => {
      await server.close();
      fs.rmSync(folder, {recursive: true, force: true});
    },
  };
}

function watchErrors(page) {
  page.errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || /^warning: cannot/.test(message.text())) {
      page.errors.push(message.text());
    }
  });
  page.on('pageerror', (error) => page.errors.push(error.message));
  return page;
}

async function newPage(context) {
  const page = watchErrors(await context.newPage());
  await page.setViewport(phone);
  return page;
}

function waitShown(page, name, timeout = 30000) {
  return page.waitForFunction(
      (n) => Module.ccall('velmora_shown', 'number', ['string'], [n]) === 1,
      {timeout, polling: 100}, name);
}

// Resolves once this page's service worker has kept the whole site and controls the page.
function waitOffline(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((done) => setTimeout(done, 50));
    return registration.active.scriptURL;
  });
}

function version(page) {
  return page.evaluate(() => window.velmoraSite.version);
}

// The site's files the page fetched: script, WebAssembly, data and the music.
function fetchedFiles(page) {
  return page.evaluate(
      () => performance.getEntriesByType('resource')
                .map((e) => new URL(e.name).pathname.split('/').pop()));
}

describe('the installed app', () => {
  test('the manifest names the app, and every icon loads at its size', async () => {
    const {server, close} = await serveCopy();
    const context = await browser.createBrowserContext();
    try {
      const page = await newPage(context);
      await page.goto(server.url);
      await waitFirstFrame(page);
      const found = await page.evaluate(async () => {
        const link = (rel) => document.querySelector(`link[rel="${rel}"]`);
        const manifestUrl = link('manifest').href;
        const manifest = await (await fetch(manifestUrl)).json();
        const sizeOf = (href) => new Promise((done) => {
          const image = new Image();
          image.onload = () => done(`${image.naturalWidth}x${image.naturalHeight}`);
          image.onerror = () => done('broken');
          image.src = new URL(href, manifestUrl).href;
        });
        const icons = [];
        for (const icon of manifest.icons) icons.push({...icon, loaded: await sizeOf(icon.src)});
        return {
          manifest,
          icons,
          apple: await sizeOf(link('apple-touch-icon').href),
          favicon: await sizeOf(link('icon').href),
        };
      });
      const {manifest} = found;
      assert.equal(manifest.name, 'Velmora');
      assert.ok(manifest.short_name && manifest.short_name.length <= 12, manifest.short_name);
      // Relative, so that the site works under any address and sub-path.
      assert.doesNotMatch(manifest.start_url, /^(\/|[a-z]+:)/);
      assert.ok(['standalone', 'fullscreen'].includes(manifest.display), manifest.display);
      assert.equal(manifest.orientation, 'portrait');
      assert.match(manifest.background_color, /^#[0-9a-f]{6}$/i);
      assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
      for (const icon of found.icons) assert.equal(icon.loaded, icon.sizes, icon.src);
      const sizes = found.icons.map((icon) => `${icon.sizes} ${icon.purpose}`);
      for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable']) {
        assert.ok(sizes.includes(wanted), `no ${wanted} icon among ${sizes.join(', ')}`);
      }
      assert.equal(found.apple, '180x180');
      assert.equal(found.favicon, '32x32');

      // The icons as a launcher shows them: the maskable one cut to a circle, the other whole.
      await page.setContent(
          `<body style="margin:0;background:#3a6ea5;display:flex;gap:24px;padding:24px">
        ${
              found.icons.filter((i) => i.sizes === '512x512')
                  .map(
                      (i) => `<img src="${new URL(i.src, server.url).href}"
          style="width:192px;height:192px;border-radius:${
                          i.purpose === 'maskable' ? '50%' : '22%'}">`)
                  .join('')}
        </body>`);
      await page.waitForFunction(() => [...document.images].every((i) => i.complete));
      await page.screenshot(
          {path: path.join(shots, 'app-icons.png'), clip: {x: 0, y: 0, width: 450, height: 240}});
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      await close();
    }
  });

  test(
      'after one visit the game starts offline, a stage plays, and a visit costs almost nothing',
      async () => {
        const {server, close} = await serveCopy();
        const context = await browser.createBrowserContext();
        try {
          const first = await newPage(context);
          await first.goto(server.url);
          await waitFirstFrame(first);
          await waitOffline(first);
          const firstVisit = server.bytesSent();
          await first.close();

          // The second visit, online: the service worker serves every file; the browser asks only
          // whether the worker changed.
          const second = await newPage(context);
          await second.goto(server.url);
          await waitFirstFrame(second);
          await waitShown(second, 'IntroScreen');
          const secondVisit = server.bytesSent() - firstVisit;
          assert.ok(firstVisit > 1e6, `the first visit brought only ${firstVisit} bytes`);
          assert.ok(secondVisit < 20000, `the second visit brought ${secondVisit} bytes`);

          await second.setOfflineMode(true);
          await second.reload();
          await waitFirstFrame(second);
          await waitShown(second, 'IntroScreen');
          await waitShown(second, 'StartButton');
          await new Promise((done) => setTimeout(done, 800));
          await second.screenshot({path: path.join(shots, 'offline-intro.png')});

          await second.goto(server.url + '?autoplay&seed=5&fixed-step');
          await waitFirstFrame(second);
          await waitShown(second, 'StageClear', 90000);
          const sound = await second.evaluate(() => Module.velmoraSound());
          assert.equal(sound.failed, 0, 'a sound did not come from the offline copy');
          assert.deepEqual(second.errors, []);
        } finally {
          await context.close();
          await close();
        }
      });

  test('a new build is taken on the next launch, never mixed with the one playing', async () => {
    const {folder, server, close} = await serveCopy();
    const context = await browser.createBrowserContext();
    const built = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-build-'));
    try {
      const first = await newPage(context);
      await first.goto(server.url);
      await waitFirstFrame(first);
      await waitOffline(first);
      const old = await version(first);
      const oldFiles = await fetchedFiles(first);

      // The next build: another script, so another version; the rest is the same.
      const out = path.join(built, 'out');
      fs.cpSync(path.join(site, '..', 'out'), out, {recursive: true});
      fs.appendFileSync(path.join(out, 'velmora.js'), '\n// the next build\n');
      execFileSync('/usr/bin/python3', [
        path.join(repository, 'src/platform/web/make_site.py'), out,
        path.join(repository, 'src/platform/web/page'), path.join(site, '..', 'later'),
        path.join(data, 'icons'), path.join(built, 'site')
      ]);
      fs.rmSync(folder, {recursive: true});
      fs.cpSync(path.join(built, 'site'), folder, {recursive: true});

      // The launch right after the deployment still plays the version it has, whole, and
      // fetches the new one in the background.
      await first.reload();
      await waitFirstFrame(first);
      assert.equal(await version(first), old);
      await waitShown(first, 'IntroScreen');
      await first.waitForFunction(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return registration && registration.waiting !== null;
      }, {timeout: 60000, polling: 200});
      assert.equal(await version(first), old);
      await first.close();

      // The next launch: the new version, every one of its files its own.
      await new Promise((done) => setTimeout(done, 500));
      const second = await newPage(context);
      await second.goto(server.url);
      await waitFirstFrame(second);
      const fresh = await version(second);
      assert.notEqual(fresh, old);
      const site2 = await second.evaluate(() => window.velmoraSite);
      assert.notEqual(site2.files['velmora.js'], oldFiles.find((f) => /^velmora\..*\.js$/.test(f)));
      const scriptUrl = await second.evaluate(() => navigator.serviceWorker.controller.scriptURL);
      const worker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
      assert.ok(worker.includes(fresh), 'the worker in control is not the new one');
      assert.ok(scriptUrl.endsWith('/sw.js'));
      // Only the new version is kept.
      assert.deepEqual(await second.evaluate(() => caches.keys()), [`velmora-${fresh}`]);
      await waitShown(second, 'IntroScreen');
      assert.deepEqual(second.errors, []);
    } finally {
      await context.close();
      await close();
      fs.rmSync(built, {recursive: true, force: true});
    }
  });
});

test('under a sub-path of its host the game starts, and plays offline from there', async () => {
  const parent = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-host-'));
  fs.cpSync(site, path.join(parent, 'games', 'velmora'), {recursive: true});
  const server = await startServer(parent);
  const context = await browser.createBrowserContext();
  try {
    const page = await newPage(context);
    await page.goto(server.url + 'games/velmora/');
    await waitFirstFrame(page);
    await waitOffline(page);
    const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
    assert.equal(scope, server.url + 'games/velmora/');
    await page.setOfflineMode(true);
    await page.reload();
    await waitFirstFrame(page);
    await waitShown(page, 'IntroScreen');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await server.close();
    fs.rmSync(parent, {recursive: true, force: true});
  }
});

describe('a download that fails', () => {
  // What goes wrong with which file, the page's language, and the message that must show.
  const cases = [
    {
      file: /\.data$/,
      fault: 'drop',
      query: '?lang=de',
      text: /Das Spiel konnte nicht geladen werden/,
      button: 'Erneut versuchen'
    },
    {
      file: /\.wasm$/,
      fault: 'missing',
      query: '',
      text: /The game could not be downloaded/,
      button: 'Try again'
    },
    {
      file: /\.js$/,
      fault: 'cut',
      query: '?lang=ru',
      text: /Не удалось загрузить игру/,
      button: 'Повторить'
    },
    {
      file: /\.data$/,
      fault: 'stall',
      query: '?lang=fr',
      text: /Le jeu n’a pas pu être téléchargé/,
      button: 'Réessayer'
    },
  ];
  for (const c of cases) {
    test(
        `a ${c.fault} ${c.file.source.replace(/[\\$]/g, '')} shows the message${
            c.query ? ' in ' + c.query.slice(6) : ''}, and a retry starts the game`,
        async () => {
          const {server, close} = await serveCopy();
          const context = await browser.createBrowserContext();
          try {
            const page = await newPage(context);
            let broken = true;
            await page.evaluateOnNewDocument(() => {
              window.velmoraStallMs = 1500;
            });
            await page.setRequestInterception(true);
            page.on('request', (request) => {
              const name = new URL(request.url()).pathname;
              if (!broken || !c.file.test(name)) return request.continue();
              if (c.fault === 'drop') return request.abort('connectionreset');
              if (c.fault === 'missing') return request.respond({status: 404, body: ''});
              // A connection that never answers.
              if (c.fault === 'stall') return;
              return request.respond(
                  {status: 200, contentType: 'text/javascript', body: 'var half = 1;'});
            });
            await page.goto(server.url + c.query);
            await page.waitForSelector('#failure button', {visible: true, timeout: 20000});
            assert.match(await page.$eval('#failure p', (e) => e.textContent), c.text);
            assert.equal(await page.$eval('#failure button', (e) => e.textContent), c.button);
            assert.equal(await page.$eval('#loading', (e) => getComputedStyle(e).display), 'none');
            assert.ok(
                page.errors.some((line) => /cannot download velmora\./.test(line)),
                page.errors.join('\n'));
            await page.screenshot({path: path.join(shots, `failed-${c.fault}.png`)});

            broken = false;
            page.errors = [];
            await page.click('#failure button');
            await waitFirstFrame(page);
            await waitShown(page, 'IntroScreen');
            assert.equal(await page.$eval('#failure', (e) => getComputedStyle(e).display), 'none');
            assert.deepEqual(page.errors, []);
          } finally {
            await context.close();
            await close();
          }
        });
  }
});
