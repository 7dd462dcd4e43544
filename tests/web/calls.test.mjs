// The page's parts that meet without a browser: every function the page
// calls in the program is one the program exports (a misspelt name would
// fail only when that call is made), and every control of the bar's table
// names a module of the page that does what the control does.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { FEATURES } from '../../web/features.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const web = path.join(root, 'web');
const pageFiles = fs.readdirSync(web).filter((f) => f.endsWith('.js') && f !== 'makepage-worker.js' && f !== 'sw.js');

test('the page calls only functions the program exports', () => {
  const main = fs.readFileSync(path.join(root, 'src/apps/web/web_main.cpp'), 'utf8');
  const exported = new Set([...main.matchAll(/EMSCRIPTEN_KEEPALIVE\s+[\w:<>* ]+?\b(pembol_web_\w+)\s*\(/g)].map((m) => m[1]));
  assert.ok(exported.size > 0, 'no exported function found in web_main.cpp');
  const called = new Set();
  for (const file of pageFiles) {
    const text = fs.readFileSync(path.join(web, file), 'utf8');
    for (const m of text.matchAll(/call(?:Async)?\(\s*'(\w+)'/g)) called.add(`${file}: ${m[1]}`);
  }
  assert.ok(called.size > 0, 'no call into the program found');
  for (const entry of called) {
    const name = entry.split(': ')[1];
    assert.ok(exported.has(name), `${entry} is not exported by the program`);
  }
});

test('each control of the bar has a module of the page that uses it', () => {
  const ids = new Set();
  for (const feature of FEATURES) {
    assert.ok(!ids.has(feature.id), `${feature.id} is in the table twice`);
    ids.add(feature.id);
    assert.ok(['history', 'pictures', 'more', 'screen'].includes(feature.group), `${feature.id}: group ${feature.group}`);
    assert.ok(feature.choices || feature.label, `${feature.id} has neither a label nor choices`);
    const file = path.join(web, feature.module);
    assert.ok(fs.existsSync(file), `${feature.id}: ${feature.module} is not in web/`);
    const text = fs.readFileSync(file, 'utf8');
    assert.match(text, /^export function use\(/m, `${feature.module} has no use() for ${feature.id}`);
    assert.ok(text.includes(`'${feature.id}'`), `${feature.module} does nothing for ${feature.id}`);
  }
});
