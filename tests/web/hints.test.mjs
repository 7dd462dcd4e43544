// The page's hints fit the device and the moment: the line that a kept
// colouring waits names no keyboard shortcut on a touch screen and goes once
// the colouring is back; a tap on the screen in keyboard mode says what to
// use instead.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite, click, tap, settled, reveal } from './lib.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launch(); });
after(async () => { await browser?.close(); await site?.close(); });

const status = (page) => page.locator('#status').textContent();

for (const touch of [false, true]) {
  test(`the hint that a colouring waits, ${touch ? 'on a touch screen' : 'with a mouse and keys'}`, { timeout: 60000 }, async () => {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: touch, isMobile: touch });
    const { page, errors } = await openSite(browser, site.url, { context });
    for (const [x, y] of [[127, 445], [240, 320]]) await (touch ? tap : click)(page, x, y);
    await page.waitForFunction(() => window.pembol.keepingColourings === 0);
    await page.reload();
    await settled(page);
    const hint = await status(page);
    assert.match(hint, /Back to your colouring/);
    if (touch) assert.doesNotMatch(hint, /Ctrl|key/i, `a keyboard shortcut on a touch screen: ${hint}`);
    else assert.match(hint, /Ctrl\+Z/);
    if (touch) await page.locator('#undo').tap(); else await page.locator('#undo').click();
    await settled(page);
    assert.doesNotMatch(await page.locator('#undo').textContent(), /your colouring/);
    assert.equal(await status(page), '', 'the hint is left up with the colouring back');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('a tap on the screen in keyboard mode says to use the arrow keys', { timeout: 60000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url, { hasTouch: true });
  const starts = await page.evaluate(() => window.pembol.starts);
  await reveal(page, '#input');
  await page.selectOption('#input', 'keyboard');
  await page.waitForFunction((n) => window.pembol.starts > n, starts);
  await settled(page);
  await tap(page, 240, 320);
  assert.match(await status(page), /use the arrow keys/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a message coming or going leaves the open "More" panel open', { timeout: 60000 }, async () => {
  const { page, errors, context } = await openSite(browser, site.url, { viewport: { width: 1024, height: 768 } });
  assert.equal(await page.locator('#more-open').isVisible(), true, 'the bar is not folded at this size');
  await page.locator('#more-open').click();
  await page.locator('#input').waitFor({ state: 'visible' });
  for (const text of ['a message', '']) {
    await page.evaluate((t) => { if (t) window.pembol.say(t); else window.pembol.say(''); }, text);
    // The screen is fitted again in the next frame: two frames later it has been.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    assert.equal(await page.locator('#input').isVisible(), true, `the panel closed with the message "${text}"`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});
