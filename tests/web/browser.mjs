// What the browser tests and the start-up benchmark share: Debian's chromium through
// puppeteer-core, a phone-sized page, and the bytes a page load brings.
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

// The desktop's default window, so that the browser's screen and a headless run's are the same.
export const phone = {
  width: 450,
  height: 800,
  deviceScaleFactor: 1,
  hasTouch: true,
  isMobile: true
};

export function launchBrowser() {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--mute-audio'],
  });
}

// Runs body with a page in a browser context of its own (its own storage, nothing cached).
export async function inFreshContext(browser, body) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(phone);
    return await body(page);
  } finally {
    await context.close();
  }
}

export function waitFirstFrame(page) {
  return page.waitForFunction(() => window.velmoraFirstFrameMs !== undefined, {timeout: 30000});
}

// Counts what comes over the network from now on; the page's own blob: addresses are the
// pictures it decodes, not a download.
export function countDownload(page) {
  let bytes = 0;
  page.on('response', (response) => {
    if (response.url().startsWith('http')) {
      bytes += Number(response.headers()['content-length'] || 0);
    }
  });
  return () => bytes;
}
