// The page's words without a browser: the catalogues the site build makes
// from po/ hold every message of the template in every language (and the
// list names each language by its own name), a catalogue's plural rule
// chooses the forms as gettext does, and patterns are filled as printf fills
// them, numbered values included.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { pluralFunction, format, browserChoice } from '../../web/words.js';
import { onThePage } from '../../po/po-to-json.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

// The template's messages the page says: msgid, or msgid NUL msgid_plural.
function templateMessages() {
  const text = fs.readFileSync(path.join(root, 'po/pembol.pot'), 'utf8');
  const unquote = (s) => JSON.parse(s.replace(/\\(?!["\\nt])/g, '\\\\'));
  const ids = [];
  for (const block of text.split(/\n\n/)) {
    const take = (field) => {
      const m = new RegExp(`^${field} ("(?:[^"\\\\]|\\\\.)*")\\n((?:"(?:[^"\\\\]|\\\\.)*"\\n?)*)`, 'm').exec(block + '\n');
      if (!m) return null;
      return [m[1], ...m[2].split('\n').filter(Boolean)].map(unquote).join('');
    };
    const id = take('msgid');
    if (!id) continue;
    const references = (block.match(/^#: .*$/gm) || []).flatMap((l) => l.slice(3).trim().split(/\s+/));
    if (!onThePage(references)) continue;
    const plural = take('msgid_plural');
    ids.push(plural === null ? id : `${id}\u0000${plural}`);
  }
  return ids;
}

test('every catalogue of the site has every message of the template the page says', () => {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'pembol-words-'));
  const languages = fs.readFileSync(path.join(root, 'po/LINGUAS'), 'utf8').split('\n')
    .filter((l) => l && !l.startsWith('#'));
  execFileSync('node', [path.join(root, 'po/po-to-json.mjs'), out, ...languages.map((l) => path.join(root, `po/${l}.po`))]);
  const ids = templateMessages();
  assert.ok(ids.length > 100, `the template has ${ids.length} messages for the page`);
  // The desktop's and the tool's own messages stay out of the page's files.
  assert.ok(!ids.some((id) => id.startsWith('Turns a 320 x 200 image') || id.startsWith('Usage: pembol')));
  const list = JSON.parse(fs.readFileSync(path.join(out, 'words.json'), 'utf8')).languages;
  assert.deepEqual(Object.keys(list), ['en', ...languages]);
  for (const code of languages) {
    const words = JSON.parse(fs.readFileSync(path.join(out, `words-${code}.json`), 'utf8'));
    assert.equal(words.language, code);
    assert.ok(list[code] && list[code] !== 'English', `${code} is named in its own words`);
    const missing = ids.filter((id) => !(id in words.messages));
    assert.deepEqual(missing, [], `${code} lacks messages`);
    for (const id of ids.filter((i) => i.includes('\u0000')))
      assert.ok(Array.isArray(words.messages[id]) && words.messages[id].every((s) => s), `${code}: ${id}`);
  }
  fs.rmSync(out, { recursive: true });
});

test('plural rules choose the forms as gettext does', () => {
  const cases = [
    ['(n != 1)', [[0, 1], [1, 0], [2, 1], [21, 1]]],
    ['(n > 1)', [[0, 0], [1, 0], [2, 1]]],
    ['0', [[1, 0], [5, 0]]],
    // Polish and Russian, for a catalogue to come.
    ['(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)', [[1, 0], [2, 1], [4, 1], [5, 2], [12, 2], [22, 1], [25, 2]]],
    ['(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)', [[1, 0], [11, 2], [21, 0], [3, 1], [13, 2]]],
  ];
  for (const [rule, pairs] of cases) {
    const f = pluralFunction(rule);
    for (const [n, form] of pairs) assert.equal(f(n), form, `${rule} for ${n}`);
  }
});

test('patterns are filled as printf fills them', () => {
  assert.equal(format('picture kept in %s', 'a.png'), 'picture kept in a.png');
  assert.equal(format('%d of %zu, %lld', 2, 3, 4), '2 of 3, 4');
  assert.equal(format('%2$s için bilinmeyen seçenek %1$s', '--x', 'info'), 'info için bilinmeyen seçenek --x');
  assert.equal(format('100%% and %s', 'more'), '100% and more');
});

test('the browser\'s first language the site has is chosen', () => {
  const offered = { en: 'English', de: 'Deutsch', tr: 'Türkçe' };
  assert.equal(browserChoice(['de-AT', 'en'], offered), 'de');
  assert.equal(browserChoice(['ja', 'tr-TR'], offered), 'tr');
  assert.equal(browserChoice(['ja'], offered), 'en');
  assert.equal(browserChoice([], offered), 'en');
});
