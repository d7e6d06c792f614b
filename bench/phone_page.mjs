// The phone set-up the canvas benchmarks share: a 360 x 800 CSS pixel page at DPR device pixels
// per CSS pixel, touch, the CPU slowed down four times, in a browser context of its own; and what
// they measure on it: animation frames a second and the share of the main thread that is busy.
import {inFreshContext} from '../tests/web/browser.mjs';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function phoneOf(dpr) {
  return {width: 360, height: 800, deviceScaleFactor: dpr, hasTouch: true, isMobile: true};
}

// Runs body(page, cdp) on a fresh phone page and closes it after.
export function onPhonePage(browser, dpr, body) {
  return inFreshContext(browser, async (page) => {
    await page.setViewport(phoneOf(dpr));
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
    return body(page, cdp);
  });
}

// Animation frames a second and the main thread's busy share over the next `seconds`.
export async function measureFrames(page, cdp, seconds) {
  await page.evaluate(() => {
    window.benchFrames = 0;
    const count = () => {
      ++window.benchFrames;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  const busy = async () => {
    const {metrics} = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const busyBefore = await busy();
  const start = Date.now();
  const framesBefore = await page.evaluate(() => window.benchFrames);
  await sleep(seconds * 1000);
  const frames = (await page.evaluate(() => window.benchFrames)) - framesBefore;
  const wall = (Date.now() - start) / 1000;
  return {fps: frames / wall, busyShare: ((await busy()) - busyBefore) / wall};
}
