// A cold start of the web build as a phone on a mobile line sees it: Chromium's network emulation
// of a fast-3G-like line (562.5 ms round trip, 180,000 bytes/s down, 84,375 up) and its CPU
// slowed four times. Measures the bytes on the wire up to the first frame (as the browser counts
// them) and for the whole site (as the server wrote them, headers included, once the service
// worker has kept it all, the music included), and when the first frame came.
//   node bench/web_phone_start.mjs [SITE_FOLDER] [LOADS]
// Each load uses a fresh browser context (nothing cached); prints the median and the range.
import {inFreshContext, launchBrowser} from '../tests/web/browser.mjs';
import {startServer} from '../tests/web/server.mjs';

const site = process.argv[2] || 'build-web/site';
const loads = Number(process.argv[3] || 3);
const line = {
  offline: false,
  latency: 562.5,
  downloadThroughput: 180000,
  uploadThroughput: 84375
};

const server = await startServer(site);
const browser = await launchBrowser();
const runs = [];
try {
  for (let i = 0; i < loads; ++i) {
    await inFreshContext(browser, async (page) => {
      const session = await page.createCDPSession();
      await session.send('Network.enable');
      await session.send('Network.emulateNetworkConditions', line);
      await session.send('Emulation.setCPUThrottlingRate', {rate: 4});
      const before = server.bytesSent();
      await page.goto(server.url, {waitUntil: 'domcontentloaded', timeout: 120000});
      await page.waitForFunction(
          () => window.velmoraFirstFrameMs !== undefined, {timeout: 120000, polling: 100});
      // What had arrived when the first frame was drawn (the music starts right after it).
      const {firstFrameMs, firstFrameBytes} = await page.evaluate(() => {
        const at = window.velmoraFirstFrameMs;
        const entries = performance.getEntriesByType('navigation')
                            .concat(performance.getEntriesByType('resource'))
                            .filter((entry) => entry.responseEnd <= at);
        return {
          firstFrameMs: at,
          firstFrameBytes: entries.reduce((sum, e) => sum + e.transferSize, 0)
        };
      });
      // The whole site: every file the service worker keeps, and the music the game fetched.
      await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        while (!navigator.serviceWorker.controller)
          await new Promise((done) => setTimeout(done, 100));
        const sound = () => Module.velmoraSound();
        while (sound().decoded + sound().failed < sound().clips) {
          await new Promise((done) => setTimeout(done, 100));
        }
      });
      runs.push({firstFrameMs, firstFrameBytes, wholeBytes: server.bytesSent() - before});
    });
  }
} finally {
  await browser.close();
  await server.close();
}

function summary(key, format) {
  const values = runs.map((run) => run[key]).sort((a, b) => a - b);
  const median = values[Math.floor(values.length / 2)];
  return `median ${format(median)}, ${format(values[0])} to ${format(values[values.length - 1])}`;
}
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const seconds = (ms) => `${(ms / 1000).toFixed(1)} s`;
console.log(`fast-3G-like line, CPU slowed 4x, ${loads} cold loads:`);
console.log(`  first frame after the page load started: ${summary('firstFrameMs', seconds)}`);
console.log(`  on the wire up to the first frame: ${summary('firstFrameBytes', mb)}`);
console.log(`  on the wire for the whole site: ${summary('wholeBytes', mb)}`);
