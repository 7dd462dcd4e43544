// The names the user's own pictures get (web/names.js, the program's rule
// reached through pembol_web_free_name): they fit the chooser's box of 12
// characters, in ASCII, and never repeat a name that is taken.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launch, openSite } from './lib.mjs';

let site, browser, page, context;
before(async () => {
  site = await serveSite();
  browser = await launch();
  ({ page, context } = await openSite(browser, site.url));
});
after(async () => { await context?.close(); await browser?.close(); await site?.close(); });

const MAX_NAME = 12;
// The page's names.js, as the page has it (through the page's state).
async function fitName(name, taken) {
  return page.evaluate(([n, t]) => window.pembol.names.fitName(n, t), [name, Array.from(taken)]);
}
async function isPictureName(name) {
  return page.evaluate((n) => window.pembol.names.isPictureName(n), name);
}

test('names are made to fit: transliterated, shortened, in the chooser\'s characters', async () => {
  const cases = [
    ['cat.sdf', 'cat.sdf'],
    ['playgrnd.sdf', 'playgrnd.sdf'],
    ['Rocket.SDF', 'rocket.sdf'],
    ['my cat with yarn.sdf', 'my-cat-w.sdf'],
    ['Kätzchen.sdf', 'katzchen.sdf'],
    ['Straße.sdf', 'strasse.sdf'],
    ['çiçek ağacı.sdf', 'cicek-ag.sdf'],
    ['Ærø Øst.sdf', 'aero-ost.sdf'],
    [' -- odd -- name --.sdf', 'odd-name.sdf'],
    ['日本の猫.sdf', 'picture.sdf'],
    ['.sdf', 'picture.sdf'],
    ['a....b.sdf', 'a-b.sdf'],
    ['abcdefg-ij.sdf', 'abcdefg.sdf'],  // no dash left at the end of a cut name
    ['..\\..\\evil.sdf', 'evil.sdf'],
    ['x'.repeat(300) + '.sdf', 'xxxxxxxx.sdf'],
  ];
  for (const [given, wanted] of cases) {
    const name = await fitName(given, []);
    assert.equal(name, wanted, given);
    assert.ok(name.length <= MAX_NAME && /^[a-z0-9][a-z0-9_-]*\.sdf$/.test(name), name);
  }
});

test('a taken name gives way to a free one of the same length rules, without regard to case', async () => {
  assert.equal(await fitName('cat.sdf', ['cat.sdf']), 'cat-2.sdf');
  assert.equal(await fitName('cat.sdf', ['CAT.SDF', 'cat-2.sdf']), 'cat-3.sdf');
  assert.equal(await fitName('dinosaur.sdf', ['dinosaur.sdf']), 'dinosa-2.sdf');
  assert.equal(await fitName('my cat with yarn.sdf', ['my-cat-w.sdf']), 'my-cat-2.sdf');
  // "my-cat-" cut for "-10" leaves no dash before the number's own.
  const taken = ['my-cat-w.sdf'];
  for (let n = 2; n <= 9; n++) taken.push(`my-cat-${n}.sdf`);
  assert.equal(await fitName('my cat with yarn.sdf', taken), 'my-ca-10.sdf');
  // Many of one name: each new name is free and fits.
  const names = new Set();
  for (let i = 0; i < 300; i++) {
    const name = await fitName('picture.sdf', names);
    assert.ok(name !== null && name.length <= MAX_NAME && !names.has(name), String(name));
    names.add(name);
  }
});

test('only .sdf files are pictures', async () => {
  for (const [name, is] of [['a.sdf', true], ['A.SDF', true], ['a.png', false], ['sdf', false], ['a.sdf.png', false]]) {
    assert.equal(await isPictureName(name), is, name);
  }
});

// "Make a page" suggests a name from the image's file name: cut after a
// whole word where it does not fit, kept whole where it does.
test('a name too long is cut after a whole word, and kept whole where it fits', async () => {
  const cases = [
    ['fish', 'fish'],
    ['fishtank', 'fishtank'],
    ['fish photo', 'fish'],
    ['fish-photo', 'fish'],
    ['My cat with yarn', 'my-cat'],
    ['red_fish tank', 'red_fish'],
    ['Straße am See', 'strasse'],
    ['sunflowers', 'sunflowe'],   // one word too long alone: cut short
    ['big sunflowers', 'big'],
    ['a b c d e f', 'a-b-c-d'],
  ];
  for (const [stem, wanted] of cases) {
    assert.equal(await page.evaluate((s) => window.pembol.names.wordStem(s), stem), wanted, stem);
  }
});
