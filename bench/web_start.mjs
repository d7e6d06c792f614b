// How long the web build takes to its first frame in headless chromium, and how much it downloads.
//   node bench/web_start.mjs [SITE_FOLDER] [LOADS]
// Each load uses a fresh browser context (nothing cached); prints the median and the range.
import {countDownload, inFreshContext, launchBrowser, waitFirstFrame} from '../tests/web/browser.mjs';
import {startServer} from '../tests/web/server.mjs';

const site = process.argv[2] || 'build-web/site';
const loads = Number(process.argv[3] || 5);

const server = await startServer(site);
const browser = await launchBrowser();
const firstFrames = [];
let bytes = 0;
try {
  for (let i = 0; i < loads; ++i) {
    await inFreshContext(browser, async (page) => {
      const downloaded = countDownload(page);
      await page.goto(server.url);
      await waitFirstFrame(page);
      firstFrames.push(await page.evaluate(() => window.velmoraFirstFrameMs));
      bytes = downloaded();
    });
  }
} finally {
  await browser.close();
  await server.close();
}
firstFrames.sort((a, b) => a - b);
const median = firstFrames[Math.floor(firstFrames.length / 2)];
console.log(`download: ${(bytes / 1e6).toFixed(2)} MB (${bytes} bytes)`);
console.log(
    `first frame after the page load started: median ${median.toFixed(0)} ms, ` +
    `${firstFrames[0].toFixed(0)} to ${firstFrames[firstFrames.length - 1].toFixed(0)} ms ` +
    `over ${loads} loads`);
