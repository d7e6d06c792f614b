// What a phone's browser pays to show the game: frames a second in self-play, and the share of
// the main thread that is busy while the game waits for the player, in headless chromium with
// software rasterisation, a 360 x 800 page at DPR device pixels per CSS pixel (default 3) and the
// CPU slowed down four times.
//   node bench/web_frames.mjs [SITE_FOLDER] [SECONDS] [DPR] [BEFORE_SITE_FOLDER]
// With a second site (an older build), each screen is measured on both in turn, in one run, so
// that the two see the same load on the machine.
// "waiting" is the intro with its start button shown (its ring pulses), the first stage before
// the first touch (its lesson's hand points, once in a player's life), and a board after its
// lessons, where only the clock turns: the daily board of a fixed day, after its card is closed.
import {launchBrowser, waitFirstFrame} from '../tests/web/browser.mjs';
import {startServer} from '../tests/web/server.mjs';

import {measureFrames, onPhonePage, phoneOf, sleep} from './phone_page.mjs';

const site = process.argv[2] || 'build-web/site';
const seconds = Number(process.argv[3] || 20);
const dpr = Number(process.argv[4] || 3);
const phone = phoneOf(dpr);

async function run(browser, url, prepare) {
  return onPhonePage(browser, dpr, async (page, cdp) => {
    await page.goto(url);
    await waitFirstFrame(page);
    await prepare(page);
    return measureFrames(page, cdp, seconds);
  });
}

const sites = {now: site};
if (process.argv[5]) sites.before = process.argv[5];
const servers = {};
for (const [name, folder] of Object.entries(sites)) servers[name] = await startServer(folder);
const browser = await launchBrowser();
// The start button, at design point (360, 930) of the 720 x 1280 screen fitted to the page.
async function tapStart(page) {
  const scale = Math.min(phone.width / 720, phone.height / 1280);
  const y = (phone.height - 1280 * scale) / 2 + 930 * scale;
  await page.touchscreen.tap(phone.width / 2, y);
}

// The middle of a shown scene object, in CSS pixels, once it is shown.
async function waitShown(page, name) {
  const handle = await page.waitForFunction(
      (n) => Module.ccall('velmora_screen_rect', 'string', ['string'], [n]) || null,
      {timeout: 60000, polling: 200}, name);
  const [x, y, w, h] = (await handle.jsonValue()).split(',').map(Number);
  return {x: (x + w / 2) / dpr, y: (y + h / 2) / dpr};
}

const screens = {
  'autoplay': {query: '?seed=7&autoplay', prepare: () => sleep(5000)},
  'waiting: intro': {query: '?seed=7', prepare: () => sleep(8000)},
  'waiting: first stage': {
    query: '?seed=7',
    prepare: async (page) => {
      await sleep(8000);
      await tapStart(page);
      await sleep(6000);
    },
  },
  'waiting: a board': {
    query: '?seed=7&daily&today=2027-01-02',
    prepare: async (page) => {
      await sleep(8000);
      await tapStart(page);
      const ok = await waitShown(page, 'Ok');
      await page.touchscreen.tap(ok.x, ok.y);
      // The deal and the background's fade to the daily picture are over.
      await sleep(6000);
    },
  },
};
const results = [];
try {
  for (const [screen, {query, prepare}] of Object.entries(screens)) {
    for (const [name, server] of Object.entries(servers)) {
      results.push({screen, name, ...await run(browser, server.url + query, prepare)});
    }
  }
} finally {
  await browser.close();
  for (const server of Object.values(servers)) await server.close();
}
console.log(`360 x 800 CSS pixels at ${dpr} device pixels, CPU slowed 4x, ${seconds} s each`);
for (const r of results) {
  console.log(`${r.screen.padEnd(22)} ${r.name.padEnd(7)} ${r.fps.toFixed(1).padStart(5)} fps, ` +
              `main thread ${(100 * r.busyShare).toFixed(0).padStart(3)} % busy`);
}
