// Whether a page whose canvas is cut into horizontal strips, each its own canvas, costs the main
// thread less on a screen where only something small moves: the browser hands on every canvas
// drawn on in a frame, whole, so a pulse drawn on one strip should cost a strip's copy, not the
// canvas's. Measured on the phone set-up of web_frames.mjs (360 x 800 CSS pixels at DPR device
// pixels, CPU slowed 4x, software rasterisation), without the game: each frame clears and draws
// a small pulsing box (a waiting board's pulse, or its pointing hand) at one or two places.
//   node bench/web_strips.mjs [SECONDS] [DPR]
import {launchBrowser} from '../tests/web/browser.mjs';

import {measureFrames, onPhonePage, sleep} from './phone_page.mjs';

const seconds = Number(process.argv[2] || 10);
const dpr = Number(process.argv[3] || 3);

// The page: `strips` canvases stacked on whole device pixels, overlapping by one row, with the
// same picture drawn on each through its own offset; every frame redraws the boxes' pixels only.
function page(strips, places) {
  return `<!doctype html><html><head><style>
html, body { margin: 0; height: 100%; background: #14171f; overflow: hidden; }
canvas { position: fixed; left: 0; display: block; }
</style></head><body><script>
const ratio = window.devicePixelRatio;
const width = Math.round(innerWidth * ratio), height = Math.round(innerHeight * ratio);
const strips = [];
for (let i = 0; i < ${strips}; i++) {
  const top = Math.floor(i * height / ${strips});
  const bottom = Math.min(height, Math.floor((i + 1) * height / ${strips}) + 1);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = bottom - top;
  canvas.style.top = (top / ratio) + 'px';
  canvas.style.width = (width / ratio) + 'px';
  canvas.style.height = ((bottom - top) / ratio) + 'px';
  document.body.appendChild(canvas);
  const ctx = canvas.getContext('2d', {alpha: false, desynchronized: true});
  ctx.translate(0, -top);
  strips.push({ctx, top, bottom});
}
const background = (ctx) => {
  const g = ctx.createLinearGradient(0, 0, width, height);
  g.addColorStop(0, '#203050');
  g.addColorStop(1, '#502030');
  ctx.fillStyle = g;
  ctx.fillRect(0, 0, width, height);
};
for (const s of strips) background(s.ctx);
const places = ${JSON.stringify(places)}.map(([x, y]) => [x * width, y * height]);
const side = Math.round(80 * ratio);
let t = 0;
const frame = () => {
  t++;
  for (const [x, y] of places) {
    for (const s of strips) {
      if (y + side <= s.top || y >= s.bottom) continue;
      const ctx = s.ctx;
      ctx.save();
      ctx.beginPath();
      ctx.rect(x, y, side, side);
      ctx.clip();
      background(ctx);
      ctx.fillStyle = 'rgba(232,193,90,' + (0.5 + 0.5 * Math.sin(t / 10)) + ')';
      ctx.beginPath();
      ctx.arc(x + side / 2, y + side / 2, side / 2 * (0.6 + 0.3 * Math.sin(t / 7)), 0, 7);
      ctx.fill();
      ctx.restore();
    }
  }
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
</script></body></html>`;
}

async function measure(browser, html) {
  return onPhonePage(browser, dpr, async (page, cdp) => {
    await page.setContent(html);
    await sleep(2000);
    return measureFrames(page, cdp, seconds);
  });
}

// A pulse in the board's middle; a pulse and a hand far apart (the first stage's lesson).
const scenes = {'one pulse': [[0.45, 0.5]], 'pulse and hand': [[0.3, 0.45], [0.6, 0.75]]};
const browser = await launchBrowser();
const results = [];
try {
  for (const [scene, places] of Object.entries(scenes)) {
    for (const strips of [1, 4, 8]) {
      results.push({scene, strips, ...await measure(browser, page(strips, places))});
    }
  }
} finally {
  await browser.close();
}
console.log(`360 x 800 CSS pixels at ${dpr} device pixels, CPU slowed 4x, ${seconds} s each`);
for (const r of results) {
  console.log(`${r.scene.padEnd(15)} ${String(r.strips).padStart(2)} strip(s) ` +
              `${r.fps.toFixed(1).padStart(5)} fps, main thread ` +
              `${(100 * r.busyShare).toFixed(0).padStart(3)} % busy`);
}
