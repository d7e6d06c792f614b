// How long the web build takes to its first frame in headless chromium, and how much it downloads.
//   node bench/web_start.mjs [SITE_FOLDER] [LOADS]
// Each load uses a fresh browser context (nothing cached); prints the median and the range.
import {createRequire} from 'node:module';
import {startServer} from '../tests/web/server.mjs';

const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const site = process.argv[2] || 'build-web/site';
const loads = Number(process.argv[3] || 5);

const server = await startServer(site);
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--mute-audio'],
});
const firstFrames = [];
let bytes = 0;
try {
  for (let i = 0; i < loads; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 450, height: 800, hasTouch: true, isMobile: true});
    let loaded = 0;
    // Only what comes over the network: the page's own blob: addresses are pictures it decodes.
    page.on('response', (response) => {
      if (response.url().startsWith('http')) {
        loaded += Number(response.headers()['content-length'] || 0);
      }
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.velmoraFirstFrameMs !== undefined, {timeout: 30000});
    firstFrames.push(await page.evaluate(() => window.velmoraFirstFrameMs));
    await new Promise((done) => setTimeout(done, 300));
    bytes = loaded;
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
firstFrames.sort((a, b) => a - b);
const median = firstFrames[Math.floor(firstFrames.length / 2)];
console.log(`download: ${(bytes / 1e6).toFixed(2)} MB (${bytes} bytes)`);
console.log(`first frame after the page load started: median ${median.toFixed(0)} ms, ` +
            `${firstFrames[0].toFixed(0)} to ${firstFrames[firstFrames.length - 1].toFixed(0)} ms ` +
            `over ${loads} loads`);
